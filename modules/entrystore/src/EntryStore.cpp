#include "entrystore/EntryStore.h"

#include <utility>

#include "AtomicFile.h"
#include "PlatformFiles.h"
#include "Utf8.h"
#include "entrystore/EntryFile.h"
#include "entrystore/RecordCodec.h"

namespace fs = std::filesystem;

namespace {

const fs::path picture_file = "show.jpg";
const fs::path record_file = "info.pkl";

// "/" and "\" would reach into another directory, NUL ends the name early, and ":" is how Windows
// names a drive ("C:") or a stream ("a:b"). They are refused on every platform so that a collection
// written on one stays readable on the other.
constexpr std::string_view forbidden_characters("/\\:\0", 4);

// The window shows only the last element of the record, the description lines.
std::optional<std::vector<std::string>> lastListOfTexts(const RecordValue& value) {
    if (!value.is_list || value.items.empty() || !value.items.back().is_list) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (const RecordValue& item : value.items.back().items) {
        if (item.is_list) {
            return std::nullopt;
        }
        texts.push_back(item.text);
    }
    return texts;
}

}  // namespace

EntryStore::EntryStore(fs::path data_dir) : data_dir_(std::move(data_dir)) {}

bool EntryStore::isValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    if (name.find_first_of(forbidden_characters) != std::string_view::npos) {
        return false;
    }
    // Names become paths through u8path, which on Windows throws on malformed UTF-8.
    return isValidUtf8(name) && platformAcceptsName(name);
}

bool EntryStore::hasEntry(const std::string& name) const {
    std::error_code ignored;
    return isValidName(name) && fs::is_directory(entryDir(name), ignored);
}

fs::path EntryStore::picturePath(const std::string& name) const {
    if (!isValidName(name)) {
        return {};
    }
    return entryDir(name) / picture_file;
}

std::optional<std::vector<std::string>> EntryStore::loadRecord(const std::string& name) const {
    try {
        if (!isValidName(name)) {
            return std::nullopt;
        }
        const std::optional<RecordValue> value =
            decodeRecord(readEntryFile(entryDir(name) / record_file));
        return value ? lastListOfTexts(*value) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<std::string> EntryStore::listNames() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(data_dir_)) {
        names.push_back(entry.path().filename().u8string());
    }
    return names;
}

EntryStore::SaveResult EntryStore::saveEntry(const EntryRecord& record,
                                             std::string_view picture_bytes) const {
    if (!isValidName(record.name)) {
        return SaveResult::skipped;
    }
    // One level only: a missing "resources" means the program runs from the wrong folder, and
    // creating it there would scatter a collection nobody finds.
    if (!fs::exists(data_dir_)) {
        fs::create_directory(data_dir_);
    }
    const fs::path dir = entryDir(record.name);
    if (!fs::exists(fs::symlink_status(dir))) {
        fs::create_directory(dir);
    }
    removeStaleTemporaries(dir);
    replaceFileAtomically(dir / picture_file, picture_bytes);
    replaceFileAtomically(dir / record_file, encodeRecord(record));
    return SaveResult::saved;
}

fs::path EntryStore::entryDir(const std::string& name) const {
    return data_dir_ / fs::u8path(name);
}
