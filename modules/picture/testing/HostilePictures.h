#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/PixelBuffer.h"

namespace picturemakers {

// Small files that declare far more than they hold, files in formats no website serves photos in,
// and other shapes a hostile site could store as "show.jpg". Each is made at run time.
struct HostilePicture {
    std::string what;
    std::string bytes;
    // Refused before decoding; the rest, cut short, may show what they hold.
    bool refused = true;
};

// Valid headers declaring pictures of width × height in each format, with a scrap of data.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height, bool interlaced = false);
std::string gifDeclaring(int width, int height);
std::string bmpDeclaring(int width, int height);
std::string webpDeclaring(int width, int height, bool lossless);
std::string jpegDeclaring(int width, int height, bool progressive);

// Files within every declared bound that are costly to decode: arithmetic coding, many scans over
// the whole picture, compressed text bombs, more image data than the pixels take, an LZW stream
// that goes on long past its frame, and run-length commands that draw nothing.
// One PNG chunk: length, type, data and checksum.
std::string pngChunk(const std::string& type, const std::string& data);

// A progressive JPEG with one of its scans repeated: each repeat passes over the whole picture
// again. The first scan of a flat picture is small; its last, a refinement of every block, takes
// a few bytes however large the picture.
std::string jpegOfManyScans(const picture::PixelBuffer& picture, int scans,
                            bool repeat_last = false);
std::string pngWithTextBombs(int chunks);
// An interlaced PNG of RGB samples, whose rows an Adam7 reader visits in seven passes.
std::string encodeInterlacedPng(const picture::PixelBuffer& rgb);
std::string pngOfImageData(int side, std::size_t data_bytes);
std::string pngOfDataPastRows(int side, std::size_t excess_bytes);
std::string gifOfLzwBomb(int side, std::size_t data_bytes);
std::string bmpOfRunFlood(int side, std::size_t data_bytes);
// A lossless WebP of side x side whose entropy image names `groups` groups of prefix codes, each
// read and built before the first pixel: every group's codes are of one symbol, so the pixels cost
// no bits and the picture is black. A colour cache of `cache_bits` (1 to 11) widens the alphabet
// of each group's first code by 2^cache_bits symbols, which libwebp then makes room for. With
// `full_codes`, every code is instead complete over its whole alphabet, the costliest to build, and
// the pixels are noise decoded through them. The map names the groups in turn, or, with
// `in_a_row`, that many in turn along each row and the next ones on the next row.
std::string webpOfManyCodeGroups(int side, int groups = 1 << 16, int cache_bits = 0,
                                 bool full_codes = false, int in_a_row = 0);
// A lossy WebP of side x side whose opacity is such a stream, in a lossless "ALPH" chunk.
std::string lossyWebpOfManyOpacityCodeGroups(int side, int groups = 1 << 16, int cache_bits = 0,
                                             bool full_codes = false, int in_a_row = 0);
std::string arithmeticJpeg(const picture::PixelBuffer& picture);
std::vector<HostilePicture> costlyPictures();

// Every kind above at the sizes the bounds are there for, the foreign formats, progressive JPEGs
// of too many scans, and a truncated picture of each format.
std::vector<HostilePicture> hostilePictures();

}  // namespace picturemakers
