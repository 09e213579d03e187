#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AmpleBudget.h"
#include "HostilePictures.h"
#include "PictureMakers.h"
#include "picture/PictureError.h"
#include "png/PngDecoder.h"

using picturemakers::encodeInterlacedPng;
using picturemakers::encodePng;
using picturemakers::flatPixels;
using picturemakers::makePng16;
using picturemakers::noisePixels;
using picturemakers::pngDeclaring;
using picturemakers::pngOfDataPastRows;

namespace picture {

namespace {

// Colours multiplied by their opacity and rounded to the nearest.
std::vector<std::uint8_t> premultiplied(std::vector<std::uint8_t> rgba) {
    for (std::size_t at = 0; at < rgba.size(); at += 4) {
        for (std::size_t band = 0; band < 3; ++band) {
            rgba[at + band] =
                static_cast<std::uint8_t>((rgba[at + band] * rgba[at + 3] * 2 + 255) / 510);
        }
    }
    return rgba;
}

// Noise, so that a pixel, a row or a pass out of place shows.
TEST(PngDecoder, EveryLayoutDecodesToItsExactPixels) {
    const PixelBuffer rgba = noisePixels(61, 37, 4);
    const struct {
        const char* what;
        std::string bytes;
        PixelBuffer expected;
        Samples samples;
    } cases[] = {
        {"rgb", encodePng(noisePixels(61, 37, 3)), noisePixels(61, 37, 3), Samples::rgb},
        {"grey", encodePng(noisePixels(61, 37, 1)), noisePixels(61, 37, 1), Samples::grey},
        {"rgba",
         encodePng(rgba),
         {61, 37, 4, premultiplied(rgba.pixels)},
         Samples::premultiplied_rgba},
        {"interlaced", encodeInterlacedPng(noisePixels(61, 37, 3)), noisePixels(61, 37, 3),
         Samples::rgb},
        // Some of the seven passes are empty for pictures this narrow or short.
        {"interlaced 1 x 1", encodeInterlacedPng(noisePixels(1, 1, 3)), noisePixels(1, 1, 3),
         Samples::rgb},
        {"interlaced 3 x 2", encodeInterlacedPng(noisePixels(3, 2, 3)), noisePixels(3, 2, 3),
         Samples::rgb},
        {"interlaced 1 x 9", encodeInterlacedPng(noisePixels(1, 9, 3)), noisePixels(1, 9, 3),
         Samples::rgb},
        {"16-bit", makePng16(5, 4, QColor(20, 160, 150)), flatPixels(5, 4, QColor(20, 160, 150)),
         Samples::rgb},
    };
    for (const auto& png : cases) {
        const DecodedPicture decoded = decodePng(png.bytes, ampleBudget());
        ASSERT_EQ(decoded.width, png.expected.width) << png.what;
        ASSERT_EQ(decoded.height, png.expected.height) << png.what;
        ASSERT_EQ(decoded.bands, png.expected.bands) << png.what;
        EXPECT_EQ(decoded.samples, png.samples) << png.what;
        const std::vector<std::uint8_t> pixels(decoded.pixels,
                                               decoded.pixels + png.expected.pixels.size());
        EXPECT_EQ(pixels, png.expected.pixels) << png.what;
    }
}

// Sixteen-bit samples take twice the inflating and unfiltering, and opacity a pass of its own and a
// fourth band: they are held to fewer pixels.
TEST(PngDecoder, DeepSamplesAndOpacityAreBoundedByWhatTheyCost) {
    const auto declaring = [](std::uint32_t side, char depth, char colour) {
        std::string png = pngDeclaring(side, side);
        png[24] = depth;
        png[25] = colour;
        return png;
    };
    const struct {
        const char* what;
        std::string bytes;
        bool past_the_bound;
    } cases[] = {
        {"8-bit RGBA 1831 x 1831", declaring(1831, 8, 6), false},
        {"8-bit RGBA 1832 x 1832", declaring(1832, 8, 6), true},
        {"8-bit grey and alpha 2048 x 2048", declaring(2048, 8, 4), false},
        {"16-bit RGBA 1548 x 1548", declaring(1548, 16, 6), false},
        {"16-bit RGBA 1549 x 1549", declaring(1549, 16, 6), true},
        {"16-bit RGB 1831 x 1831", declaring(1831, 16, 2), false},
        {"16-bit RGB 1832 x 1832", declaring(1832, 16, 2), true},
    };
    for (const auto& png : cases) {
        try {
            decodePng(png.bytes, ampleBudget());
            ADD_FAILURE() << png.what << ": a header and a scrap of data decoded";
        } catch (const PictureError& error) {
            EXPECT_EQ(std::string(error.what()).find("past the bound") != std::string::npos,
                      png.past_the_bound)
                << png.what << ": " << error.what();
        }
    }
}

// The rows are all there is to show: what follows them in the stream is never inflated, and a
// stream that ends before them shows nothing.
TEST(PngDecoder, ReadsTheRowsAndNothingPastThem) {
    const DecodedPicture past = decodePng(pngOfDataPastRows(64, 1u << 20), ampleBudget());
    EXPECT_EQ(past.width, 64);
    EXPECT_EQ(std::vector<std::uint8_t>(past.pixels, past.pixels + 64 * 64 * 3),
              std::vector<std::uint8_t>(64 * 64 * 3, 0));

    const std::string whole = encodePng(noisePixels(200, 150, 3));
    const std::size_t data_end = whole.find("IEND") - 8;
    EXPECT_THROW(decodePng(whole.substr(0, data_end / 2), ampleBudget()), PictureError);
    EXPECT_THROW(decodePng(whole.substr(0, data_end - 4), ampleBudget()), PictureError)
        << "no checksum";
}

}  // namespace

}  // namespace picture
