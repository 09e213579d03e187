#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entrystore/DiskSpace.h"
#include "entrystore/EntryRecord.h"

namespace entrystore {

// The collection on disk: one directory per entry, named by the entry, holding "show.jpg" (the
// picture as served) and "info.pkl" (the encoded record). Every call goes to the file system
// afresh.
class EntryStore {
public:
    enum class SaveResult { saved, skipped };

    // The program's data directory, relative to the working directory: the one place it is named.
    static std::filesystem::path defaultDataDir() { return "resources/succulents"; }

    // The largest record file the store writes and the largest it reads: one bound for both, so
    // that every record saved reads back. Real records are a few kilobytes; this bounds what a
    // query reads and lays out on the GUI thread (BM_QueryWorstRecord).
    static constexpr std::size_t max_record_bytes = 1024 * 1024;

    explicit EntryStore(std::filesystem::path directory = defaultDataDir(),
                        DiskSpaceQuery disk_space = queryDiskSpace);

    // True when the name stands for exactly one directory entry directly inside the data directory,
    // and is short enough for the file systems of Linux and Windows alike (255 bytes of UTF-8).
    static bool isValidName(std::string_view name);

    // True for a directory of that name itself; a symlink there is no entry.
    bool hasEntry(const std::string& name) const;
    // Empty for a name that is not acceptable.
    std::filesystem::path picturePath(const std::string& name) const;
    // The entry's description lines, or nullopt when its record is missing, unreadable or not a
    // non-empty list ending in a list of texts. Only a regular file of at most max_record_bytes in
    // a real entry directory is read.
    std::optional<std::vector<std::string>> loadRecord(const std::string& name) const;
    // Every name directly inside the data directory, entries and plain files alike, unfiltered.
    // Throws std::filesystem::filesystem_error when the data directory is missing.
    std::vector<std::string> listNames() const;
    // The entries alone, directories that hasEntry accepts, where listNames lists plain files too:
    // what a query would find. At most `limit` names are read, whatever the directory holds; none
    // when the data directory is missing or unreadable. Reads the whole directory, so not for the
    // GUI thread.
    std::vector<std::string> listEntryNames(std::size_t limit) const;
    // Writes the picture, then the record, each replacing any earlier file whole. Skips, writing
    // nothing, a name it can't hold and a record that would encode to more than max_record_bytes.
    // Throws std::filesystem::filesystem_error on any file system failure; when anything but a
    // directory (a plain file, a symlink) stands under the entry's name; and, before writing
    // anything, when the two files would take the disk's free space below freeSpaceFloor. An entry
    // directory this call made and left empty is removed again; one that stood before is kept. It
    // also removes what interrupted saves left in the entry directory, which only the single writer
    // may do: call it only while holding the data directory's DataDirLock.
    SaveResult saveEntry(const EntryRecord& record, std::string_view picture_bytes) const;

    const std::filesystem::path& dataDir() const { return data_dir; }

private:
    std::filesystem::path entryDir(const std::string& name) const;
    void ensureRoomFor(std::uintmax_t bytes) const;

    std::filesystem::path data_dir;
    DiskSpaceQuery disk_space;
};

}  // namespace entrystore
