#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entrystore/EntryRecord.h"

// The collection on disk: one directory per entry, named by the entry, holding "show.jpg" (the
// picture as served) and "info.pkl" (the encoded record). Every call goes to the file system
// afresh.
class EntryStore {
public:
    enum class SaveResult { saved, skipped };

    explicit EntryStore(std::filesystem::path data_dir = "resources/succulents");

    // True when the name stands for exactly one directory entry directly inside the data directory.
    static bool isValidName(std::string_view name);

    bool hasEntry(const std::string& name) const;
    // Empty for a name that is not acceptable.
    std::filesystem::path picturePath(const std::string& name) const;
    // The entry's description lines, or nullopt when its record is missing, unreadable or not a
    // non-empty list ending in a list of texts.
    std::optional<std::vector<std::string>> loadRecord(const std::string& name) const;
    // Everything directly inside the data directory, plain files included. Throws
    // std::filesystem::filesystem_error when the data directory is missing.
    std::vector<std::string> listNames() const;
    // Writes the picture, then the record, each replacing any earlier file whole. Throws
    // std::filesystem::filesystem_error on any file system failure.
    SaveResult saveEntry(const EntryRecord& record, std::string_view picture_bytes) const;

    const std::filesystem::path& dataDir() const { return data_dir_; }

private:
    std::filesystem::path entryDir(const std::string& name) const;

    std::filesystem::path data_dir_;
};
