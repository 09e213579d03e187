#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Flattening.h"

namespace picture {

namespace {

// Every colour sample at every opacity, including the colours above their opacity that a
// resampler's overshoot leaves, laid onto a backdrop whose bands differ; and rows of one to 17
// pixels, whose last pixels are made by narrower loops than the rest.
TEST(Flattening, EverySampleAtEveryOpacityMatchesTheRoundedSum) {
    const Backdrop backdrop{30, 140, 255};
    const int behind[3] = {30, 140, 255};
    std::vector<std::uint8_t> every;
    for (int colour = 0; colour < 256; ++colour) {
        for (int alpha = 0; alpha < 256; ++alpha) {
            const auto sample = static_cast<std::uint8_t>(colour);
            const std::uint8_t pixel[4] = {sample, static_cast<std::uint8_t>(255 - colour), sample,
                                           static_cast<std::uint8_t>(alpha)};
            every.insert(every.end(), pixel, pixel + 4);
        }
    }
    std::vector<std::vector<std::uint8_t>> rows{every};
    for (int width = 1; width <= 17; ++width) {
        rows.emplace_back(every.begin() + 4 * 1000, every.begin() + 4 * (1000 + width));
    }
    for (const std::vector<std::uint8_t>& four : rows) {
        const std::size_t count = four.size() / 4;
        for (const bool premultiplied : {true, false}) {
            std::vector<std::uint8_t> three(count * 3);
            flattenRow(four.data(), count, premultiplied, backdrop, three.data());
            for (std::size_t pixel = 0; pixel < count; ++pixel) {
                const std::uint8_t* in = &four[pixel * 4];
                const int clear = premultiplied ? 255 - in[3] : 0;
                for (int band = 0; band < 3; ++band) {
                    const int expected =
                        std::min(255, in[band] + (clear * behind[band] + 127) / 255);
                    ASSERT_EQ(three[pixel * 3 + band], expected)
                        << count << " pixels, pixel " << pixel << " band " << band
                        << (premultiplied ? " premultiplied" : " opaque");
                }
            }
        }
    }
}

}  // namespace

}  // namespace picture
