#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "picture/PictureBounds.h"
#include "picture/PictureFile.h"

namespace fs = std::filesystem;

namespace picture {

namespace {

TEST(PictureFile, ReadsARegularFileWhole) {
    const TempDir dir;
    const std::string bytes("\xFF\xD8\xFF\0 and the rest", 18);
    std::ofstream(dir.path() / "show.jpg", std::ios::binary) << bytes;
    EXPECT_EQ(readPictureFile(dir.path() / "show.jpg"), bytes);
}

TEST(PictureFile, RefusesWhatIsNoFileOrLargerThanTheCrawlerStores) {
    const TempDir dir;
    fs::create_directory(dir.path() / "folder");
    // Sparse, so nothing is written to disk.
    std::ofstream(dir.path() / "large", std::ios::binary).put('x');
    fs::resize_file(dir.path() / "large", most_file_bytes + 1);
    std::ofstream(dir.path() / "largest", std::ios::binary).put('x');
    fs::resize_file(dir.path() / "largest", most_file_bytes);
    for (const char* name : {"missing", "folder", "large"}) {
        EXPECT_THROW(readPictureFile(dir.path() / name), PictureError) << name;
    }
    EXPECT_EQ(readPictureFile(dir.path() / "largest").size(), most_file_bytes);
}

}  // namespace

}  // namespace picture
