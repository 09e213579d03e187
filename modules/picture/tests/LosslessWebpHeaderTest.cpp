#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <webp/encode.h>
#include <QColor>

#include "HostilePictures.h"
#include "PictureMakers.h"
#include "picture/PanelPicture.h"
#include "picture/PictureBounds.h"
#include "picture/PictureError.h"
#include "webp/LosslessWebpHeader.h"

using picturemakers::encodeWebp;
using picturemakers::flatPixels;
using picturemakers::lossyWebpOfManyOpacityCodeGroups;
using picturemakers::makeWebp;
using picturemakers::noisePixels;
using picturemakers::photoLikePixels;
using picturemakers::webpOfManyCodeGroups;

namespace picture {

namespace {

// What libwebp's own lossless encoder writes at its default effort, which clusters a picture's
// blocks into groups of prefix codes when that saves bytes.
std::string encodeLossless(const PixelBuffer& rgba) {
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.pixels.data(), rgba.width, rgba.height,
                                                    rgba.width * 4, &output);
    std::string bytes(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    return bytes;
}

PixelBuffer withOpacity(const PixelBuffer& rgb, bool varied) {
    PixelBuffer rgba{rgb.width, rgb.height, 4, {}};
    for (std::size_t at = 0; at < rgb.pixels.size(); at += 3) {
        const auto opacity = static_cast<std::uint8_t>(varied ? rgb.pixels[at] | 0x80 : 255);
        rgba.pixels.insert(rgba.pixels.end(),
                           {rgb.pixels[at], rgb.pixels[at + 1], rgb.pixels[at + 2], opacity});
    }
    return rgba;
}

PixelBuffer gradient(int side) {
    PixelBuffer picture{side, side, 3, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.pixels.insert(picture.pixels.end(),
                                  {static_cast<std::uint8_t>(x * 255 / side),
                                   static_cast<std::uint8_t>(y * 255 / side),
                                   static_cast<std::uint8_t>((x + y) * 127 / side)});
        }
    }
    return picture;
}

// Sixteen greys at random: a palette of few colours packs two pixels into one, which narrows the
// picture every later part of the stream is coded at.
PixelBuffer sixteenGreys(int side) {
    PixelBuffer picture = noisePixels(side, side, 3);
    for (std::size_t at = 0; at < picture.pixels.size(); at += 3) {
        const auto grey = static_cast<std::uint8_t>(picture.pixels[at] & 0xF0u);
        picture.pixels[at] = picture.pixels[at + 1] = picture.pixels[at + 2] = grey;
    }
    return picture;
}

TEST(LosslessWebpHeader, CountsTheGroupsTheMapNamesAndThoseItsRowsUse) {
    const QColor green(30, 140, 60);
    const struct {
        const char* what;
        std::string bytes;
        int side;
        std::uint32_t groups;
        std::uint64_t row_uses;
    } cases[] = {
        {"65,536 groups", webpOfManyCodeGroups(1024), 1024, 1u << 16, 1u << 16},
        // Each of the 25 rows of 25 squares uses 25 groups.
        {"300 groups", webpOfManyCodeGroups(100, 300), 100, 300, 625},
        // A map of 3 x 3 names only its nine pixels' groups.
        {"a map of 9 pixels", webpOfManyCodeGroups(9, 1000), 9, 9, 9},
        {"rows of 7 of 300 groups", webpOfManyCodeGroups(100, 300, 0, false, 7), 100, 175, 175},
        {"the opacity's 300 groups", lossyWebpOfManyOpacityCodeGroups(100, 300), 100, 300, 625},
        {"an encoder's flat picture", makeWebp(40, 40, green, true), 40, 1, 1},
        {"a lossy picture", makeWebp(40, 40, green, false), 40, 0, 0},
    };
    for (const auto& webp : cases) {
        const CodeGroups groups = losslessCodeGroups(webp.bytes, webp.side, webp.side);
        EXPECT_EQ(groups.named, webp.groups) << webp.what;
        EXPECT_EQ(groups.row_uses, webp.row_uses) << webp.what;
    }
    // The same stream without its container, as libwebp also reads it.
    const std::string many = webpOfManyCodeGroups(100, 300);
    EXPECT_EQ(losslessCodeGroups(many.substr(20), 100, 100).named, 300u);
}

// Photos, flat colours, gradients, palettes and opacity of every size up to the pixel bound, as
// libwebp's encoder writes them, stay far below the bound and are shown as before.
TEST(LosslessWebpHeader, EncodersPicturesStayFarBelowTheBound) {
    const QColor green(30, 140, 60);
    const struct {
        const char* what;
        std::string bytes;
        int side;
    } cases[] = {
        {"photo-like 512", encodeLossless(withOpacity(photoLikePixels(512, 512), false)), 512},
        {"photo-like 512 with opacity",
         encodeLossless(withOpacity(photoLikePixels(512, 512), true)), 512},
        {"gradient 300", encodeLossless(withOpacity(gradient(300), false)), 300},
        {"sixteen greys 257", encodeLossless(withOpacity(sixteenGreys(257), false)), 257},
        {"one pixel", encodeLossless(flatPixels(1, 1, green, 254)), 1},
        {"noise 1448, fastest", encodeWebp(noisePixels(1448, 1448, 3), true), 1448},
        {"photo-like 1448, fastest", encodeWebp(photoLikePixels(1448, 1448), true), 1448},
        {"lossy with flat opacity", makeWebp(64, 64, green, false, 100), 64},
        {"lossy photo-like with opacity",
         encodeWebp(withOpacity(photoLikePixels(256, 256), true), false), 256},
    };
    for (const auto& webp : cases) {
        const CodeGroups groups = losslessCodeGroups(webp.bytes, webp.side, webp.side);
        EXPECT_GE(groups.named, 1u) << webp.what;
        EXPECT_LE(groups.named * 8, most_webp_code_groups) << webp.what;
        EXPECT_NO_THROW(renderPanelJpeg(webp.bytes, 300)) << webp.what;
    }
}

TEST(LosslessWebpHeader, StreamsThatBreakTheRulesAreRefused) {
    // The signature and a 16 x 16 picture's size, then what follows.
    const std::string header = encodeLossless(flatPixels(16, 16, Qt::darkGreen, 254)).substr(20, 5);
    std::string other_version = header;
    other_version[4] = static_cast<char>(other_version[4] | 0x20);
    const struct {
        const char* what;
        std::string stream;
    } cases[] = {
        // Bits 1, 01, 1, 01: green subtracted twice.
        {"a transform twice", header + "\x2D"},
        {"a version other than 0", other_version + std::string(8, '\0')},
        {"the header alone", header},
        {"the map cut short", webpOfManyCodeGroups(64, 200).substr(0, 60)},
    };
    for (const auto& webp : cases) {
        EXPECT_THROW(losslessCodeGroups(webp.stream, 16, 16), PictureError) << webp.what;
    }
}

// Every prefix of a few streams, and each with every bit of its header turned over in turn, is
// read or refused with PictureError, without reading past its end (which the sanitizer builds
// and the fuzzer watch for).
TEST(LosslessWebpHeader, CutOrDamagedStreamsAreReadOrRefused) {
    const std::string streams[] = {
        webpOfManyCodeGroups(64, 200),
        lossyWebpOfManyOpacityCodeGroups(64, 200),
        encodeLossless(withOpacity(sixteenGreys(64), true)),
        encodeLossless(withOpacity(photoLikePixels(64, 64), false)),
    };
    const auto read_or_refused = [](const std::string& bytes) {
        try {
            losslessCodeGroups(bytes, 64, 64);
        } catch (const PictureError&) {
        }
    };
    for (const std::string& stream : streams) {
        for (std::size_t size = 0; size < stream.size(); size += 1 + size / 64) {
            read_or_refused(stream.substr(0, size));
        }
        for (std::size_t bit = 0; bit < std::min<std::size_t>(stream.size(), 400) * 8; ++bit) {
            std::string damaged = stream;
            damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
            read_or_refused(damaged);
        }
    }
}

}  // namespace

}  // namespace picture
