#include "PngEssentials.h"

#include <array>
#include <cstdint>
#include <vector>

// Input the inflater only reads, as const.
#define ZLIB_CONST
#include <zlib.h>

#include "ByteReader.h"
#include "picture/PictureError.h"

namespace {

constexpr std::size_t signature_bytes = 8;
// Length, type and checksum.
constexpr std::size_t chunk_overhead = 12;

// What the pixels the header declares take before compression, with a filter byte per row of the
// picture, or per row of each of an interlaced picture's seven passes.
std::uint64_t rawImageBytes(std::string_view header) {
    const std::uint64_t width = bigEndian32(header, 0);
    const std::uint64_t height = bigEndian32(header, 4);
    const std::uint32_t depth = byteAt(header, 8);
    const std::uint32_t colour = byteAt(header, 9);
    const std::uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    const auto pass_bytes = [&](std::uint64_t x0, std::uint64_t y0, std::uint64_t dx,
                                std::uint64_t dy) -> std::uint64_t {
        const std::uint64_t columns = width > x0 ? (width - x0 + dx - 1) / dx : 0;
        const std::uint64_t rows = height > y0 ? (height - y0 + dy - 1) / dy : 0;
        return columns == 0 ? 0 : rows * (1 + (columns * channels * depth + 7) / 8);
    };
    if (byteAt(header, 12) == 0) {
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

// An inflater's state, ended however inflating ends.
class Inflater {
public:
    Inflater() {
        if (inflateInit(&stream) != Z_OK) {
            throw PictureError("PNG: no inflater could be made");
        }
    }
    ~Inflater() { inflateEnd(&stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream* get() { return &stream; }

private:
    z_stream stream{};
};

// Qt's reader inflates the image data to its end, rows or no rows: a stream of a few MB can hold
// gigabytes of zeros after the picture's rows, which would keep it busy for a minute. The data is
// inflated here first, into a scratch buffer, and refused once it goes past the rows.
void refuseInflatingPastRows(const std::vector<std::string_view>& compressed,
                             std::uint64_t raw_bytes) {
    Inflater inflater;
    z_stream& stream = *inflater.get();
    std::array<Bytef, 64u << 10> scratch{};
    for (const std::string_view piece : compressed) {
        stream.next_in = reinterpret_cast<const Bytef*>(piece.data());
        stream.avail_in = static_cast<uInt>(piece.size());
        while (stream.avail_in > 0) {
            stream.next_out = scratch.data();
            stream.avail_out = static_cast<uInt>(scratch.size());
            const int status = inflate(&stream, Z_NO_FLUSH);
            if (stream.total_out > raw_bytes) {
                throw PictureError("PNG: the image data inflates past the picture's rows");
            }
            // Its end, or damage that Qt's reader meets as well.
            if (status != Z_OK) {
                return;
            }
        }
    }
}

}  // namespace

std::string pngEssentials(std::string_view bytes) {
    using namespace std::string_view_literals;
    std::string kept(bytes.substr(0, signature_bytes));
    std::string image_data;
    std::vector<std::string_view> compressed;
    std::uint64_t raw_bytes = 0;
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
            raw_bytes = rawImageBytes(bytesAt(bytes, at + 8, size));
            most_data = mostImageDataBytes(raw_bytes);
            kept.append(whole);
        } else if (type == "PLTE" || type == "tRNS") {
            kept.append(whole);
        } else if (type == "IDAT") {
            data_bytes += whole.size();
            if (data_bytes > most_data) {
                throw PictureError("PNG: more image data than its pixels take");
            }
            image_data.append(whole);
            compressed.push_back(whole.substr(8, size));
        }
        at += whole.size();
    }
    if (!header_seen || compressed.empty()) {
        throw PictureError("PNG: no header or no image data");
    }
    refuseInflatingPastRows(compressed, raw_bytes);
    kept.append(image_data);
    return kept.append("\0\0\0\0IEND\xAE\x42\x60\x82"sv);
}
