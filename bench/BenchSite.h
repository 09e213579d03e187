#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "entrystore/EntryRecord.h"

// A fresh working directory laid out as the program expects it: the icon, and a data directory
// that entries can be added to. Removed with everything in it when destroyed.
class BenchSite {
public:
    BenchSite();
    ~BenchSite();
    BenchSite(const BenchSite&) = delete;
    BenchSite& operator=(const BenchSite&) = delete;

    const std::filesystem::path& root() const { return site_root; }
    std::filesystem::path dataDir() const { return site_root / "resources" / "succulents"; }
    // Stores an entry whose picture is `picture_bytes` and whose record holds eleven Chinese lines.
    void addEntry(const std::string& name, std::string_view picture_bytes) const;

private:
    std::filesystem::path site_root;
};

// Makes `directory` the working directory until destroyed, then restores the previous one.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& directory);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path previous;
};

// A record as the crawler stores it: eleven labelled Chinese description lines.
entrystore::EntryRecord chineseRecord(const std::string& name);

std::string readWholeFile(const std::filesystem::path& path);
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);
