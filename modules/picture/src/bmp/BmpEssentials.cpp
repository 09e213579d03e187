#include "BmpEssentials.h"

#include <cstdint>
#include <cstdlib>

#include "BmpHeader.h"

namespace picture {

std::string_view bmpEssentials(std::string_view bytes) {
    const BmpHeader header = readBmpHeader(bytes);
    if (!header.run_length) {
        return bytes;
    }
    // The width as the header's unsigned field: a negative one is refused before decoding.
    const std::uint64_t width = static_cast<std::uint32_t>(header.width);
    const auto height = static_cast<std::uint64_t>(std::abs(header.height));
    // Two bytes a pixel is a run of one, or a literal of three padded to six: the most an encoder
    // spends. Each row adds its end-of-line command; the picture its end.
    const std::uint64_t most_commands = 2 * width * height + 4 * height + 64;
    const std::uint64_t end = header.pixels_at + most_commands;
    return end < bytes.size() ? bytes.substr(0, static_cast<std::size_t>(end)) : bytes;
}

}  // namespace picture
