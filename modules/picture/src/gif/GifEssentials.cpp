#include "GifEssentials.h"

#include <array>
#include <cstdint>

#include "ByteReader.h"
#include "GifHeader.h"
#include "picture/PictureError.h"

namespace picture {

namespace {

constexpr std::size_t frame_descriptor_bytes = 10;
constexpr int most_code_bits = 12;
constexpr std::size_t table_size = 1u << most_code_bits;

// The data of the sub-blocks starting at `at`, up to the empty one or `most` bytes; `at` is left
// past the empty one.
std::string subBlocks(std::string_view bytes, std::size_t& at, std::size_t most) {
    std::string data;
    while (at < bytes.size() && byteAt(bytes, at) != 0) {
        const std::string_view block = bytesAt(bytes, at + 1, byteAt(bytes, at));
        if (data.size() < most) {
            data.append(block.substr(0, most - data.size()));
        }
        at += 1 + byteAt(bytes, at);
    }
    ++at;
    return data;
}

// Reads LZW codes least significant bit first, as GIF packs them.
class CodeReader {
public:
    explicit CodeReader(std::string_view data) : bytes(data) {}
    bool next(int bits, std::uint32_t& code) {
        if (position + static_cast<std::size_t>(bits) > bytes.size() * 8) {
            return false;
        }
        // A code of at most twelve bits starts in one byte and ends at most two bytes further.
        const std::size_t at = position / 8;
        const std::uint32_t window =
            byteAt(bytes, at) | byteAt(bytes, at + 1) << 8 | byteAt(bytes, at + 2) << 16;
        code = (window >> (position % 8)) & ((1u << bits) - 1);
        position += static_cast<std::size_t>(bits);
        return true;
    }
    // The bytes holding every code read so far.
    std::size_t bytesRead() const { return (position + 7) / 8; }

private:
    std::string_view bytes;
    std::size_t position = 0;
};

// How many bytes of the frame's LZW data it takes to complete its pixels, or reach its end code,
// or a code no decoder could take; what follows would only be decoded past the frame.
std::size_t bytesForPixels(std::string_view data, std::uint32_t least_bits, std::uint64_t pixels) {
    const std::uint32_t clear = 1u << least_bits;
    std::array<std::uint32_t, table_size> lengths{};
    lengths.fill(1);
    CodeReader reader(data);
    std::uint32_t next_code = clear + 2;
    int bits = static_cast<int>(least_bits) + 1;
    std::uint32_t previous = table_size;
    std::uint64_t decoded = 0;
    std::uint32_t code = 0;
    while (decoded < pixels && reader.next(bits, code) && code != clear + 1) {
        if (code == clear) {
            next_code = clear + 2;
            bits = static_cast<int>(least_bits) + 1;
            previous = table_size;
            continue;
        }
        if (code > next_code || (previous == table_size && code > clear)) {
            break;
        }
        if (previous != table_size && next_code < table_size) {
            lengths[next_code] = lengths[previous] + 1;
            ++next_code;
            if (next_code == (1u << bits) && bits < most_code_bits) {
                ++bits;
            }
        }
        decoded += lengths[code];
        previous = code;
    }
    return reader.bytesRead();
}

void putSubBlocks(std::string& out, std::string_view data) {
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::string_view block = data.substr(at, 255);
        out += static_cast<char>(block.size());
        out.append(block);
    }
    out += '\0';
}

}  // namespace

std::string gifEssentials(std::string_view bytes) {
    std::string_view transparency;
    std::size_t at = gifFirstFrameAt(bytes, &transparency);
    std::string kept(bytes.substr(0, gifScreenEnd(bytes)));
    const std::uint64_t pixels =
        std::uint64_t{littleEndian16(bytes, at + 5)} * littleEndian16(bytes, at + 7);
    const std::size_t descriptor = frame_descriptor_bytes + gifPaletteBytes(byteAt(bytes, at + 9));
    const std::uint32_t least_bits = byteAt(bytes, at + descriptor);
    if (pixels == 0 || least_bits < 1 || least_bits > 8) {
        throw PictureError("GIF: a frame of no pixels or of no code size");
    }
    kept.append(transparency).append(bytesAt(bytes, at, descriptor + 1));
    at += descriptor + 1;
    // Twelve bits a pixel and a clear code every few hundred is more than any encoder writes.
    const std::string data = subBlocks(bytes, at, static_cast<std::size_t>(pixels * 2 + 4096));
    putSubBlocks(kept, std::string_view(data).substr(0, bytesForPixels(data, least_bits, pixels)));
    return kept + ';';
}

}  // namespace picture
