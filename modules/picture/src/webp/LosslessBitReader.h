#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace picture {

// The bits of a lossless WebP stream, each byte's lowest bit first. Looking ahead past the end
// sees zeros, so that a prefix code can look at its longest word near the end; taking a bit that
// is not there throws PictureError, so a stream cut short is refused rather than read as zeros.
class LosslessBitReader {
public:
    explicit LosslessBitReader(std::string_view stream) : bytes(stream) {}

    // The next `count` bits (at most 32) as a number, the first of them its lowest bit.
    std::uint32_t peek(int count) const;
    void skip(int count);
    std::uint32_t read(int count) {
        const std::uint32_t value = peek(count);
        skip(count);
        return value;
    }

private:
    std::string_view bytes;
    std::size_t position = 0;
};

}  // namespace picture
