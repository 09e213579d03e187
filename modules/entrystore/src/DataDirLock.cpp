#include "entrystore/DataDirLock.h"

#include <utility>

namespace fs = std::filesystem;

namespace entrystore {

// Taking and dropping the lock are each platform's own (PosixDataDirLock.cpp,
// WindowsDataDirLock.cpp); where it lives and how it moves are the same everywhere.

fs::path DataDirLock::lockFileOf(const fs::path& data_dir) {
    fs::path dir = data_dir.lexically_normal();
    // "resources/succulents/" names the same directory as "resources/succulents".
    if (!dir.has_filename()) {
        dir = dir.parent_path();
    }
    fs::path lock_file = dir;
    lock_file += ".lock";
    return lock_file;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : lock_handle(std::exchange(other.lock_handle, no_handle)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        reset();
        lock_handle = std::exchange(other.lock_handle, no_handle);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    reset();
}

}  // namespace entrystore
