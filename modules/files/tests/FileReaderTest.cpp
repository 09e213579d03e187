#include "files/FileReader.h"

#include <gtest/gtest.h>

#include <string>

#include "Files.h"
#include "TempDir.h"
#include "files/RegularFile.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

using files::FileReader;
using files::readRegularFile;

TEST(EntryFile, ReadsRegularFilesWholeAndRefusesTheRest) {
    TempDir root;
    std::string large(300'000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>(i * 7 % 251);
    }
    writeFile(root / "empty", "");
    writeFile(root / "large", large);
    fs::create_directory(root / "folder");

    EXPECT_EQ(FileReader(root / "empty").readAll(), "");
    EXPECT_EQ(FileReader(root / "large").readAll(), large);
    EXPECT_THROW(FileReader(root / "missing").readAll(), fs::filesystem_error);
    EXPECT_THROW(FileReader(root / "folder").readAll(), fs::filesystem_error);

    // What a reader read of the file first is kept in front of the rest.
    FileReader begun(root / "large");
    std::string head(1000, '\0');
    head.resize(begun.readSome(head.data(), head.size()));
    ASSERT_FALSE(head.empty());
    EXPECT_EQ(begun.readAll(head), large);
}

// The bound holds at its very byte, and only the file itself counts: what a link leads to, or a
// FIFO that would block a plain read, reads as nothing.
TEST(RegularFile, ReadsOnlyARegularFileItselfWithinTheBound) {
    TempDir root;
    writeFile(root / "five", "12345");
    fs::create_directory(root / "folder");
    EXPECT_EQ(readRegularFile(root / "five", 5), "12345");
    EXPECT_EQ(readRegularFile(root / "five", 4), std::nullopt);
    EXPECT_EQ(readRegularFile(root / "folder", 100), std::nullopt);
    EXPECT_EQ(readRegularFile(root / "missing", 100), std::nullopt);
#ifndef _WIN32
    fs::create_symlink(root / "five", root / "link");
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(readRegularFile(root / "link", 100), std::nullopt);
    EXPECT_EQ(readRegularFile(root / "fifo", 100), std::nullopt);
#endif
}

}  // namespace
