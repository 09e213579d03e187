#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "WorkingFolder.h"
#include "entrystore/EntryRecord.h"

// A working folder (the icon and a data directory) that entries can be added to.
class BenchSite {
public:
    const std::filesystem::path& root() const { return site_root.path(); }
    std::filesystem::path dataDir() const { return site_root.dataDir(); }
    // Stores an entry whose picture is `picture_bytes` and whose record holds eleven Chinese lines.
    void addEntry(const std::string& name, std::string_view picture_bytes) const;

private:
    WorkingFolder site_root;
};

// A record as the crawler stores it: eleven labelled Chinese description lines.
entrystore::EntryRecord chineseRecord(const std::string& name);
