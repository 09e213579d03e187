#pragma once

#include <array>
#include <string>
#include <string_view>

#include <QColor>

#include "picture/PixelBuffer.h"

namespace picturemakers {

// Encoded pictures made at run time, so nothing large is committed.

struct JpegOptions {
    int quality = 90;
    bool progressive = false;
    // 4:4:4 rather than the usual 4:2:0, which keeps twice the coefficients.
    bool full_chroma = false;
    // Arithmetic coding in place of Huffman coding: allowed, and about ten times as slow to decode.
    bool arithmetic = false;
    // Written as an APP1 segment when not empty, as cameras write their EXIF data.
    std::string app1;
};

// Grey, RGB or CMYK samples (one, three or four bands), RGBA for PNG and WebP.
std::string encodeJpegWith(const picture::PixelBuffer& picture, const JpegOptions& options = {});
std::string encodePng(const picture::PixelBuffer& picture);
std::string encodeWebp(const picture::PixelBuffer& picture, bool lossless, float quality = 90);
// Pictures of at most 256 colours.
std::string encodeGif(const picture::PixelBuffer& picture);
std::string encodeBmp(const picture::PixelBuffer& picture);

// Pictures of one flat colour.
std::string makeJpeg(int width, int height, QColor colour);
std::string makePng(int width, int height, QColor colour, int alpha = 255);
std::string makeGreyJpeg(int width, int height, int level);
// CMYK pictures of one flat set of inks, each 0 to 255, as print shops send them.
std::string makeCmykJpeg(int width, int height, std::array<int, 4> inks);
// Sixteen bits per sample, as some cameras and editors write PNGs.
std::string makePng16(int width, int height, QColor colour);
std::string makeGif(int width, int height, QColor colour);
std::string makeBmp(int width, int height, QColor colour);
std::string makeWebp(int width, int height, QColor colour, bool lossless, int alpha = 255);
// A JPEG whose left half is `left` and right half `right`, tagged as needing a quarter turn.
std::string makeRotatedJpeg(QColor left, QColor right);

}  // namespace picturemakers
