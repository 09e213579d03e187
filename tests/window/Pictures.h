#pragma once

#include <array>
#include <string>

#include <QColor>

// Encoded pictures of one flat colour, made at run time so nothing large is committed.
std::string makeJpeg(int width, int height, QColor colour);
std::string makePng(int width, int height, QColor colour, int alpha = 255);
std::string makeGreyJpeg(int width, int height, int level);
// CMYK pictures of one flat set of inks, each 0 to 255, as print shops send them.
std::string makeCmykJpeg(int width, int height, std::array<int, 4> inks);
std::string makeCmykTiff(int width, int height, std::array<int, 4> inks);
// Sixteen bits per sample, as some cameras and editors write PNGs.
std::string makePng16(int width, int height, QColor colour);
// A JPEG whose left half is `left` and right half `right`, tagged as needing a quarter turn.
std::string makeRotatedJpeg(QColor left, QColor right);
