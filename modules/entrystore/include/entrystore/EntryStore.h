#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    explicit EntryStore(std::filesystem::path directory = defaultDataDir());

    // True when the name stands for exactly one directory entry directly inside the data directory,
    // and is short enough for the file systems of Linux and Windows alike (255 bytes of UTF-8).
    static bool isValidName(std::string_view name);

    // True for a directory of that name itself; a symlink there is no entry.
    bool hasEntry(const std::string& name) const;
    // Empty for a name that is not acceptable.
    std::filesystem::path picturePath(const std::string& name) const;
    // The entry's description lines, or nullopt when its record is missing, unreadable or not a
    // non-empty list ending in a list of texts. Only a regular file of at most 1 MiB in a real
    // entry directory is read.
    std::optional<std::vector<std::string>> loadRecord(const std::string& name) const;
    // Every name directly inside the data directory, entries and plain files alike, unfiltered.
    // Throws std::filesystem::filesystem_error when the data directory is missing.
    std::vector<std::string> listNames() const;
    // Writes the picture, then the record, each replacing any earlier file whole. Throws
    // std::filesystem::filesystem_error on any file system failure, and when anything but a
    // directory (a plain file, a symlink) stands under the entry's name. It also removes what
    // interrupted saves left in the entry directory, which only the single writer may do: call it
    // only while holding the data directory's DataDirLock.
    SaveResult saveEntry(const EntryRecord& record, std::string_view picture_bytes) const;

    const std::filesystem::path& dataDir() const { return data_dir; }

private:
    std::filesystem::path entryDir(const std::string& name) const;

    std::filesystem::path data_dir;
};

}  // namespace entrystore
