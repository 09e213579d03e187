#include "PngEssentials.h"

#include <array>
#include <cstdint>

#include "ByteReader.h"
#include "picture/PictureError.h"

namespace {

constexpr std::size_t signature_bytes = 8;
// Length, type and checksum.
constexpr std::size_t chunk_overhead = 12;

std::uint32_t crc32(std::string_view type, std::string_view data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::string_view part : {type, data}) {
        for (const char byte : part) {
            crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
        }
    }
    return ~crc;
}

void putBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFFu);
    }
}

void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    out.append(type).append(data);
    putBig32(out, crc32(type, data));
}

// What the pixels the header declares take before compression, with a filter byte per row (and
// per row of each of an interlaced picture's seven passes).
std::uint64_t rawImageBytes(std::string_view header) {
    const std::uint64_t width = bigEndian32(header, 0);
    const std::uint64_t height = bigEndian32(header, 4);
    const std::uint32_t depth = byteAt(header, 8);
    const std::uint32_t colour = byteAt(header, 9);
    const std::uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    const std::uint64_t row_bytes = (width * channels * depth + 7) / 8;
    return height * (row_bytes + 1) + (byteAt(header, 12) != 0 ? 14 * height : 0);
}

// Deflate's stored blocks, its worst case, add five bytes to every 64 KiB; an encoder's data is
// never much larger than what it holds. Data past that can only be there to keep the inflater busy.
std::uint64_t mostImageDataBytes(std::uint64_t raw_bytes) {
    return raw_bytes + raw_bytes / 16 + (64u << 10);
}

}  // namespace

std::string pngEssentials(std::string_view bytes) {
    std::string kept(bytes.substr(0, signature_bytes));
    std::string image_data;
    std::uint64_t most_data = 0;
    bool header_seen = false;
    std::size_t at = signature_bytes;
    while (at + chunk_overhead <= bytes.size()) {
        const std::size_t size = bigEndian32(bytes, at);
        const std::string_view type = bytesAt(bytes, at + 4, 4);
        // A chunk cut short keeps what it holds: the image data of a file cut in the middle.
        const std::string_view data = bytesAt(bytes, at + 8, size);
        if (!header_seen && type != "IHDR") {
            throw PictureError("PNG: the header chunk does not come first");
        }
        if (type == "IHDR") {
            if (header_seen || size != 13) {
                throw PictureError("PNG: a second or malformed header chunk");
            }
            header_seen = true;
            most_data = mostImageDataBytes(rawImageBytes(data));
            putChunk(kept, type, data);
        } else if (type == "PLTE" || type == "tRNS") {
            putChunk(kept, type, data);
        } else if (type == "IDAT") {
            if (image_data.size() + data.size() > most_data) {
                throw PictureError("PNG: more image data than its pixels take");
            }
            image_data.append(data);
        } else if (type == "IEND") {
            break;
        }
        if (data.size() < size) {
            break;
        }
        at += chunk_overhead + size;
    }
    if (!header_seen || image_data.empty()) {
        throw PictureError("PNG: no header or no image data");
    }
    putChunk(kept, "IDAT", image_data);
    putChunk(kept, "IEND", {});
    return kept;
}
