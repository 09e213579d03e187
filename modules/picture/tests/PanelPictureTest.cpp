/*
 * Feeds pictures of many formats, sizes and states of damage to renderPanelJpeg and checks the
 * panel that comes back by its size and a few sampled pixels. Many of the pictures are one flat
 * colour, so a pixel or two can stand for the whole panel, with a tolerance for what lossy coding
 * shifts. Where the number of bands matters, the panel is read with decodeJpeg instead of Qt. The
 * scale a large JPEG is decoded at is checked twice: as a number, then by comparing panels made
 * from a reduced and from a whole decode. The noisy and detailed scenes come from generators with
 * fixed seeds, so each run sees the same bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include <QBuffer>
#include <QImage>

#include "AmpleBudget.h"
#include "ColourNear.h"
#include "HostilePictures.h"
#include "PictureMakers.h"
#include "jpeg/JpegCodec.h"
#include "picture/LanczosResize.h"
#include "picture/PanelPicture.h"
#include "picture/PictureBounds.h"

using picturemakers::encodeJpegWith;
using picturemakers::flatPixels;
using picturemakers::gifOfLzwBomb;
using picturemakers::JpegOptions;
using picturemakers::makeBmp;
using picturemakers::makeCmykJpeg;
using picturemakers::makeGif;
using picturemakers::makeGreyJpeg;
using picturemakers::makeJpeg;
using picturemakers::makePng;
using picturemakers::makePng16;
using picturemakers::makeRotatedJpeg;
using picturemakers::makeWebp;
using picturemakers::pngWithTextBombs;

namespace picture {

namespace {

// A PictureError from renderPanelJpeg passes straight through to the caller, which the test of
// bytes that are no picture relies on. If Qt can't read the panel, the result is a null image
// instead, so callers check the size or isNull() before they trust a pixel.
QImage rendered(const std::string& picture) {
    const std::string jpeg = renderPanelJpeg(picture, 300);
    return QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                            static_cast<int>(jpeg.size()), "JPEG");
}

// A palette of one fully transparent colour: a PNG with a palette and its transparency chunk.
std::string transparentIndexedPng(int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0)});
    // For an indexed image the fill value is an index into the colour table, so each pixel points
    // at the single clear entry.
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A comment, then a graphic control extension making the first colour, the picture's, transparent.
std::string transparentGif(int width, int height) {
    std::string gif = makeGif(width, height, Qt::black);
    // The lengths are given because both blocks hold zero bytes, at which a plain C string would
    // end: 3 bytes of introducer, label and size, 5 of text and a terminator make 9.
    const std::string comment("\x21\xFE\x05hello\x00", 9);
    const std::string transparency("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    // A comma, 0x2C, starts a GIF's image descriptor, and a graphic control extension applies to
    // the image after it, so both blocks go just before the comma. The search takes the first such
    // byte, so no size or colour ahead of the descriptor may contain 0x2C.
    return gif.insert(gif.find(','), comment + transparency);
}

// One input and the colour its panel should show, at the centre and also in the top-left corner,
// since each picture is uniform.
struct PictureCase {
    const char* what;
    std::string bytes;
    QColor centre;
};

TEST(PanelPicture, EveryWebFormatAtAnySizeOrAspectFillsExactlyThePanel) {
    const QColor teal(20, 160, 150);
    JpegOptions progressive;
    progressive.progressive = true;
    // Clear pixels are expected to be mixed with white when no backdrop is given: black at opacity
    // 128 leaves 255 * 127 / 255 = 127 in each band.
    const PictureCase cases[] = {
        {"tiny jpeg", makeJpeg(7, 13, teal), teal},
        {"12-megapixel jpeg", makeJpeg(4000, 3000, teal), teal},
        {"12-megapixel progressive jpeg", encodeJpegWith(flatPixels(4000, 3000, teal), progressive),
         teal},
        {"wide and short", makeJpeg(1500, 120, teal), teal},
        {"exact size", makeJpeg(300, 300, teal), teal},
        {"png", makePng(1200, 900, teal), teal},
        {"png as large as the bound allows", makePng(2048, 2048, teal), teal},
        {"png with alpha flattens onto white", makePng(400, 400, Qt::black, 0), Qt::white},
        {"png half transparent", makePng(301, 7, Qt::black, 128), QColor(127, 127, 127)},
        {"16-bit png", makePng16(640, 480, teal), teal},
        {"png of a palette with transparency", transparentIndexedPng(50, 40), Qt::white},
        {"png after 300 compressed texts", pngWithTextBombs(300), Qt::darkGreen},
        {"grey jpeg", makeGreyJpeg(900, 700, 90), QColor(90, 90, 90)},
        {"grey jpeg shrunk by 8 while decoding", makeGreyJpeg(4800, 4800, 90), QColor(90, 90, 90)},
        {"large grey and small", makeGreyJpeg(3000, 40, 200), QColor(200, 200, 200)},
        {"gif", makeGif(333, 251, teal), teal},
        {"gif with a transparent colour flattens onto white", transparentGif(333, 251), Qt::white},
        {"gif whose frame data runs on past its pixels", gifOfLzwBomb(64, 100'000), Qt::darkGreen},
        {"bmp", makeBmp(333, 251, teal), teal},
        {"lossy webp", makeWebp(640, 480, teal, false), teal},
        {"lossy webp scaled while decoding", makeWebp(4032, 3024, teal, false), teal},
        {"lossless webp", makeWebp(333, 251, teal, true), teal},
        {"webp with alpha flattens onto white", makeWebp(200, 100, Qt::black, true, 0), Qt::white},
    };
    for (const PictureCase& picture : cases) {
        const QImage image = rendered(picture.bytes);
        // Stops the test here, because the size and pixel checks below mean nothing on a null
        // image.
        ASSERT_FALSE(image.isNull()) << picture.what;
        EXPECT_EQ(image.size(), QSize(300, 300)) << picture.what;
        EXPECT_TRUE(near(image.pixelColor(150, 150), picture.centre))
            << picture.what << ": " << image.pixelColor(150, 150).name().toStdString();
        // The corner would give away a panel that was padded or left partly unpainted around a
        // correct centre.
        EXPECT_TRUE(near(image.pixelColor(0, 0), picture.centre)) << picture.what;
    }
}

// A screen at 125 % to 200 % gets the panel at its own pixels: the same pipeline at another side.
TEST(PanelPicture, PanelsForDenserScreensAreMadeAtTheirSide) {
    const QColor teal(20, 160, 150);
    const std::string pictures[] = {makeJpeg(4000, 3000, teal), makeJpeg(7, 13, teal),
                                    makePng(1200, 900, teal), makeWebp(4032, 3024, teal, false)};
    // 300 pixels at 125 %, 150 % and 200 %.
    for (const int side : {375, 450, 600}) {
        for (const std::string& picture : pictures) {
            const std::string jpeg = renderPanelJpeg(picture, side);
            const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                                                  static_cast<int>(jpeg.size()), "JPEG");
            ASSERT_EQ(image.size(), QSize(side, side)) << picture.size() << " bytes";
            // The middle of the last column, (374, 187) for a side of 375, shows that the picture
            // reaches the far edge at this side too.
            EXPECT_TRUE(near(image.pixelColor(side - 1, side / 2), teal)) << side;
        }
    }
}

// The half-clear case is white at opacity 128 over the dark backdrop: red is (255 * 128 + 30 *
// 127) / 255, about 143, and blue, with 40 in place of 30, about 148. The opaque case must come
// out untouched by the backdrop.
TEST(PanelPicture, TransparencyShowsTheBackdropGiven) {
    const Backdrop dark{30, 32, 40};
    const struct {
        const char* what;
        std::string bytes;
        QColor centre;
    } cases[] = {
        {"clear png", makePng(400, 400, Qt::black, 0), QColor(30, 32, 40)},
        {"half-clear png", makePng(301, 7, Qt::white, 128), QColor(143, 143, 147)},
        {"clear webp", makeWebp(200, 100, Qt::black, true, 0), QColor(30, 32, 40)},
        {"opaque png", makePng(64, 64, Qt::red), Qt::red},
    };
    for (const auto& picture : cases) {
        const std::string jpeg = renderPanelJpeg(picture.bytes, 300, dark);
        const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                                              static_cast<int>(jpeg.size()), "JPEG");
        EXPECT_TRUE(near(image.pixelColor(150, 150), picture.centre, 8))
            << picture.what << ": " << image.pixelColor(150, 150).name().toStdString();
    }
}

// Red on the left, blue on the right, under noise that no encoder can make small.
PixelBuffer noisyHalves(int width, int height) {
    PixelBuffer picture{width, height, 3, {}};
    picture.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint32_t state = 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &picture.pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            const bool left = x < width / 2;
            // The noise added below runs from -16 to 15, so a base of 30 gives 14 to 45 and one of
            // 200 gives 184 to 215. Both stay within a byte, so nothing needs clamping; a base
            // below 16 or above 240 would wrap.
            const int base[3] = {left ? 200 : 30, 30, left ? 30 : 200};
            for (int band = 0; band < 3; ++band) {
                // A linear congruential step that wraps at 32 bits. The noise is taken from the
                // top five bits, as the low bits of such a generator repeat after short periods.
                state = state * 1664525u + 1013904223u;
                pixel[band] =
                    static_cast<std::uint8_t>(base[band] + static_cast<int>(state >> 27) - 16);
            }
        }
    }
    return picture;
}

TEST(PanelPicture, ProgressiveJpegPastTheScanBoundShowsWhatItsFirstScansHold) {
    JpegOptions progressive;
    progressive.progressive = true;
    progressive.quality = 98;
    const std::string jpeg = encodeJpegWith(noisyHalves(1600, 1200), progressive);
    // Without this, a smaller encoding would stay within the bound and the test would pass without
    // ever reaching the case it is for.
    ASSERT_GT(jpeg.size(), most_scan_bytes_read);
    const QImage image = rendered(jpeg);
    ASSERT_EQ(image.size(), QSize(300, 300));
    // Each sample lies 90 pixels from the panel's middle column, well away from the seam between
    // the halves. The wide tolerance of 24 leaves room for the noise and for detail held in scans
    // that were not read.
    EXPECT_TRUE(near(image.pixelColor(60, 150), QColor(200, 30, 30), 24))
        << image.pixelColor(60, 150).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(240, 150), QColor(30, 30, 200), 24))
        << image.pixelColor(240, 150).name().toStdString();
}

// The panel is expected to show the pixels as stored, so a change that began to honour the tag
// would fail here.
TEST(PanelPicture, OrientationTagIsNotApplied) {
    const QImage image = rendered(makeRotatedJpeg(Qt::red, Qt::blue));
    ASSERT_EQ(image.size(), QSize(300, 300));
    // Unrotated, red stays on the left and blue on the right.
    EXPECT_TRUE(near(image.pixelColor(20, 150), Qt::red, 40));
    EXPECT_TRUE(near(image.pixelColor(280, 150), Qt::blue, 40));
}

TEST(PanelPicture, BytesThatAreNoPictureFail) {
    const std::string jpeg = makeJpeg(64, 64, Qt::red);
    for (const std::string& bytes : {
             std::string(),
             std::string("GIF89a"),
             jpeg.substr(0, 40),
             std::string("\xFF\xD8\xFF") + std::string(500, '\x5A'),
             std::string("\xFF\xD8\xFF\xE0\x00\x10garbage after the start marker"),
             jpeg.substr(0, 2) + std::string(200, '\xFF'),
             std::string("BM") + std::string(100, '\0'),
             std::string("RIFF\0\0\0\0WEBPVP8 ", 16),
         }) {
        // Loading the panel with Qt reports failure by a null image, not by throwing, so the
        // PictureError has to come from renderPanelJpeg.
        EXPECT_THROW(rendered(bytes), PictureError);
    }
}

TEST(PanelPicture, JpegCutShortKeepsWhatCameBeforeTheCut) {
    const QColor teal(20, 160, 150);
    for (const std::string& whole : {makeJpeg(600, 450, teal), makeJpeg(2400, 1800, teal)}) {
        for (const double kept : {0.5, 0.8, 0.98}) {
            const auto cut = static_cast<std::size_t>(static_cast<double>(whole.size()) * kept);
            const QImage image = rendered(whole.substr(0, cut));
            ASSERT_EQ(image.size(), QSize(300, 300)) << whole.size() << " cut to " << cut;
            // JPEG data starts at the top-left block, so this corner comes before even the
            // earliest cut. What fills the area after the cut is left unchecked.
            EXPECT_TRUE(near(image.pixelColor(0, 0), teal)) << whole.size() << " cut to " << cut;
        }
    }
}

// A panel keeps the picture's kind of colour: a grey one stays one band, a CMYK one four.
TEST(PanelPicture, GreyStaysGreyAndCmykStaysCmyk) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<int> centre;
    } cases[] = {
        {"grey jpeg", makeGreyJpeg(2400, 2400, 90), {90}},
        {"rgb jpeg", makeJpeg(600, 450, QColor(20, 160, 150)), {20, 160, 150}},
        {"cmyk jpeg", makeCmykJpeg(900, 700, {10, 200, 60, 30}), {10, 200, 60, 30}},
    };
    for (const auto& picture : cases) {
        // Read with decodeJpeg so that the bands are compared as the panel stores them, without a
        // conversion to RGB.
        const PixelBuffer panel =
            decodeJpeg(renderPanelJpeg(picture.bytes, 300), 300, ampleBudget());
        EXPECT_EQ(panel.width, 300) << picture.what;
        EXPECT_EQ(panel.height, 300) << picture.what;
        // The offset and the loop below depend on the band count, so a wrong count ends the test
        // before any sample is read.
        ASSERT_EQ(panel.bands, static_cast<int>(picture.centre.size())) << picture.what;
        // Index of the first band of pixel (150, 150): 45150 pixels come before it, so 135450 for
        // three bands and 180600 for four.
        const std::size_t centre = (150u * 300u + 150u) * panel.bands;
        for (std::size_t band = 0; band < picture.centre.size(); ++band) {
            EXPECT_NEAR(panel.pixels[centre + band], picture.centre[band], 8)
                << picture.what << " band " << band;
        }
    }
}

// The shorter side decides. For 2400 x 1800 and a side of 600 it must keep at least 1200 pixels:
// five eighths leave 1125, six leave 1350, so six is chosen. A picture too small at any scale is
// decoded whole, at eight.
TEST(PanelPicture, JpegDecodesAtTheFewestEighthsThatLeaveTheLanczosStepTwiceTheSide) {
    struct Case {
        std::uint64_t width;
        std::uint64_t height;
        int side;
        int eighths;
    };
    const Case cases[] = {
        {100, 100, 300, 8},
        {1200, 1200, 300, 4},
        // Eighths that are no power of two serve where halving would leave too little.
        {1199, 1199, 300, 5},
        {2400, 1800, 600, 6},
        {4096, 3200, 600, 3},
        {4032, 3024, 600, 4},
        {4000, 3000, 300, 2},
        {8192, 8192, 600, 2},
        // Kept that large, a long narrow picture would hold tens of megapixels.
        {60000, 1199, 300, 1},
        {60000, 1000, 300, 2},
    };
    for (const Case& c : cases) {
        // The last argument caps the pixels decoded, here 4,194,304, and wins over the rule of
        // twice the side. For 60000 x 1199, two eighths would be about 4.5 million pixels, so one
        // is left; for 60000 x 1000 they make 15000 x 250, 3.75 million, and fit.
        EXPECT_EQ(jpegScaleEighths(c.width, c.height, c.side, 4u << 20), c.eighths)
            << c.width << " x " << c.height << " for " << c.side;
    }
}

// Blocks of three greys, hard edges, thin lines and grain: the detail that a coarse scale blurs
// or folds into patterns.
PixelBuffer detailedScene(int width, int height) {
    // The left half holds the blocks, the upper right a chequerboard, and the lower right dark
    // lines over grain. Levels run from 10 to 230, which keeps the two derived bands within a
    // byte: 230 gives 214 and 25.
    PixelBuffer scene{width, height, 3, {}};
    scene.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint32_t grain = 1;
    std::uint8_t* sample = scene.pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, sample += 3) {
            // Advanced for each pixel, even where the level is then replaced, so the grain at a
            // position doesn't depend on the shapes around it.
            grain = grain * 1103515245u + 12345u;
            int level = 180 + static_cast<int>(grain >> 16) % 40;
            if (x < width / 2) {
                level = (x / 11 + y / 7) % 3 * 100 + 20;
            } else if (y < height / 2) {
                level = (x / 37 + y / 53) % 2 != 0 ? 230 : 20;
            } else if (x % 9 == 0 || y % 11 == 0) {
                level = 10;
            }
            sample[0] = static_cast<std::uint8_t>(level);
            sample[1] = static_cast<std::uint8_t>(level * 4 / 5 + 30);
            sample[2] = static_cast<std::uint8_t>(255 - level);
        }
    }
    return scene;
}

// Ratio of the largest possible error to the mean squared one, in decibels; higher means closer.
// Samples that all differ by 6 give about 32.6, and equal pictures give infinity. Both buffers
// must have the same number of samples, since only the first one's is used as the limit.
double peakSignalToNoise(const PixelBuffer& a, const PixelBuffer& b) {
    double squares = 0;
    for (std::size_t at = 0; at < a.pixels.size(); ++at) {
        const double difference = static_cast<int>(a.pixels[at]) - static_cast<int>(b.pixels[at]);
        squares += difference * difference;
    }
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.pixels.size()) / squares);
}

TEST(PanelPicture, JpegDecodedAtFewerEighthsMakesThePanelTheWholePictureMakes) {
    // Every scale the rule picks here comes within 32.5 dB of the panel made from the whole
    // picture; a quarter, too few eighths for these, gives 26 to 30.
    struct Case {
        int width;
        int height;
        int side;
    };
    for (const Case& c : {Case{1200, 1200, 300}, Case{1600, 1200, 300}, Case{2400, 1800, 600}}) {
        const std::string jpeg = encodeJpegWith(detailedScene(c.width, c.height));
        // Only the side passed to the decoder varies; the resize always ends at c.side. Any
        // difference between two panels therefore comes from the decoding scale.
        const auto panel = [&](int decoded_for) {
            const PixelBuffer decoded = decodeJpeg(jpeg, decoded_for, ampleBudget());
            return lanczosResize(decoded.pixels.data(), decoded.width, decoded.height, 3, c.side,
                                 c.side);
        };
        // Decoded for a side no scale can serve, the picture is decoded whole.
        EXPECT_GE(peakSignalToNoise(panel(c.side), panel(1 << 20)), 32.5)
            << c.width << " x " << c.height << " at " << c.side;
    }
}

}  // namespace

}  // namespace picture
