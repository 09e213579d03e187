#include "entrystore/EntryStore.h"

#include <system_error>
#include <utility>

#include "AtomicFile.h"
#include "PlatformFiles.h"
#include "entrystore/EntryFiles.h"
#include "entrystore/RecordCodec.h"
#include "files/OwnStatus.h"
#include "files/RegularFile.h"
#include "text/Utf8.h"

namespace fs = std::filesystem;

using text::isValidUtf8;

namespace entrystore {

namespace {

const fs::path picture_file = picture_file_name;
const fs::path record_file = record_file_name;

// "/" and "\" would reach into another directory, NUL ends the name early, and ":" is how Windows
// names a drive ("C:") or a stream ("a:b"). They are refused on every platform so that a collection
// written on one stays readable on the other.
constexpr std::string_view forbidden_characters("/\\:\0", 4);

// Linux file systems take names of up to 255 bytes, Windows ones of up to 255 UTF-16 units. A name
// never has fewer UTF-8 bytes than UTF-16 units, so the byte limit keeps it within both.
constexpr std::size_t max_name_bytes = 255;

// Only a directory itself: a symlink in its place would take reads and writes out of the data
// directory.
bool isRealDirectory(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(files::ownStatus(path, ignored));
}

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

EntryStore::EntryStore(fs::path directory, DiskSpaceQuery disk_space_query)
    : data_dir(std::move(directory)), disk_space(std::move(disk_space_query)) {}

bool EntryStore::isValidName(std::string_view name) {
    if (name.empty() || name.size() > max_name_bytes || name == "." || name == "..") {
        return false;
    }
    if (name.find_first_of(forbidden_characters) != std::string_view::npos) {
        return false;
    }
    // Names become paths through u8path, which on Windows throws on malformed UTF-8.
    return isValidUtf8(name) && platformAcceptsName(name);
}

bool EntryStore::hasEntry(const std::string& name) const {
    return isValidName(name) && isRealDirectory(entryDir(name));
}

fs::path EntryStore::picturePath(const std::string& name) const {
    if (!isValidName(name)) {
        return {};
    }
    return entryDir(name) / picture_file;
}

std::optional<std::vector<std::string>> EntryStore::loadRecord(const std::string& name) const {
    try {
        if (!isValidName(name) || !isRealDirectory(entryDir(name))) {
            return std::nullopt;
        }
        const std::optional<std::string> bytes =
            files::readRegularFile(entryDir(name) / record_file, max_record_bytes);
        const std::optional<RecordValue> value = bytes ? decodeRecord(*bytes) : std::nullopt;
        return value ? lastListOfTexts(*value) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<std::string> EntryStore::listNames() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(data_dir)) {
        names.push_back(entry.path().filename().u8string());
    }
    return names;
}

std::vector<std::string> EntryStore::listEntryNames(std::size_t limit) const {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entry(data_dir, error);
    for (; !error && entry != fs::directory_iterator() && names.size() < limit;
         entry.increment(error)) {
        std::string name = entry->path().filename().u8string();
        if (hasEntry(name)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

EntryStore::SaveResult EntryStore::saveEntry(const EntryRecord& record,
                                             std::string_view picture_bytes) const {
    if (!isValidName(record.name)) {
        return SaveResult::skipped;
    }
    const fs::path dir = entryDir(record.name);
    // A name that leaves no room for the files' paths is one this system cannot hold either.
    if (!platformReachesPath(temporaryPathFor(dir / record_file))) {
        return SaveResult::skipped;
    }
    const std::string record_bytes = encodeRecord(record);
    // Stored, it would read back as no record at all, and be written again on every update.
    if (record_bytes.size() > max_record_bytes) {
        return SaveResult::skipped;
    }
    // One level only: a missing "resources" means the program runs from the wrong folder, and
    // creating it there would scatter a collection nobody finds.
    if (!fs::exists(data_dir)) {
        fs::create_directory(data_dir);
    }
    ensureRoomFor(picture_bytes.size() + record_bytes.size());
    std::error_code unknown;
    const fs::file_status status = files::ownStatus(dir, unknown);
    if (unknown && status.type() != fs::file_type::not_found) {
        throw fs::filesystem_error("cannot look at the entry directory", dir, unknown);
    }
    const bool made_here = !fs::exists(status);
    if (made_here) {
        fs::create_directory(dir);
    } else if (!fs::is_directory(status)) {
        throw fs::filesystem_error("not an entry directory", dir,
                                   std::make_error_code(std::errc::not_a_directory));
    }
    try {
        removeStaleTemporaries(dir);
        replaceFileAtomically(dir / picture_file, picture_bytes);
        replaceFileAtomically(dir / record_file, record_bytes);
    } catch (...) {
        // An empty directory would stand for an entry with neither picture nor description.
        // Removing a directory takes it only when empty, so a picture written before stays.
        if (made_here) {
            std::error_code ignored;
            fs::remove(dir, ignored);
        }
        throw;
    }
    return SaveResult::saved;
}

fs::path EntryStore::entryDir(const std::string& name) const {
    return data_dir / fs::u8path(name);
}

void EntryStore::ensureRoomFor(std::uintmax_t bytes) const {
    const DiskSpace space = disk_space(data_dir);
    const std::uintmax_t floor = freeSpaceFloor(space.capacity);
    if (space.available < floor || space.available - floor < bytes) {
        throw fs::filesystem_error("too little free space left on the disk to store the entry",
                                   data_dir, std::make_error_code(std::errc::no_space_on_device));
    }
}

}  // namespace entrystore
