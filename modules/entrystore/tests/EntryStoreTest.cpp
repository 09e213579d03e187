#include "entrystore/EntryStore.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Files.h"
#include "TempDir.h"
#include "entrystore/EntryFiles.h"
#include "entrystore/RecordCodec.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace entrystore {

namespace {

// The space after \xE0 ends the escape, which would otherwise take in any hex digits that follow.
const std::string picture = "\xFF\xD8\xFF\xE0 not really a jpeg";

// Windows builds also refuse what Windows cannot hold; elsewhere those names are ordinary.
#ifdef _WIN32
constexpr bool windows_rules = true;
#else
constexpr bool windows_rules = false;
#endif

// Makes eleven lines, first_line and then ten numbered ones. Two records of one name can differ by
// first_line, which lets a test tell an old save from a new one.
EntryRecord recordNamed(const std::string& name, const std::string& first_line = "繁殖: 叶插") {
    EntryRecord record{name, "http://example.org/" + name + ".jpg", {}};
    record.intro.push_back(first_line);
    for (int line = 1; line < 11; ++line) {
        record.intro.push_back("第" + std::to_string(line) + "行");
    }
    return record;
}

// Every path under `root` with the content of each file, to show that nothing was written.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).generic_u8string();
        // Directories get an entry too, so a save that made only an empty directory would still
        // change the snapshot.
        tree[relative] = entry.is_regular_file() ? readFile(entry.path()) : "<dir>";
    }
    return tree;
}

std::set<std::string> namesIn(const fs::path& directory) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().u8string());
    }
    return names;
}

// A data directory "resources/succulents" inside a fresh temporary directory.
struct StoreFixture {
    // The store member is built before this body runs, so its constructor has to accept a
    // directory that does not exist yet.
    StoreFixture() { fs::create_directories(data_dir); }

    TempDir root;
    fs::path data_dir = root / "resources" / "succulents";
    EntryStore store{data_dir};
};

TEST(EntryStore, AcceptsOnlyNamesOfOneEntryInsideTheDataDirectory) {
    struct Case {
        std::string name;
        bool accepted;
    };
    const std::string cut_utf8 = "\xE7\x8E";  // "玉" without its last byte
    // 255 bytes is the most a Linux file system takes in one name, and within Windows' 255 UTF-16
    // units whatever the characters.
    std::string jade_85;
    // One 玉 is three bytes in UTF-8, so 85 of them come to 255, and the "a" appended in the cases
    // below makes 256.
    for (int k = 0; k < 85; ++k) {
        jade_85 += "玉";
    }
    // The explicit length keeps the NUL inside "a\0b"; the plain literal would end at "a", which
    // is an accepted name. Cases marked !windows_rules change with the platform, the others hold
    // on both.
    std::vector<Case> cases = {
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a/", false},
        {"a\\b", false},
        {"\\", false},
        {std::string("a\0b", 3), false},
        {":", false},
        {"C:", false},
        {"a:stream", false},
        {cut_utf8, false},
        {"玉露", true},
        {"...a", true},
        {"Echeveria-Lola", true},
        {"熊童子 ", !windows_rules},
        {"CON", !windows_rules},
        {"com1.jpg", !windows_rules},
        {"a.", !windows_rules},
        {"a?b", !windows_rules},
        {"a\tb", !windows_rules},
    };
    cases.insert(cases.end(),
                 {{std::string(256, 'a'), false}, {jade_85, true}, {jade_85 + "a", false}});
    if (!windows_rules) {
        cases.push_back({std::string(255, 'a'), true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        // Each case needs its own store, since the accepted branch expects the listing to hold
        // this one name.
        StoreFixture fixture;
        const EntryStore& store = fixture.store;
        EXPECT_EQ(EntryStore::isValidName(c.name), c.accepted);

        // Covers the temporary root and not just the data directory, so that a name like ".."
        // writing beside the entries would be caught.
        const auto before = snapshot(fixture.root.path());
        const EntryStore::SaveResult result = store.saveEntry(recordNamed(c.name), picture);
        if (!c.accepted) {
            // ".", "" and ".." all stand for real directories; only the name check keeps them out.
            EXPECT_EQ(result, EntryStore::SaveResult::skipped);
            EXPECT_EQ(snapshot(fixture.root.path()), before);
            EXPECT_FALSE(store.hasEntry(c.name));
            EXPECT_EQ(store.loadRecord(c.name), std::nullopt);
            EXPECT_EQ(store.picturePath(c.name), fs::path());
            continue;
        }
        EXPECT_EQ(result, EntryStore::SaveResult::saved);
        EXPECT_TRUE(store.hasEntry(c.name));
        EXPECT_EQ(store.listNames(), std::vector<std::string>{c.name});
        EXPECT_EQ(readFile(store.picturePath(c.name)), picture);
        EXPECT_EQ(store.loadRecord(c.name), recordNamed(c.name).intro);
    }
}

#ifdef _WIN32
// Windows reaches no path of 260 characters or more; the test's data directory lies deep enough
// that a name of 255 never fits. Such an item is passed over like any name Windows cannot hold.
TEST(EntryStore, NameWithNoRoomForItsFilesIsSkippedOnWindows) {
    StoreFixture fixture;
    const EntryStore& store = fixture.store;
    const std::string name(255, 'a');
    // The name passes by itself; saveEntry skips it because of the full path, as the shorter name
    // saved last in the same directory confirms.
    ASSERT_TRUE(EntryStore::isValidName(name));
    const auto before = snapshot(fixture.root.path());
    EXPECT_EQ(store.saveEntry(recordNamed(name), picture), EntryStore::SaveResult::skipped);
    EXPECT_EQ(snapshot(fixture.root.path()), before);
    EXPECT_EQ(store.saveEntry(recordNamed("玉露"), picture), EntryStore::SaveResult::saved);
}
#endif

TEST(EntryStore, SavingTwiceReplacesBothFilesWhole) {
    StoreFixture fixture;
    const EntryStore& store = fixture.store;
    ASSERT_EQ(store.saveEntry(recordNamed("玉露", "繁殖: 播种"), std::string(5000, 'a')),
              EntryStore::SaveResult::saved);
    const fs::path entry = fixture.data_dir / fs::u8path("玉露");
    // A second link stands for a reader that opened the old files: rewriting them in place would
    // show it a mix of old and new bytes, replacing them leaves it the old files whole.
    fs::create_hard_link(entry / entrystore::picture_file_name, fixture.root / "held.jpg");
    fs::create_hard_link(entry / entrystore::record_file_name, fixture.root / "held.pkl");

    ASSERT_EQ(store.saveEntry(recordNamed("玉露", "繁殖: 叶插"), "short"),
              EntryStore::SaveResult::saved);

    EXPECT_EQ(readFile(fixture.root / "held.jpg"), std::string(5000, 'a'));
    EXPECT_EQ(readFile(fixture.root / "held.pkl"), encodeRecord(recordNamed("玉露", "繁殖: 播种")));
    EXPECT_EQ(store.listNames(), std::vector<std::string>{"玉露"});
    EXPECT_EQ(namesIn(entry),
              (std::set<std::string>{entrystore::picture_file_name, entrystore::record_file_name}));
    EXPECT_EQ(readFile(entry / entrystore::picture_file_name), "short");
    EXPECT_EQ(readFile(entry / entrystore::record_file_name),
              encodeRecord(recordNamed("玉露", "繁殖: 叶插")));
}

TEST(EntryStore, CreatesAMissingDataDirectoryButNotItsParent) {
    TempDir root;
    const EntryStore store(root / "resources" / "succulents");

    // The name is valid, so the missing parent throws instead of giving skipped, and "resources"
    // must not be made on the way.
    EXPECT_THROW(store.saveEntry(recordNamed("玉露"), picture), fs::filesystem_error);
    EXPECT_TRUE(fs::is_empty(root.path()));

    fs::create_directory(root / "resources");
    // The name is checked before the directory is created, so a refused save leaves no data
    // directory behind.
    ASSERT_EQ(store.saveEntry(recordNamed(".."), picture), EntryStore::SaveResult::skipped);
    EXPECT_FALSE(fs::exists(store.dataDir()));
    ASSERT_EQ(store.saveEntry(recordNamed("玉露"), picture), EntryStore::SaveResult::saved);
    EXPECT_TRUE(store.hasEntry("玉露"));
}

// A valid name whose place is taken is an error and not a skip, and the file there stays as it
// was. The queries do not throw for it: they answer as if there were no entry.
TEST(EntryStore, PlainFileInPlaceOfAnEntryDirectory) {
    StoreFixture fixture;
    const EntryStore& store = fixture.store;
    writeFile(fixture.data_dir / fs::u8path("玉露"), "a note");
    const auto before = snapshot(fixture.root.path());

    EXPECT_THROW(store.saveEntry(recordNamed("玉露"), picture), fs::filesystem_error);
    EXPECT_EQ(snapshot(fixture.root.path()), before);
    EXPECT_FALSE(store.hasEntry("玉露"));
    EXPECT_EQ(store.loadRecord("玉露"), std::nullopt);
}

TEST(EntryStore, SymlinkInPlaceOfAnEntryDirectoryIsNeitherWrittenNorReadThrough) {
#ifdef _WIN32
    GTEST_SKIP() << "no symbolic link can be made: mingw-w64's std::filesystem has none, Wine's "
                    "CreateSymbolicLinkW makes none";
#endif
    StoreFixture fixture;
    const fs::path elsewhere = fixture.root / "elsewhere";
    fs::create_directory(elsewhere);
    writeFile(elsewhere / entrystore::picture_file_name, "someone else's file");
    writeFile(elsewhere / entrystore::record_file_name,
              encodeRecord(recordNamed("x", "繁殖: from elsewhere")));
    writeFile(elsewhere / ".show.jpg.tmp-0123456789abcdef", "looks like a leftover of ours");
    fs::create_directory_symlink(elsewhere, fixture.data_dir / "x");
    fs::create_directory_symlink(fixture.root / "nowhere", fixture.data_dir / "dangling");
    const auto before = snapshot(fixture.root.path());

    for (const char* name : {"x", "dangling"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(fixture.store.saveEntry(recordNamed(name), picture), fs::filesystem_error);
        EXPECT_EQ(snapshot(fixture.root.path()), before);
        EXPECT_FALSE(fixture.store.hasEntry(name));
        EXPECT_EQ(fixture.store.loadRecord(name), std::nullopt);
    }
}

TEST(EntryStore, LoadRecordReadsOnlyARegularFileOfAtMostOneMebibyte) {
    StoreFixture fixture;
    const fs::path entry = fixture.data_dir / "a";
    fs::create_directory(entry);
    // A record padded to the limit exactly, and one a byte over it.
    EntryRecord largest = recordNamed("a");
    largest.intro[10] += std::string((1 << 20) - encodeRecord(largest).size(), 'x');
    ASSERT_EQ(encodeRecord(largest).size(), 1u << 20);
    writeFile(entry / entrystore::record_file_name, encodeRecord(largest));
    EXPECT_EQ(fixture.store.loadRecord("a"), largest.intro);
    largest.intro[10] += "x";
    writeFile(entry / entrystore::record_file_name, encodeRecord(largest));
    EXPECT_EQ(fixture.store.loadRecord("a"), std::nullopt);

#ifndef _WIN32
    // mingw-w64's std::filesystem cannot make symbolic links, and Windows file systems have no
    // FIFOs.

    // A symlink to a record elsewhere is not read either.
    writeFile(fixture.root / "record.pkl", encodeRecord(recordNamed("a")));
    fs::remove(entry / entrystore::record_file_name);
    fs::create_symlink(fixture.root / "record.pkl", entry / entrystore::record_file_name);
    EXPECT_EQ(fixture.store.loadRecord("a"), std::nullopt);

    // Opening a FIFO for reading waits for a writer that never comes.
    fs::remove(entry / entrystore::record_file_name);
    ASSERT_EQ(mkfifo((entry / entrystore::record_file_name).c_str(), 0600), 0);
    auto loaded = std::async(std::launch::async, [&] { return fixture.store.loadRecord("a"); });
    if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "reading a FIFO blocked";
        // A writer that comes and goes lets the blocked reader end.
        close(open((entry / entrystore::record_file_name).c_str(), O_WRONLY | O_NONBLOCK));
    }
    EXPECT_EQ(loaded.get(), std::nullopt);
#endif
}

TEST(EntryStore, SavesTheLargestRecordItReadsAndSkipsOneByteMore) {
    StoreFixture fixture;
    const EntryStore& store = fixture.store;
    EntryRecord largest = recordNamed("a");
    // Three-byte characters, as a GBK page's text becomes, with ASCII to make up the remainder.
    const std::size_t room = EntryStore::max_record_bytes - encodeRecord(largest).size();
    for (std::size_t k = 0; k < room / 3; ++k) {
        largest.intro[6] += "日";
    }
    largest.intro[6] += std::string(room % 3, 'x');
    ASSERT_EQ(encodeRecord(largest).size(), EntryStore::max_record_bytes);

    ASSERT_EQ(store.saveEntry(largest, picture), EntryStore::SaveResult::saved);
    EXPECT_EQ(store.loadRecord("a"), largest.intro);

    // One byte more would be stored as a record that never reads back: the earlier entry stays.
    const auto before = snapshot(fixture.root.path());
    largest.intro[6] += "x";
    EXPECT_EQ(store.saveEntry(largest, "another picture"), EntryStore::SaveResult::skipped);
    EXPECT_EQ(snapshot(fixture.root.path()), before);
    largest.name = "b";
    EXPECT_EQ(store.saveEntry(largest, picture), EntryStore::SaveResult::skipped);
    EXPECT_EQ(snapshot(fixture.root.path()), before);
}

TEST(EntryStore, RefusesASaveThatWouldTakeTheDiskBelowItsFloor) {
    constexpr std::uintmax_t gib = std::uintmax_t{1} << 30;
    const EntryRecord record = recordNamed("玉露", "繁殖: 播种");
    const std::string larger_picture(64 * 1024, 'p');
    const std::uintmax_t bytes = larger_picture.size() + encodeRecord(record).size();
    struct Case {
        const char* disk;
        std::uintmax_t capacity;
        std::uintmax_t floor;
    };
    // 1 GiB on a large disk, 5 % of a small one; the change from one to the other at 20 GiB.
    const std::vector<Case> cases = {
        {"1 TiB", 1024 * gib, gib},
        {"20 GiB", 20 * gib, gib},
        {"8 GiB", 8 * gib, 8 * gib / 20},
        {"a few MiB", 20u << 20, 1u << 20},
    };
    for (const Case& c : cases) {
        for (const std::uintmax_t available : {c.floor + bytes, c.floor + bytes - 1, c.floor - 1}) {
            SCOPED_TRACE(std::string(c.disk) + ", free beyond the floor: " +
                         std::to_string(static_cast<long long>(available - c.floor)));
            StoreFixture fixture;
            std::vector<fs::path> asked;
            const EntryStore store(fixture.data_dir, [&](const fs::path& path) {
                asked.push_back(path);
                return DiskSpace{c.capacity, available};
            });
            // Written while the disk had room: the earlier entry whose files must not change.
            ASSERT_EQ(EntryStore(fixture.data_dir).saveEntry(recordNamed("玉露"), picture),
                      EntryStore::SaveResult::saved);
            const auto before = snapshot(fixture.root.path());

            if (available >= c.floor + bytes) {
                EXPECT_EQ(store.saveEntry(record, larger_picture), EntryStore::SaveResult::saved);
                EXPECT_EQ(readFile(store.picturePath("玉露")), larger_picture);
            } else {
                EXPECT_THROW(store.saveEntry(record, larger_picture), fs::filesystem_error);
                EXPECT_EQ(snapshot(fixture.root.path()), before);
                EXPECT_THROW(store.saveEntry(recordNamed("熊童子"), larger_picture),
                             fs::filesystem_error)
                    << "a new entry is refused before its directory is made";
                EXPECT_EQ(snapshot(fixture.root.path()), before);
            }
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.front(), fixture.data_dir);
        }
    }
}

#ifndef _WIN32
// Linux takes no path of PATH_MAX (4096) bytes or more. An entry directory whose path falls just
// short of it can be made, but no file in it can be written.
fs::path dataDirWithRoomForADirectoryOnly(const fs::path& root, std::string& name) {
    fs::path deep = root;
    while (deep.string().size() + 51 <= 3900) {
        deep /= std::string(50, 'd');
    }
    deep /= "data";
    fs::create_directories(deep);
    name.assign(4080 - deep.string().size() - 1, 'n');
    return deep;
}
#endif

TEST(EntryStore, AFailedSaveRemovesTheEntryDirectoryItMadeButNoOther) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows measures every path a save makes before it makes the first";
#else
    for (const bool stood_before : {false, true}) {
        SCOPED_TRACE(stood_before ? "a directory that stood before" : "a directory the save made");
        TempDir root;
        std::string name;
        const fs::path data_dir = dataDirWithRoomForADirectoryOnly(root.path(), name);
        ASSERT_TRUE(EntryStore::isValidName(name));
        if (stood_before) {
            fs::create_directory(data_dir / name);
        }

        EXPECT_THROW(EntryStore(data_dir).saveEntry(recordNamed(name), picture),
                     fs::filesystem_error);
        EXPECT_EQ(fs::exists(data_dir / name), stood_before);
        if (stood_before) {
            EXPECT_TRUE(fs::is_empty(data_dir / name));
        }
    }
#endif
}

TEST(EntryStore, ListsEverythingInTheDataDirectory) {
    StoreFixture fixture;
    const EntryStore& store = fixture.store;
    ASSERT_EQ(store.saveEntry(recordNamed("玉露"), picture), EntryStore::SaveResult::saved);
    fs::create_directory(fixture.data_dir / fs::u8path("熊童子"));
    writeFile(fixture.data_dir / "notes.txt", "");

    std::vector<std::string> names = store.listNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "熊童子", "玉露"}));
    // A directory without its files still counts; a plain file does not.
    EXPECT_TRUE(store.hasEntry("熊童子"));
    EXPECT_EQ(store.picturePath("熊童子"),
              fixture.data_dir / fs::u8path("熊童子") / entrystore::picture_file_name);
    EXPECT_FALSE(store.hasEntry("notes.txt"));

    EXPECT_THROW(EntryStore(fixture.root / "missing").listNames(), fs::filesystem_error);
}

TEST(EntryStore, ListsEntriesAloneUpToItsLimit) {
    StoreFixture fixture;
    const EntryStore& store = fixture.store;
    for (const char* name : {"玉露", "熊童子", "桃美人"}) {
        fs::create_directory(fixture.data_dir / fs::u8path(name));
    }
    writeFile(fixture.data_dir / "notes.txt", "");

    std::vector<std::string> names = store.listEntryNames(10);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"桃美人", "熊童子", "玉露"}));
    // The bound holds whatever the directory holds; which two come first is the file system's.
    EXPECT_EQ(store.listEntryNames(2).size(), 2u);
    EXPECT_TRUE(store.listEntryNames(0).empty());
    // A missing data directory lists nothing rather than throwing, as listNames does.
    EXPECT_TRUE(EntryStore(fixture.root / "missing").listEntryNames(10).empty());
}

TEST(EntryStore, NextSaveRemovesTemporariesOfAnInterruptedOne) {
    StoreFixture fixture;
    const fs::path entry = fixture.data_dir / fs::u8path("玉露");
    fs::create_directory(entry);
    writeFile(entry / ".show.jpg.tmp-0123456789abcdef", "half a pict");
    writeFile(entry / ".info.pkl.tmp-fedcba9876543210", "\x80\x03]q");
    writeFile(entry / "notes.txt", "not ours to remove");

    ASSERT_EQ(fixture.store.saveEntry(recordNamed("玉露"), picture), EntryStore::SaveResult::saved);
    EXPECT_EQ(namesIn(entry), (std::set<std::string>{entrystore::picture_file_name,
                                                     entrystore::record_file_name, "notes.txt"}));
}

TEST(EntryStore, FailedReplacementKeepsEarlierFilesAndLeavesNoTemporary) {
    // A directory standing where a file goes makes the rename fail, even for root.
    struct Case {
        const char* blocked;
        std::set<std::string> files_after;
    };
    const std::vector<Case> cases = {
        {entrystore::picture_file_name,
         {entrystore::picture_file_name}},  // the record is not written after the picture fails
        {entrystore::record_file_name,
         {entrystore::picture_file_name,
          entrystore::record_file_name}},  // the picture written before the failure stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        StoreFixture fixture;
        const fs::path entry = fixture.data_dir / "a";
        fs::create_directories(entry / c.blocked);
        writeFile(entry / c.blocked / "keep", "");

        EXPECT_THROW(fixture.store.saveEntry(recordNamed("a"), picture), fs::filesystem_error);
        EXPECT_EQ(namesIn(entry), c.files_after);
        EXPECT_TRUE(fs::exists(entry / c.blocked / "keep"));
        if (fs::is_regular_file(entry / entrystore::picture_file_name)) {
            EXPECT_EQ(readFile(entry / entrystore::picture_file_name), picture);
        }
    }
}

TEST(EntryStore, LoadRecordReportsEveryUnusableRecordAsMissing) {
    struct Case {
        const char* what;
        std::optional<std::string> info_pkl;  // nullopt: no file at all
        std::optional<std::vector<std::string>> lines;
    };
    const std::string full = encodeRecord(recordNamed("a"));
    const std::vector<Case> cases = {
        {"no record file", std::nullopt, std::nullopt},
        {"an empty file", "", std::nullopt},
        {"garbage", "GIF89a\x01\x00\x01\x00"s, std::nullopt},
        {"cut short", full.substr(0, full.size() - 1), std::nullopt},
        {"a bare text", "\x80\x03X\x01\x00\x00\x00x."s, std::nullopt},
        {"an empty list", "\x80\x03].", std::nullopt},
        {"a list ending in a text", "\x80\x03](]X\x01\x00\x00\x00xe."s, std::nullopt},
        {"only a list of lines", "\x80\x03](](X\x01\x00\x00\x00xee."s,
         std::vector<std::string>{"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture fixture;
        fs::create_directory(fixture.data_dir / "a");
        if (c.info_pkl) {
            writeFile(fixture.data_dir / "a" / entrystore::record_file_name, *c.info_pkl);
        }
        EXPECT_EQ(fixture.store.loadRecord("a"), c.lines);
    }

    StoreFixture fixture;
    fs::create_directories(fixture.data_dir / "a" / entrystore::record_file_name);
    EXPECT_EQ(fixture.store.loadRecord("a"), std::nullopt);
    EXPECT_EQ(fixture.store.loadRecord("missing"), std::nullopt);
}

}  // namespace

}  // namespace entrystore
