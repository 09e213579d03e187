#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "HostilePictures.h"
#include "PictureMakers.h"
#include "TempDir.h"
#include "jpeg/JpegCodec.h"
#include "picture/FittedPicture.h"
#include "picture/PictureBounds.h"

using picturemakers::encodeJpegWith;
using picturemakers::flatPixels;
using picturemakers::gifDeclaring;
using picturemakers::jpegDeclaring;
using picturemakers::makeBmp;
using picturemakers::makeCmykJpeg;
using picturemakers::makeGif;
using picturemakers::makeGreyJpeg;
using picturemakers::makeJpeg;
using picturemakers::makePng;
using picturemakers::makeWebp;
using picturemakers::pngDeclaring;
using picturemakers::webpDeclaring;

namespace fs = std::filesystem;

namespace picture {

void PrintTo(const PictureSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

namespace {

PictureSize sizeOf(const PixelBuffer& picture) {
    return {picture.width, picture.height};
}

std::string describe(PictureSize size) {
    return ::testing::PrintToString(size);
}

class FittedPicture : public ::testing::Test {
protected:
    PixelBuffer render(const std::string& bytes, PictureSize room, Backdrop backdrop = {}) {
        const fs::path file = dir.path() / "show.jpg";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return renderFittedOfFile(file, room, backdrop);
    }

    TempDir dir;
};

TEST(FittedSize, KeepsTheAspectRatioWithinTheRoomAndThePicture) {
    const struct {
        std::uint64_t width;
        std::uint64_t height;
        PictureSize room;
        PictureSize fitted;
    } cases[] = {
        // Wider than the room: the width limits.
        {4000, 3000, {1900, 1000}, {1333, 1000}},
        {4000, 1000, {1900, 1000}, {1900, 475}},
        {3000, 4000, {1900, 1000}, {750, 1000}},
        // Smaller than the room: never enlarged.
        {600, 450, {1900, 1000}, {600, 450}},
        {1900, 1000, {1900, 1000}, {1900, 1000}},
        // Long and narrow: a side never shrinks below one pixel.
        {60000, 2, {1000, 1000}, {1000, 1}},
        // A room larger than any screen keeps to the pixel bound.
        {8192, 8192, {20000, 20000}, {4096, 4096}},
    };
    for (const auto& fit : cases) {
        EXPECT_EQ(fittedSize(fit.width, fit.height, fit.room), fit.fitted)
            << fit.width << " x " << fit.height << " in " << describe(fit.room);
    }
}

// The size follows the picture's own, and its colours come through each decoder as RGB.
TEST_F(FittedPicture, EachFormatIsFittedToTheRoomInItsOwnColours) {
    const QColor teal(20, 160, 150);
    const struct {
        const char* what;
        std::string bytes;
        PictureSize fitted;
        QColor shown;
    } pictures[] = {
        {"JPEG", makeJpeg(1600, 1200, teal), {800, 600}, teal},
        // Past the first piece read, and decoded at eighths that still reach the result.
        {"large JPEG", encodeJpegWith(flatPixels(3000, 1000, teal)), {1000, 333}, teal},
        {"small JPEG", makeJpeg(120, 90, teal), {120, 90}, teal},
        {"grey JPEG", makeGreyJpeg(900, 1800, 100), {300, 600}, QColor(100, 100, 100)},
        {"CMYK JPEG", makeCmykJpeg(400, 400, {0, 255, 255, 0}), {400, 400}, Qt::red},
        {"PNG", makePng(1000, 500, teal), {1000, 500}, teal},
        {"half transparent PNG",
         makePng(1200, 600, Qt::black, 128),
         {1000, 500},
         QColor(127, 127, 127)},
        {"GIF", makeGif(1500, 300, teal), {1000, 200}, teal},
        {"BMP", makeBmp(640, 480, teal), {640, 480}, teal},
        {"lossy WebP", makeWebp(2000, 1000, teal, false), {1000, 500}, teal},
        {"lossless WebP", makeWebp(700, 1400, teal, true), {300, 600}, teal},
    };
    for (const auto& picture : pictures) {
        const PixelBuffer fitted = render(picture.bytes, {1000, 600});
        ASSERT_EQ(sizeOf(fitted), picture.fitted) << picture.what;
        ASSERT_EQ(fitted.bands, 3) << picture.what;
        const std::uint8_t* centre =
            &fitted.pixels[(static_cast<std::size_t>(fitted.height / 2) * fitted.width +
                            fitted.width / 2) *
                           3];
        const QColor shown(centre[0], centre[1], centre[2]);
        const auto near = [](int a, int b) { return std::abs(a - b) <= 6; };
        EXPECT_TRUE(near(shown.red(), picture.shown.red()) &&
                    near(shown.green(), picture.shown.green()) &&
                    near(shown.blue(), picture.shown.blue()))
            << picture.what << ": " << shown.name().toStdString();
    }
}

TEST_F(FittedPicture, TransparencyLiesOnTheBackdrop) {
    const PixelBuffer fitted = render(makePng(200, 100, Qt::black, 0), {1000, 1000}, {30, 40, 50});
    EXPECT_EQ(fitted.pixels[0], 30);
    EXPECT_EQ(fitted.pixels[1], 40);
    EXPECT_EQ(fitted.pixels[2], 50);
}

// The bounds are those of the panel's picture, however large the room.
TEST_F(FittedPicture, WhatThePanelRefusesIsRefusedAtAnySize) {
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"no picture", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
        {"PNG past the pixel bound", pngDeclaring(4096, 4096)},
        {"GIF past the pixel bound", gifDeclaring(2000, 2000)},
        {"lossless WebP past the pixel bound", webpDeclaring(2048, 2048, true)},
        {"lossy WebP past the pixel bound", webpDeclaring(8192, 8192, false)},
        {"JPEG past the pixel bound", jpegDeclaring(16384, 8192, false)},
        {"progressive JPEG past the coefficient bound", jpegDeclaring(6000, 6000, true)},
        {"JPEG cut in its header", makeJpeg(800, 600, Qt::red).substr(0, 100)},
    };
    for (const auto& picture : refused) {
        EXPECT_THROW(render(picture.bytes, {4000, 4000}), PictureError) << picture.what;
    }
    EXPECT_THROW(renderFittedOfFile(dir.path() / "missing", {1000, 1000}), PictureError);
}

TEST(JpegFittedEighths, LeavesTheLanczosStepRoomWithoutEverEnlarging) {
    const struct {
        std::uint64_t width;
        std::uint64_t height;
        PictureSize fitted;
        int eighths;
    } cases[] = {
        // Twice the result at half the size.
        {4000, 3000, {1000, 750}, 4},
        // Twice the result would decode more than the bound: as many as the bound allows.
        {4000, 3000, {1333, 1000}, 4},
        // Less than twice the result is left at any scale: decoded whole.
        {1600, 1200, {1000, 750}, 8},
        // The bound would leave less than the result: as few as reach it.
        {8000, 6000, {3000, 2250}, 3},
    };
    for (const auto& jpeg : cases) {
        EXPECT_EQ(jpegFittedEighths(jpeg.width, jpeg.height, jpeg.fitted), jpeg.eighths)
            << jpeg.width << " x " << jpeg.height << " to " << describe(jpeg.fitted);
    }
}

}  // namespace

}  // namespace picture
