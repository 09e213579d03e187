#include <gtest/gtest.h>

#include <algorithm>

// Before Qt, whose signals macro would break the headers of GLib it includes.
#include <vips/vips8>

#include <QImage>

#include "LanczosResize.h"
#include "PicturePipeline.h"
#include "Pictures.h"

namespace {

QImage rendered(const std::string& picture) {
    const std::string jpeg = renderPanelJpeg(picture, 300);
    return QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                            static_cast<int>(jpeg.size()), "JPEG");
}

bool near(QColor actual, QColor expected, int tolerance = 16) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

struct PictureCase {
    const char* what;
    std::string bytes;
    QColor centre;
};

TEST(PicturePipeline, AnySizeFormatOrAspectFillsExactlyThePanel) {
    const QColor teal(20, 160, 150);
    const PictureCase cases[] = {
        {"tiny jpeg", makeJpeg(7, 13, teal), teal},
        {"huge jpeg", makeJpeg(4000, 3000, teal), teal},
        {"wide and short", makeJpeg(1500, 120, teal), teal},
        {"exact size", makeJpeg(300, 300, teal), teal},
        {"png", makePng(1200, 900, teal), teal},
        {"png with alpha flattens onto white", makePng(400, 400, Qt::black, 0), Qt::white},
        {"grey jpeg", makeGreyJpeg(900, 700, 90), QColor(90, 90, 90)},
        {"grey jpeg shrunk by 8 while decoding", makeGreyJpeg(4800, 4800, 90), QColor(90, 90, 90)},
        {"16-bit png", makePng16(640, 480, teal), teal},
        {"large grey and small", makeGreyJpeg(3000, 40, 200), QColor(200, 200, 200)},
    };
    for (const PictureCase& picture : cases) {
        const QImage image = rendered(picture.bytes);
        ASSERT_FALSE(image.isNull()) << picture.what;
        EXPECT_EQ(image.size(), QSize(300, 300)) << picture.what;
        EXPECT_TRUE(near(image.pixelColor(150, 150), picture.centre)) << picture.what;
        EXPECT_TRUE(near(image.pixelColor(0, 0), picture.centre)) << picture.what;
    }
}

TEST(PicturePipeline, OrientationTagIsNotApplied) {
    const QImage image = rendered(makeRotatedJpeg(Qt::red, Qt::blue));
    ASSERT_EQ(image.size(), QSize(300, 300));
    // Unrotated, red stays on the left and blue on the right.
    EXPECT_TRUE(near(image.pixelColor(20, 150), Qt::red, 40));
    EXPECT_TRUE(near(image.pixelColor(280, 150), Qt::blue, 40));
}

TEST(PicturePipeline, BytesThatAreNoPictureFail) {
    const std::string jpeg = makeJpeg(64, 64, Qt::red);
    for (const std::string& bytes : {
             std::string(),
             std::string("GIF89a"),
             jpeg.substr(0, 40),
             std::string("\xFF\xD8\xFF") + std::string(500, '\x5A'),
             std::string("\xFF\xD8\xFF\xE0\x00\x10garbage after the start marker"),
             jpeg.substr(0, 2) + std::string(200, '\xFF'),
         }) {
        EXPECT_THROW(rendered(bytes), PictureError);
    }
}

TEST(PicturePipeline, JpegCutShortKeepsWhatCameBeforeTheCut) {
    const QColor teal(20, 160, 150);
    for (const std::string& whole : {makeJpeg(600, 450, teal), makeJpeg(2400, 1800, teal)}) {
        for (const double kept : {0.5, 0.8, 0.98}) {
            const auto cut = static_cast<std::size_t>(static_cast<double>(whole.size()) * kept);
            const QImage image = rendered(whole.substr(0, cut));
            ASSERT_EQ(image.size(), QSize(300, 300)) << whole.size() << " cut to " << cut;
            EXPECT_TRUE(near(image.pixelColor(0, 0), teal)) << whole.size() << " cut to " << cut;
        }
    }
}

struct SamplesCase {
    const char* what;
    std::string bytes;
    VipsInterpretation interpretation;
    std::vector<double> centre;
};

// A panel keeps the picture's kind of colour: a grey one stays one band, a CMYK one four.
TEST(PicturePipeline, GreyStaysGreyAndCmykStaysCmyk) {
    const SamplesCase cases[] = {
        {"grey jpeg", makeGreyJpeg(2400, 2400, 90), VIPS_INTERPRETATION_B_W, {90}},
        {"rgb jpeg",
         makeJpeg(600, 450, QColor(20, 160, 150)),
         VIPS_INTERPRETATION_sRGB,
         {20, 160, 150}},
        {"cmyk jpeg",
         makeCmykJpeg(900, 700, {10, 200, 60, 30}),
         VIPS_INTERPRETATION_CMYK,
         {10, 200, 60, 30}},
        {"cmyk tiff",
         makeCmykTiff(500, 400, {10, 200, 60, 30}),
         VIPS_INTERPRETATION_CMYK,
         {10, 200, 60, 30}},
    };
    for (const SamplesCase& picture : cases) {
        const std::string jpeg = renderPanelJpeg(picture.bytes, 300);
        const vips::VImage image = vips::VImage::new_from_buffer(jpeg.data(), jpeg.size(), "");
        EXPECT_EQ(image.width(), 300) << picture.what;
        EXPECT_EQ(image.height(), 300) << picture.what;
        ASSERT_EQ(image.bands(), static_cast<int>(picture.centre.size())) << picture.what;
        EXPECT_EQ(image.interpretation(), picture.interpretation) << picture.what;
        const std::vector<double> centre = image.getpoint(150, 150);
        for (std::size_t band = 0; band < centre.size(); ++band) {
            EXPECT_NEAR(centre[band], picture.centre[band], 8) << picture.what << " band " << band;
        }
    }
}

TEST(LanczosResize, KeepsFlatColourAndRingsAtAnEdge) {
    const std::uint8_t step[] = {0, 0, 200, 200};
    const PixelBuffer out = lanczosResize(step, 4, 1, 1, 16, 3);
    ASSERT_EQ(out.pixels.size(), 48u);
    EXPECT_LT(out.pixels[0], 20);
    EXPECT_GT(out.pixels[15], 180);
    // Three lobes overshoot beside a hard edge, where a linear filter never leaves the input's
    // range.
    EXPECT_GT(*std::max_element(out.pixels.begin(), out.pixels.begin() + 16), 200);
    for (int row = 1; row < 3; ++row) {
        EXPECT_TRUE(
            std::equal(out.pixels.begin(), out.pixels.begin() + 16, out.pixels.begin() + 16 * row));
    }
}

}  // namespace
