#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Flattening.h"

namespace picture {

namespace {

// Every colour sample at every opacity, including the colours above their opacity that a
// resampler's overshoot leaves, laid onto a backdrop whose bands differ; and pictures of one to
// nine pixels, whose last pixels are made apart from the rest.
TEST(Flattening, EverySampleAtEveryOpacityMatchesTheRoundedSum) {
    const Backdrop backdrop{30, 140, 255};
    const int behind[3] = {30, 140, 255};
    PixelBuffer every{256, 256, 4, {}};
    for (int colour = 0; colour < 256; ++colour) {
        for (int alpha = 0; alpha < 256; ++alpha) {
            const auto sample = static_cast<std::uint8_t>(colour);
            const std::uint8_t pixel[4] = {sample, static_cast<std::uint8_t>(255 - colour), sample,
                                           static_cast<std::uint8_t>(alpha)};
            every.pixels.insert(every.pixels.end(), pixel, pixel + 4);
        }
    }
    std::vector<PixelBuffer> pictures{every};
    for (int width = 1; width <= 9; ++width) {
        pictures.push_back(
            {width,
             1,
             4,
             {every.pixels.begin() + 4 * 1000, every.pixels.begin() + 4 * (1000 + width)}});
    }
    for (const PixelBuffer& four : pictures) {
        for (const bool premultiplied : {true, false}) {
            const PixelBuffer rgb = toRgb(four, premultiplied, backdrop);
            ASSERT_EQ(rgb.pixels.size(), four.pixels.size() / 4 * 3);
            for (std::size_t pixel = 0; pixel < four.pixels.size() / 4; ++pixel) {
                const std::uint8_t* in = &four.pixels[pixel * 4];
                const int clear = premultiplied ? 255 - in[3] : 0;
                for (int band = 0; band < 3; ++band) {
                    const int expected =
                        std::min(255, in[band] + (clear * behind[band] + 127) / 255);
                    ASSERT_EQ(rgb.pixels[pixel * 3 + band], expected)
                        << four.width << " pixels, pixel " << pixel << " band " << band
                        << (premultiplied ? " premultiplied" : " opaque");
                }
            }
        }
    }
}

}  // namespace

}  // namespace picture
