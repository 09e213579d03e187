#pragma once

#include <cstdint>
#include <string>

namespace picturemakers {

// LZW codes packed least significant bit first, as GIF packs them, and cut into the sub-blocks
// a frame's data is stored in.
class GifCodes {
public:
    void put(std::uint32_t code, int width);
    // Writes the bits of a last code that does not fill its byte.
    void flush();
    std::size_t size() const { return packed.size(); }
    // The packed bytes in sub-blocks of at most 255, then the empty one that ends them.
    std::string subBlocks() const;

private:
    std::string packed;
    std::uint32_t bits = 0;
    int count = 0;
};

}  // namespace picturemakers
