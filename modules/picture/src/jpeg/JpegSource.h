#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include <jpeglib.h>

namespace files {
class FileReader;
}

namespace picture {

// What libjpeg reads a JPEG from: bytes already in memory, then, when a file is given, the rest of
// that file a piece at a time, never past the size it had when it was opened. Past the end libjpeg
// is handed an end-of-image marker, as its own sources do, so a file cut short keeps what came
// before the cut.
class JpegSource {
public:
    explicit JpegSource(std::string_view first_bytes, files::FileReader* rest_of_file = nullptr);
    JpegSource(const JpegSource&) = delete;
    JpegSource& operator=(const JpegSource&) = delete;

    // Becomes the source of a decompressor already created.
    void install(jpeg_decompress_struct* info);
    // What the file holds in all, read or not.
    std::uint64_t totalBytes() const { return first.size() + unread_at_start; }
    // What libjpeg has taken from this source so far.
    std::uint64_t consumed(const jpeg_decompress_struct& info) const {
        return given - info.src->bytes_in_buffer;
    }

private:
    static void start(j_decompress_ptr info);
    static boolean fill(j_decompress_ptr info);
    static void skip(j_decompress_ptr info, long count);
    static void end(j_decompress_ptr info);

    void hand(j_decompress_ptr info, const JOCTET* bytes, std::size_t count);

    // First, so that libjpeg's pointer to it is a pointer to the whole.
    jpeg_source_mgr base{};
    std::string_view first;
    files::FileReader* rest;
    std::uint64_t unread_at_start;
    std::uint64_t unread;
    bool first_given = false;
    std::uint64_t given = 0;
    std::vector<JOCTET> piece;
};

}  // namespace picture
