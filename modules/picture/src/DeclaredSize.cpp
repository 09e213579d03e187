#include "DeclaredSize.h"

#include <string>

#include "picture/PictureError.h"

namespace picture {

DeclaredSize withPixels(DeclaredSize size, const char* format) {
    if (size.width == 0 || size.height == 0) {
        throw PictureError(std::string(format) + ": the header is cut short or declares no pixels");
    }
    return size;
}

void refusePastBounds(const DeclaredSize& size, const char* format) {
    const std::uint64_t pixels = size.width * size.height;
    if (pixels > size.most_pixels || pixels * size.bytes_per_pixel > most_whole_bytes) {
        throw PictureError(std::string(format) + ": " + std::to_string(size.width) + " x " +
                           std::to_string(size.height) + " pixels is past the bound");
    }
}

}  // namespace picture
