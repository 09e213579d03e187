/*
 * Fills interleaved, unpadded pixel buffers with seeded noise, with gradients laid over that
 * noise, or with one flat colour.
 */
#include "PixelMakers.h"

#include <cstdint>
#include <random>

namespace picturemakers {

using picture::PixelBuffer;

PixelBuffer noisePixels(int width, int height, int bands, unsigned seed) {
    PixelBuffer picture{width, height, bands, {}};
    picture.pixels.resize(static_cast<std::size_t>(width) * height * bands);
    std::mt19937 random(seed);
    for (std::uint8_t& sample : picture.pixels) {
        // Keeps the top eight of the generator's 32 bits; the standard fixes mt19937's output, so
        // a seed gives the same samples everywhere.
        sample = static_cast<std::uint8_t>(random() >> 24);
    }
    return picture;
}

PixelBuffer photoLikePixels(int width, int height) {
    PixelBuffer picture = noisePixels(width, height, 3);
    for (std::size_t at = 0; at < picture.pixels.size(); ++at) {
        const std::size_t pixel = at / 3;
        const std::size_t x = pixel % static_cast<std::size_t>(width);
        const std::size_t y = pixel / static_cast<std::size_t>(width);
        // Each band climbs at its own slope down the picture: at x 400, y 100 the third gives (400
        // + 300) / 40 = 17, plus noise of 0 to 23. The sum peaks at 199 + 23 = 222, so it never
        // wraps.
        picture.pixels[at] =
            static_cast<std::uint8_t>((x + y * (at % 3 + 1)) / 40 % 200 + picture.pixels[at] % 24);
    }
    return picture;
}

PixelBuffer flatPixels(int width, int height, QColor colour, int alpha) {
    // An opaque colour gets no alpha band.
    const int bands = alpha == 255 ? 3 : 4;
    PixelBuffer picture{width, height, bands, {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * height * bands);
    for (int i = 0; i < width * height; ++i) {
        picture.pixels.push_back(static_cast<std::uint8_t>(colour.red()));
        picture.pixels.push_back(static_cast<std::uint8_t>(colour.green()));
        picture.pixels.push_back(static_cast<std::uint8_t>(colour.blue()));
        if (bands == 4) {
            picture.pixels.push_back(static_cast<std::uint8_t>(alpha));
        }
    }
    return picture;
}

}  // namespace picturemakers
