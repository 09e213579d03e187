#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>

#include "LanczosUpscale.h"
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
    for (const std::string& bytes :
         {std::string(), std::string("GIF89a"), makeJpeg(64, 64, Qt::red).substr(0, 40)}) {
        EXPECT_THROW(rendered(bytes), PictureError);
    }
}

TEST(LanczosUpscale, KeepsFlatColourAndRingsAtAnEdge) {
    PixelBuffer step{4, 1, 1, {0, 0, 200, 200}};
    const PixelBuffer out = lanczosUpscale(step, 16, 3);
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
