#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace files {

// A file open for reading in a way that lets a writer replace that very file meanwhile (on Windows
// a replace fails while another handle holds the file open, unless that handle allowed it). The
// reader keeps the file it opened: the old one, whole.
class FileReader {
public:
    // Opens `path`, following a symbolic link, without blocking on a FIFO or a device. Throws
    // std::filesystem::filesystem_error when it cannot be opened or is not a regular file.
    explicit FileReader(std::filesystem::path path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // The size when it was opened.
    std::uintmax_t size() const { return measured_size; }
    // The content, of size() bytes: allocates no more whatever the file becomes. `read_so_far` is
    // what readSome has read of it already, if anything. Throws std::filesystem::filesystem_error
    // when it cannot be read or its size changed.
    std::string readAll(std::string read_so_far = {});
    // The next bytes, up to `most` of them, into `into`: for a reader that needs only part of the
    // file. Returns how many, 0 at the end of the file; throws std::filesystem::filesystem_error
    // when it cannot read.
    std::size_t readSome(char* into, std::size_t most);

private:
    std::filesystem::path file_path;
    std::intptr_t handle;  // a file descriptor, or a Windows HANDLE
    std::uintmax_t measured_size = 0;
};

}  // namespace files
