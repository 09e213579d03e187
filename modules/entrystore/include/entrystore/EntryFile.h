#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A file of the collection, open for reading in a way that lets an update replace that very file
// meanwhile (on Windows a replace fails while another handle holds the file open, unless that
// handle allowed it). The reader keeps the content it opened: the old file, whole.
class EntryFileReader {
public:
    // Throws std::filesystem::filesystem_error when `path` is not a regular file or cannot be opened.
    explicit EntryFileReader(std::filesystem::path path);
    ~EntryFileReader();
    EntryFileReader(const EntryFileReader&) = delete;
    EntryFileReader& operator=(const EntryFileReader&) = delete;

    // The rest of the file. Throws std::filesystem::filesystem_error.
    std::string readAll();

private:
    std::filesystem::path path_;
    std::intptr_t handle_;  // a file descriptor, or a Windows HANDLE
};

// The whole content of `path`, read through an EntryFileReader.
std::string readEntryFile(const std::filesystem::path& path);
