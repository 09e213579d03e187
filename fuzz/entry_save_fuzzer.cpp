// A name as a title or a user could give it, and picture bytes as a server could send them, saved
// into a data directory inside a temporary directory made once per process. Whatever the name,
// nothing may appear anywhere but in an entry directory directly inside the data directory.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "Files.h"
#include "FuzzSupport.h"
#include "TempDir.h"
#include "entrystore/EntryFiles.h"
#include "entrystore/EntryRecord.h"
#include "entrystore/EntryStore.h"
#include "entrystore/RecordCodec.h"

namespace fs = std::filesystem;

using entrystore::encodeRecord;
using entrystore::EntryRecord;
using entrystore::EntryStore;

namespace {

// Often enough that listing the data directory after every save stays cheap, seldom enough that
// saving over an existing entry is exercised too.
constexpr unsigned clean_every = 64;
// The longest file name Linux file systems take; the store refuses longer names itself.
constexpr std::size_t name_max = 255;

const std::set<std::string> entry_files = {entrystore::picture_file_name,
                                           entrystore::record_file_name};

struct Sandbox {
    TempDir root;
    fs::path data = root / "data";
    // Every name saved since the data directory was last removed.
    std::set<std::string> saved;
    unsigned runs = 0;
};

// Never destroyed, so that the exit handler that removes the directory can still read its path.
Sandbox& sandbox() {
    static Sandbox& box = []() -> Sandbox& {
        Sandbox& made = *new Sandbox;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(sandbox().root.path(), ignored);
        });
        return made;
    }();
    return box;
}

EntryRecord recordNamed(const std::string& name) {
    EntryRecord record{name, "http://127.0.0.1/show.jpg", {}};
    for (int line = 0; line < 11; ++line) {
        record.intro.push_back("第" + std::to_string(line) + "行");
    }
    return record;
}

void checkSavedEntry(const Sandbox& box, const EntryStore& store, const EntryRecord& record,
                     const std::string& picture) {
    const fs::path dir = box.data / fs::u8path(record.name);
    FUZZ_CHECK(dir.parent_path() == box.data);
    FUZZ_CHECK(dir.filename().u8string() == record.name);
    FUZZ_CHECK(store.hasEntry(record.name));
    FUZZ_CHECK(store.picturePath(record.name) == dir / entrystore::picture_file_name);
    FUZZ_CHECK(readFile(dir / entrystore::picture_file_name) == picture);
    FUZZ_CHECK(readFile(dir / entrystore::record_file_name) == encodeRecord(record));
    const std::optional<std::vector<std::string>> intro = store.loadRecord(record.name);
    FUZZ_CHECK(intro.has_value() && *intro == record.intro);
}

// The temporary root holds the data directory and nothing else; the data directory holds one
// directory per name saved, each holding the two entry files and nothing else (no temporaries,
// nothing deeper).
void checkSandbox(const Sandbox& box) {
    for (const fs::directory_entry& entry : fs::directory_iterator(box.root.path())) {
        FUZZ_CHECK(entry.path() == box.data);
        FUZZ_CHECK(fs::is_directory(entry.symlink_status()));
    }
    if (!fs::exists(box.data)) {
        FUZZ_CHECK(box.saved.empty());
        return;
    }
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(box.data)) {
        FUZZ_CHECK(fs::is_directory(entry.symlink_status()));
        found.insert(entry.path().filename().u8string());
        for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
            FUZZ_CHECK(fs::is_regular_file(file.symlink_status()));
            FUZZ_CHECK(entry_files.count(file.path().filename().u8string()) == 1);
        }
    }
    FUZZ_CHECK(found == box.saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString();
    const std::string picture = input.ConsumeRemainingBytesAsString();

    Sandbox& box = sandbox();
    if (++box.runs % clean_every == 0) {
        // The whole data directory, so that saving into a missing one is exercised too.
        fs::remove_all(box.data);
        box.saved.clear();
    }

    const EntryStore store(box.data);
    const EntryRecord record = recordNamed(name);
    const bool accepted = EntryStore::isValidName(name);
    std::optional<EntryStore::SaveResult> result;
    try {
        result = store.saveEntry(record, picture);
    } catch (const fs::filesystem_error&) {
        // Every name the store accepts fits the file system.
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(!accepted || name.size() <= name_max);

    if (!accepted) {
        FUZZ_CHECK(result == EntryStore::SaveResult::skipped);
    } else if (result) {
        FUZZ_CHECK(*result == EntryStore::SaveResult::saved);
        box.saved.insert(name);
        checkSavedEntry(box, store, record, picture);
    }
    checkSandbox(box);
    return 0;
}
