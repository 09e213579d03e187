#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "TempDir.h"
#include "entrystore/EntryRecord.h"

// A fresh working directory laid out as the program expects it: the icon, and a data directory
// that entries can be added to. Removed with everything in it when destroyed.
class BenchSite {
public:
    BenchSite();

    const std::filesystem::path& root() const { return site_root.path(); }
    std::filesystem::path dataDir() const { return site_root / "resources" / "succulents"; }
    // Stores an entry whose picture is `picture_bytes` and whose record holds eleven Chinese lines.
    void addEntry(const std::string& name, std::string_view picture_bytes) const;

private:
    TempDir site_root;
};

// A record as the crawler stores it: eleven labelled Chinese description lines.
entrystore::EntryRecord chineseRecord(const std::string& name);
