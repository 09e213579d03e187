#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Files.h"
#include "TempDir.h"
#include "entrystore/EntryFiles.h"
#include "entrystore/EntryStore.h"
#include "entrystore/RecordCodec.h"
#include "files/FileReader.h"

namespace fs = std::filesystem;

namespace entrystore {

namespace {

using files::FileReader;

EntryRecord recordWith(const std::string& line) {
    return EntryRecord{"玉露", "http://example.org/a.jpg", std::vector<std::string>(11, line)};
}

// A query that opened the entry's files before an update replaces them: the update goes ahead and
// the query still reads the old files whole.
TEST(EntryFile, OpenReaderDoesNotStopASave) {
    TempDir root;
    const EntryStore store(root / "succulents");
    ASSERT_EQ(store.saveEntry(recordWith("旧"), "old picture"), EntryStore::SaveResult::saved);
    const fs::path entry = store.dataDir() / fs::u8path("玉露");
    FileReader picture(entry / entrystore::picture_file_name);
    FileReader record(entry / entrystore::record_file_name);

    ASSERT_EQ(store.saveEntry(recordWith("新"), "new picture"), EntryStore::SaveResult::saved);

    EXPECT_EQ(picture.readAll(), "old picture");
    EXPECT_EQ(record.readAll(), encodeRecord(recordWith("旧")));
    EXPECT_EQ(FileReader(entry / entrystore::picture_file_name).readAll(), "new picture");
    EXPECT_EQ(store.loadRecord("玉露"), recordWith("新").intro);
}

// The same race left to the scheduler: queries read the entry over and over while saves replace it.
// A query may find the entry's file missing only on Windows without rename-over-open support, for
// the moment between the two renames that stand in for it there.
TEST(EntryFile, SavesAndQueriesOfOneEntryRunSideBySide) {
    TempDir root;
    const EntryStore store(root / "succulents");
    const std::string pictures[] = {std::string(40'000, 'a'), std::string(90'000, 'b')};
    ASSERT_EQ(store.saveEntry(recordWith("0"), pictures[0]), EntryStore::SaveResult::saved);
    const fs::path picture_path = store.picturePath("玉露");

    std::atomic<bool> saving{true};
    std::atomic<int> reads{0};
    std::atomic<int> missing{0};
    std::atomic<int> torn{0};
    std::thread query([&] {
        while (saving || reads == 0) {
            try {
                const std::string picture = FileReader(picture_path).readAll();
                torn += picture != pictures[0] && picture != pictures[1];
            } catch (const fs::filesystem_error&) {
                ++missing;
            }
            const auto intro = store.loadRecord("玉露");
            missing += !intro;
            torn += intro && intro != recordWith("0").intro && intro != recordWith("1").intro;
            ++reads;
        }
    });
    for (int save = 1; save <= 200; ++save) {
        const std::size_t v = static_cast<std::size_t>(save % 2);
        EXPECT_NO_THROW(store.saveEntry(recordWith(std::to_string(v)), pictures[v]))
            << "save " << save;
    }
    saving = false;
    query.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
#ifndef _WIN32
    EXPECT_EQ(missing, 0) << "of " << reads << " reads";
#endif
    std::printf("%d reads, %d found a file missing\n", reads.load(), missing.load());
}

}  // namespace

}  // namespace entrystore
