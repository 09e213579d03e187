#pragma once

#include <filesystem>

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return directory; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return directory / relative;
    }

private:
    std::filesystem::path directory;
};
