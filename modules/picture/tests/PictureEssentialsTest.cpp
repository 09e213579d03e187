/*
 * Checks the functions that cut a PNG, GIF or BMP down to the bytes its panel needs. Where the
 * result should not depend on extra data, a padded picture and its plain twin are both reduced and
 * must come out equal. The other cases pin the size that is left, or the PictureError thrown when
 * a stream is malformed or holds far more data than its pixels take.
 */
#include <gtest/gtest.h>

#include <QColor>

#include "HostilePictures.h"
#include "PictureMakers.h"
#include "bmp/BmpEssentials.h"
#include "gif/GifEssentials.h"
#include "picture/PanelPicture.h"
#include "png/PngEssentials.h"

using picturemakers::bmpOfRunFlood;
using picturemakers::gifOfLzwBomb;
using picturemakers::makeBmp;
using picturemakers::makeGif;
using picturemakers::makePng;
using picturemakers::pngChunk;
using picturemakers::pngOfImageData;
using picturemakers::pngWithTextBombs;

namespace picture {

namespace {

constexpr std::size_t png_signature = 8;
// Length, type, 13 bytes of fields and checksum: 4 + 4 + 13 + 4.
constexpr std::size_t png_header_chunk = 25;

// A PNG that Qt wrote with its image data cut into pieces of `piece` bytes, and a text after each
// when asked.
std::string pngOfPieces(const std::string& png, std::size_t piece, bool texts) {
    // A chunk's type follows its 4-byte length, so stepping back 4 finds where the chunk starts.
    const std::size_t data_at = png.find("IDAT") - 4;
    // Takes the PNG to have one IDAT chunk with IEND right after it; the 12 bytes are the chunk's
    // length, type and checksum. With IDAT starting at 33 and "IEND" found at 99, that is 99 - 4 -
    // 33 - 12 = 50 bytes of data.
    const std::size_t data_size = png.find("IEND") - 4 - data_at - 12;
    const std::string data = png.substr(data_at + 8, data_size);
    std::string out = png.substr(0, data_at);
    for (std::size_t at = 0; at < data.size(); at += piece) {
        out += pngChunk("IDAT", data.substr(at, piece));
        if (texts) {
            out += pngChunk("tEXt", std::string("Comment\0x", 9));
        }
    }
    return out + pngChunk("IEND", "");
}

TEST(PictureEssentials, PngKeepsWhatThePanelShowsAndRefusesWhatNoEncoderWrites) {
    const std::string png = makePng(64, 48, QColor(20, 160, 150));
    EXPECT_EQ(pngEssentials(pngOfPieces(png, 10, true)), pngEssentials(pngOfPieces(png, 10, false)))
        << "image data in many chunks between texts";
    EXPECT_EQ(pngEssentials(pngWithTextBombs(3)), pngEssentials(makePng(1, 1, Qt::darkGreen)));
    EXPECT_NO_THROW(renderPanelJpeg(pngOfPieces(png, 10, true), 300));

    const std::string text_first = png.substr(0, png_signature) +
                                   pngChunk("tEXt", std::string("Comment\0x", 9)) +
                                   png.substr(png_signature);
    const std::string no_data =
        png.substr(0, png_signature + png_header_chunk) + pngChunk("IEND", "");
    // A text ahead of the header chunk, no image data at all, and 131072 bytes of it for 16 x 16
    // pixels, about twice the 66369 allowed.
    for (const std::string& refused : {text_first, no_data, pngOfImageData(16, 128u << 10)}) {
        EXPECT_THROW(pngEssentials(refused), PictureError);
    }
    // What 16 x 16 pixels of three bytes take, and a sixteenth and 64 KiB more, is still allowed.
    EXPECT_NO_THROW(pngEssentials(pngOfImageData(16, 16 * 49 + 16 * 49 / 16 + (64u << 10) - 12)));
}

TEST(PictureEssentials, GifKeepsItsFirstFrameAndOnlyTheCodesItsPixelsTake) {
    const std::string gif = makeGif(32, 24, QColor(20, 160, 150));
    // From the image separator up to, but without, the trailer byte that ends the file.
    const std::string frame = gif.substr(gif.find(','), gif.size() - 1 - gif.find(','));
    const std::string loop("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // Split in two because "\x03abc" would be read as a single hexadecimal escape.
    const std::string comment(
        "\x21\xFE\x03"
        "abc\x00",
        7);
    std::string animated = gif;
    animated.insert(animated.find(','), loop + comment);
    // Goes in before the trailer, so the file stays well formed with three frames.
    animated.insert(animated.size() - 1, comment + frame + frame);
    EXPECT_EQ(gifEssentials(animated), gifEssentials(gif));

    // The bomb's 1 MB of codes complete its 256 pixels within its first few hundred bytes.
    EXPECT_LT(gifEssentials(gifOfLzwBomb(16, 1000000)).size(), 2000u);
    EXPECT_THROW(gifEssentials(gif.substr(0, gif.find(','))), PictureError);
}

TEST(PictureEssentials, RunLengthBmpEndsWhereItsPixelsCommandsCanEnd) {
    const std::string flood = bmpOfRunFlood(16, 1u << 20);
    // File header, information header and a palette of 256 four-byte colours.
    const std::size_t data_at = 14 + 40 + 1024;
    // A run takes two bytes, so 256 pixels need at most 512 even at one pixel a run. With 64 for
    // the rows and 64 more, 640 bytes of the 1 MB flood remain.
    EXPECT_EQ(bmpEssentials(flood).size(), data_at + 2 * 16 * 16 + 4 * 16 + 64);
    const std::string plain = makeBmp(64, 48, Qt::darkGreen);
    EXPECT_EQ(bmpEssentials(plain).size(), plain.size());
}

}  // namespace

}  // namespace picture
