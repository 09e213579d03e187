#include "PngEssentials.h"

#include <cstdint>

#include "ByteReader.h"
#include "PngHeader.h"
#include "picture/PictureError.h"

namespace picture {

namespace {

constexpr std::size_t signature_bytes = 8;
// Length, type and checksum.
constexpr std::size_t chunk_overhead = 12;

// What the pixels the header declares take before compression, with a filter byte per row of the
// picture, or per row of each of an interlaced picture's seven passes.
std::uint64_t rawImageBytes(std::string_view header_data) {
    const PngHeader header = readPngHeader(header_data);
    const std::uint64_t width = header.width;
    const std::uint64_t height = header.height;
    const std::uint64_t bits = header.channels() * header.depth;
    const auto pass_bytes = [&](std::uint64_t x0, std::uint64_t y0, std::uint64_t dx,
                                std::uint64_t dy) -> std::uint64_t {
        const std::uint64_t columns = width > x0 ? (width - x0 + dx - 1) / dx : 0;
        const std::uint64_t rows = height > y0 ? (height - y0 + dy - 1) / dy : 0;
        return columns == 0 ? 0 : rows * (1 + (columns * bits + 7) / 8);
    };
    if (!header.interlaced) {
        return pass_bytes(0, 0, 1, 1);
    }
    return pass_bytes(0, 0, 8, 8) + pass_bytes(4, 0, 8, 8) + pass_bytes(0, 4, 4, 8) +
           pass_bytes(2, 0, 4, 4) + pass_bytes(0, 2, 2, 4) + pass_bytes(1, 0, 2, 2) +
           pass_bytes(0, 1, 1, 2);
}

// Deflate's stored blocks, its worst case, add five bytes to every 64 KiB, and encoders cut the
// data into chunks of kilobytes: an encoder's chunks never take much more than what they hold. More
// can only be there to keep the reader busy.
std::uint64_t mostImageDataBytes(std::uint64_t raw_bytes) {
    return raw_bytes + raw_bytes / 16 + (64u << 10);
}

}  // namespace

std::vector<std::string_view> pngEssentials(std::string_view bytes) {
    using namespace std::string_view_literals;
    std::vector<std::string_view> kept{bytes.substr(0, signature_bytes)};
    std::vector<std::string_view> image_data;
    std::uint64_t data_bytes = 0;
    std::uint64_t most_data = 0;
    bool header_seen = false;
    std::size_t at = signature_bytes;
    // Chunks are kept as they are, checksums and all, so that reading them costs no more than it
    // did; one cut short by the end of the file is left out.
    while (at + chunk_overhead <= bytes.size()) {
        const std::size_t size = bigEndian32(bytes, at);
        const std::string_view type = bytesAt(bytes, at + 4, 4);
        const std::string_view whole = bytesAt(bytes, at, chunk_overhead + size);
        if (!header_seen && type != "IHDR") {
            throw PictureError("PNG: the header chunk does not come first");
        }
        if (whole.size() < chunk_overhead + size || type == "IEND") {
            break;
        }
        if (type == "IHDR") {
            if (header_seen || size != 13) {
                throw PictureError("PNG: a second or malformed header chunk");
            }
            header_seen = true;
            most_data = mostImageDataBytes(rawImageBytes(bytesAt(bytes, at + 8, size)));
            kept.push_back(whole);
        } else if (type == "PLTE" || type == "tRNS") {
            kept.push_back(whole);
        } else if (type == "IDAT") {
            data_bytes += whole.size();
            if (data_bytes > most_data) {
                throw PictureError("PNG: more image data than its pixels take");
            }
            image_data.push_back(whole);
        }
        at += whole.size();
    }
    if (!header_seen || image_data.empty()) {
        throw PictureError("PNG: no header or no image data");
    }
    kept.insert(kept.end(), image_data.begin(), image_data.end());
    kept.push_back("\0\0\0\0IEND\xAE\x42\x60\x82"sv);
    return kept;
}

}  // namespace picture
