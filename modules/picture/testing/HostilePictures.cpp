#include "HostilePictures.h"

#include <zlib.h>
#include <QByteArray>
#include <QColor>

#include "GifCodes.h"
#include "PictureMakers.h"
#include "picture/PictureBounds.h"

namespace picturemakers {

using picture::most_jpeg_bytes;
using picture::most_lossy_webp_bytes;
using picture::PixelBuffer;

namespace {

void putBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void putLittle(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::string chunk(const std::string& type, const std::string& data) {
    std::string out;
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    out += type + data;
    const std::string checked = type + data;
    putBig32(out,
             static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(checked.data()),
                                              static_cast<uInt>(checked.size()))));
    return out;
}

// The first start-of-frame segment's height and width, at the offsets of its layout.
std::string withJpegFrame(std::string jpeg, int width, int height) {
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (jpeg[at] == '\xFF' && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[at + 5] = static_cast<char>(height >> 8);
            jpeg[at + 6] = static_cast<char>(height & 0xFF);
            jpeg[at + 7] = static_cast<char>(width >> 8);
            jpeg[at + 8] = static_cast<char>(width & 0xFF);
            return jpeg;
        }
    }
    throw std::runtime_error("no start of frame");
}

}  // namespace

namespace {

// Bits as a lossless WebP stream holds them, the first in each byte's lowest bit.
class BitWriter {
public:
    void put(std::uint32_t value, int bits) {
        for (int k = 0; k < bits; ++k) {
            if (used % 8 == 0) {
                bytes.push_back('\0');
            }
            bytes.back() = static_cast<char>(bytes.back() | ((value >> k & 1u) << (used % 8)));
            ++used;
        }
    }
    // A prefix code's word, its first bit the one nearest the root.
    void putCode(std::uint32_t code, int length) {
        for (int k = length - 1; k >= 0; --k) {
            put(code >> k & 1u, 1);
        }
    }
    std::string bytes;

private:
    std::size_t used = 0;
};

// A prefix code of one symbol, which costs no bits to read.
void putSingleSymbolCode(BitWriter& bits, std::uint32_t symbol) {
    bits.put(1, 1);
    bits.put(0, 1);
    bits.put(symbol > 1 ? 1 : 0, 1);
    bits.put(symbol, symbol > 1 ? 8 : 1);
}

// A prefix code giving each of the first 256 symbols eight bits, the rest none.
void putByteCode(BitWriter& bits, int alphabet) {
    bits.put(0, 1);
    // Lengths of the code-length code, in the format's order 17, 18, 0, 1, 2, 3, 4, 5, 16, 6, 7, 8:
    // lengths 0 and 8 get one bit each.
    bits.put(12 - 4, 4);
    for (const int length : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}) {
        bits.put(static_cast<std::uint32_t>(length), 3);
    }
    bits.put(0, 1);
    for (int symbol = 0; symbol < alphabet; ++symbol) {
        bits.put(symbol < 256 ? 1 : 0, 1);
    }
}

// A complete prefix code giving every symbol of the alphabet a word of `length` or one bit
// shorter: the costliest code to read and build, and to decode a symbol with.
class FullCode {
public:
    explicit FullCode(int alphabet_size) : alphabet(alphabet_size) {
        while ((1 << length) < alphabet) {
            ++length;
        }
        shorter = (1 << length) - alphabet;
    }

    void putLengths(BitWriter& bits) const {
        bits.put(0, 1);
        // The code-length code gives one bit each to the two lengths used (or to 0 and the one
        // length, when all words are as long); its lengths go in the format's order.
        static const int order[] = {17, 18, 0, 1,  2,  3,  4,  5,  16, 6,
                                    7,  8,  9, 10, 11, 12, 13, 14, 15};
        const int low = shorter > 0 ? length - 1 : 0;
        int count = 4;
        for (int k = 0; k < 19; ++k) {
            if (order[k] == low || order[k] == length) {
                count = std::max(count, k + 1);
            }
        }
        bits.put(static_cast<std::uint32_t>(count - 4), 4);
        for (int k = 0; k < count; ++k) {
            bits.put(order[k] == low || order[k] == length ? 1u : 0u, 3);
        }
        bits.put(0, 1);
        for (int symbol = 0; symbol < alphabet; ++symbol) {
            bits.put(symbol < shorter ? 0u : 1u, 1);
        }
    }

    void putSymbol(BitWriter& bits, int symbol) const {
        if (symbol < shorter) {
            bits.putCode(static_cast<std::uint32_t>(symbol), length - 1);
        } else {
            bits.putCode(static_cast<std::uint32_t>((shorter << 1) + symbol - shorter), length);
        }
    }

private:
    int alphabet;
    int length = 1;
    int shorter = 0;
};

// A lossless stream from its transforms on, for a picture of side x side: no transform, and an
// entropy image, one pixel for every 4 x 4, naming the groups in turn, or `in_a_row` of them in
// turn along each row, the next ones on the next row. With `full_codes`, every group's five codes
// are complete over their whole alphabets and the pixels are noise written through them;
// otherwise the codes are of one symbol and the pixels cost no bits.
std::string streamOfManyCodeGroups(int side, int groups, int cache_bits, bool full_codes,
                                   int in_a_row) {
    BitWriter bits;
    bits.put(0, 1);  // no transform
    bits.put(cache_bits != 0 ? 1 : 0, 1);
    bits.put(static_cast<std::uint32_t>(cache_bits), cache_bits != 0 ? 4 : 0);
    bits.put(1, 1);  // an entropy image, one pixel for every 4 x 4
    bits.put(0, 3);
    // The entropy image: no cache, eight-bit codes for green and red, which name the group.
    bits.put(0, 1);
    putByteCode(bits, 256 + 24);
    putByteCode(bits, 256);
    for (int code = 0; code < 3; ++code) {
        putSingleSymbolCode(bits, 0);
    }
    const int entropy_side = (side + 3) / 4;
    for (int pixel = 0; pixel < entropy_side * entropy_side; ++pixel) {
        const int row = pixel / entropy_side;
        const auto group = static_cast<std::uint32_t>(
            in_a_row == 0 ? pixel % groups
                          : (row * in_a_row + pixel % entropy_side % in_a_row) % groups);
        bits.putCode(group & 0xFFu, 8);
        bits.putCode(group >> 8, 8);
    }
    if (!full_codes) {
        for (int group = 0; group < groups; ++group) {
            for (int code = 0; code < 5; ++code) {
                putSingleSymbolCode(bits, 0);
            }
        }
        return bits.bytes;
    }
    const FullCode green(256 + 24 + (cache_bits != 0 ? 1 << cache_bits : 0));
    const FullCode byte(256);
    const FullCode distance(40);
    for (int group = 0; group < groups; ++group) {
        green.putLengths(bits);
        for (int code = 0; code < 3; ++code) {
            byte.putLengths(bits);
        }
        distance.putLengths(bits);
    }
    std::uint32_t noise = 12345;
    for (long pixel = 0; pixel < static_cast<long>(side) * side; ++pixel) {
        noise = noise * 1103515245u + 12345u;
        green.putSymbol(bits, static_cast<int>(noise >> 24));
        byte.putSymbol(bits, static_cast<int>(noise >> 16 & 0xFFu));
        byte.putSymbol(bits, static_cast<int>(noise >> 8 & 0xFFu));
        byte.putSymbol(bits, 255);
    }
    return bits.bytes;
}

std::string little32(std::size_t value) {
    std::string bytes(4, '\0');
    putLittle(bytes, 0, static_cast<std::uint32_t>(value), 4);
    return bytes;
}

std::string riffChunk(const std::string& type, std::string data) {
    const std::size_t size = data.size();
    if (size % 2 != 0) {
        data.push_back('\0');
    }
    return type + little32(size) + data;
}

std::string riffWebp(const std::string& chunks) {
    return "RIFF" + little32(chunks.size() + 4) + "WEBP" + chunks;
}

}  // namespace

std::string webpOfManyCodeGroups(int side, int groups, int cache_bits, bool full_codes,
                                 int in_a_row) {
    BitWriter header;
    header.put(0x2f, 8);
    header.put(static_cast<std::uint32_t>(side - 1), 14);
    header.put(static_cast<std::uint32_t>(side - 1), 14);
    header.put(1, 1);
    header.put(0, 3);
    return riffWebp(riffChunk(
        "VP8L",
        header.bytes + streamOfManyCodeGroups(side, groups, cache_bits, full_codes, in_a_row)));
}

std::string lossyWebpOfManyOpacityCodeGroups(int side, int groups, int cache_bits, bool full_codes,
                                             int in_a_row) {
    const std::string lossy = encodeWebp(flatPixels(side, side, Qt::darkGreen), false);
    // Lossless opacity, unfiltered; the canvas as the frame, its width and height less one in
    // three bytes each.
    const std::string opacity = riffChunk(
        "ALPH", '\x01' + streamOfManyCodeGroups(side, groups, cache_bits, full_codes, in_a_row));
    std::string extended = riffChunk("VP8X", std::string(10, '\0'));
    extended[8] = '\x10';
    putLittle(extended, 12, static_cast<std::uint32_t>(side - 1), 3);
    putLittle(extended, 15, static_cast<std::uint32_t>(side - 1), 3);
    return riffWebp(extended + opacity + lossy.substr(12));
}

std::string jpegOfManyScans(const PixelBuffer& picture, int scans, bool repeat_last) {
    JpegOptions options;
    options.progressive = true;
    const std::string jpeg = encodeJpegWith(picture, options);
    const std::size_t first = jpeg.find("\xFF\xDA");
    const std::size_t start = repeat_last ? jpeg.rfind("\xFF\xDA") : first;
    const std::size_t end = repeat_last ? jpeg.rfind("\xFF\xD9") : jpeg.find("\xFF\xDA", first + 2);
    const std::string scan = jpeg.substr(start, end - start);
    std::string many = jpeg.substr(0, end);
    for (int i = 1; i < scans; ++i) {
        many += scan;
    }
    return many + jpeg.substr(end);
}

namespace {

PixelBuffer flatGrey(int side) {
    return {side, side, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side, 90)};
}

std::string svg() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\">"
           "<rect width=\"100%\" height=\"100%\" fill=\"green\"/></svg>";
}

std::string pdf() {
    return "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 14400 14400]>>endobj\n"
           "trailer<</Root 1 0 R>>\n%%EOF\n";
}

// One grey pixel, little-endian, uncompressed.
std::string tiff() {
    std::string bytes("II*\0\x08\0\0\0", 8);
    const std::uint16_t entries[][4] = {
        {256, 3, 1, 1}, {257, 3, 1, 1}, {258, 3, 1, 8}, {259, 3, 1, 1},
        {262, 3, 1, 1}, {273, 4, 1, 0}, {278, 3, 1, 1}, {279, 4, 1, 1},
    };
    const std::size_t count = sizeof entries / sizeof entries[0];
    const std::size_t data_at = 8 + 2 + count * 12 + 4;
    bytes.resize(data_at + 1, '\0');
    putLittle(bytes, 8, static_cast<std::uint32_t>(count), 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 10 + i * 12;
        putLittle(bytes, at, entries[i][0], 2);
        putLittle(bytes, at + 2, entries[i][1], 2);
        putLittle(bytes, at + 4, entries[i][2], 4);
        putLittle(bytes, at + 8,
                  entries[i][0] == 273 ? static_cast<std::uint32_t>(data_at) : entries[i][3], 4);
    }
    bytes[data_at] = '\x80';
    return bytes;
}

std::string cut(const std::string& bytes, double kept) {
    return bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * kept));
}

// Trailing bytes after the end of the picture: a decoder never reaches them, but they count as
// what a JPEG of that size would take to decode.
std::string paddedTo(std::string picture, std::size_t size) {
    picture.resize(size, '\0');
    return picture;
}

}  // namespace

std::string pngDeclaring(std::uint32_t width, std::uint32_t height, bool interlaced) {
    std::string header;
    putBig32(header, width);
    putBig32(header, height);
    header += std::string("\x08\x02\x00\x00", 4);
    header += interlaced ? '\x01' : '\x00';
    // A few rows' worth of zeros, compressed; qCompress puts the length before the zlib stream.
    const QByteArray rows = qCompress(QByteArray(4096, '\0')).mid(4);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", rows.toStdString()) + chunk("IEND", "");
}

std::string gifDeclaring(int width, int height) {
    std::string gif = makeGif(8, 8, Qt::darkGreen);
    putLittle(gif, 6, static_cast<std::uint32_t>(width), 2);
    putLittle(gif, 8, static_cast<std::uint32_t>(height), 2);
    return gif;
}

std::string bmpDeclaring(int width, int height) {
    std::string bmp = makeBmp(8, 8, Qt::darkGreen);
    putLittle(bmp, 18, static_cast<std::uint32_t>(width), 4);
    putLittle(bmp, 22, static_cast<std::uint32_t>(height), 4);
    return bmp;
}

std::string webpDeclaring(int width, int height, bool lossless) {
    std::string webp = makeWebp(16, 16, Qt::darkGreen, lossless);
    if (lossless) {
        // After the signature byte: width - 1 and height - 1 in 14 bits each, then alpha and
        // version.
        const auto at = static_cast<std::size_t>(21);
        std::uint32_t bits = 0;
        for (int i = 3; i >= 0; --i) {
            bits = bits << 8 | static_cast<unsigned char>(webp[at + static_cast<std::size_t>(i)]);
        }
        bits = (bits & 0xF0000000u) | static_cast<std::uint32_t>(width - 1) |
               static_cast<std::uint32_t>(height - 1) << 14;
        putLittle(webp, at, bits, 4);
    } else {
        // After the frame tag and the start code: width and height in 14 bits each.
        putLittle(webp, 26, static_cast<std::uint32_t>(width), 2);
        putLittle(webp, 28, static_cast<std::uint32_t>(height), 2);
    }
    return webp;
}

std::string jpegDeclaring(int width, int height, bool progressive) {
    JpegOptions options;
    options.progressive = progressive;
    options.full_chroma = true;
    return withJpegFrame(encodeJpegWith(flatPixels(64, 64, Qt::darkGreen), options), width, height);
}

std::string pngChunk(const std::string& type, const std::string& data) {
    return chunk(type, data);
}

std::string pngWithTextBombs(int chunks) {
    // Each compressed text inflates to 8 MiB of zeros, which a reader that keeps text would hold.
    const QByteArray zeros = qCompress(QByteArray(8 << 20, '\0')).mid(4);
    const std::string text = std::string("Comment\0\0", 9) + zeros.toStdString();
    std::string png = makePng(1, 1, Qt::darkGreen);
    const std::size_t after_header = 8 + 12 + 13;
    std::string bombs;
    for (int i = 0; i < chunks; ++i) {
        bombs += chunk("zTXt", text);
    }
    return png.insert(after_header, bombs);
}

// Adam7 by hand, since Qt's writer never interlaces: each of seven passes holds every eighth,
// fourth or second pixel of every eighth, fourth or second row, each row after a filter byte of 0.
std::string encodeInterlacedPng(const PixelBuffer& rgb) {
    static const int starts[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    static const int steps[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    QByteArray raw;
    for (int pass = 0; pass < 7; ++pass) {
        // A pass with no columns has no rows either.
        for (int y = starts[pass][1]; y < rgb.height && starts[pass][0] < rgb.width;
             y += steps[pass][1]) {
            raw.append('\0');
            for (int x = starts[pass][0]; x < rgb.width; x += steps[pass][0]) {
                const auto at = (static_cast<std::size_t>(y) * rgb.width + x) * 3;
                raw.append(reinterpret_cast<const char*>(rgb.pixels.data() + at), 3);
            }
        }
    }
    std::string header;
    putBig32(header, static_cast<std::uint32_t>(rgb.width));
    putBig32(header, static_cast<std::uint32_t>(rgb.height));
    header += std::string("\x08\x02\x00\x00\x01", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", qCompress(raw).mid(4).toStdString()) + chunk("IEND", "");
}

std::string pngOfImageData(int side, std::size_t data_bytes) {
    std::string header;
    putBig32(header, static_cast<std::uint32_t>(side));
    putBig32(header, static_cast<std::uint32_t>(side));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", std::string(data_bytes, '\x55')) + chunk("IEND", "");
}

std::string pngOfDataPastRows(int side, std::size_t excess_bytes) {
    std::string header;
    putBig32(header, static_cast<std::uint32_t>(side));
    putBig32(header, static_cast<std::uint32_t>(side));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    const std::size_t rows =
        static_cast<std::size_t>(side) * (1 + 3 * static_cast<std::size_t>(side));
    const QByteArray data =
        qCompress(QByteArray(static_cast<int>(rows + excess_bytes), '\0')).mid(4);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", data.toStdString()) + chunk("IEND", "");
}

std::string gifOfLzwBomb(int side, std::size_t data_bytes) {
    std::string gif = makeGif(side, side, Qt::darkGreen);
    // The frame's data follows its descriptor and its code size, which come last before it.
    gif.resize(gif.find(',') + 10);
    gif += '\x08';
    GifCodes codes;
    codes.put(256, 9);
    codes.put(0, 9);
    // Each code names the string before it and one more pixel, until the table is full; from then
    // on its last code, thousands of pixels long, again and again.
    int width = 9;
    for (std::uint32_t next = 258; next < 4096; ++next) {
        codes.put(next, width);
        if (next + 1 == (1u << width) && width < 12) {
            ++width;
        }
    }
    while (codes.size() < data_bytes) {
        codes.put(4095, 12);
    }
    return gif + codes.subBlocks() + ';';
}

std::string bmpOfRunFlood(int side, std::size_t data_bytes) {
    std::string bmp = makeBmp(side, side, Qt::darkGreen);
    const std::size_t palette_bytes = 256 * 4;
    const std::size_t data_at = 14 + 40 + palette_bytes;
    bmp.resize(data_at, '\0');
    putLittle(bmp, 2, static_cast<std::uint32_t>(data_at + data_bytes), 4);
    putLittle(bmp, 10, static_cast<std::uint32_t>(data_at), 4);
    putLittle(bmp, 28, 8, 2);
    putLittle(bmp, 30, 1, 4);
    putLittle(bmp, 34, static_cast<std::uint32_t>(data_bytes), 4);
    putLittle(bmp, 46, 256, 4);
    putLittle(bmp, 50, 0, 4);
    // Runs of 255 pixels, each of which past the first row's end draws nothing and moves nothing.
    for (std::size_t i = 0; i < data_bytes / 2; ++i) {
        bmp += "\xFF\x01";
    }
    return bmp;
}

std::string arithmeticJpeg(const PixelBuffer& picture) {
    JpegOptions options;
    options.quality = 95;
    options.arithmetic = true;
    return encodeJpegWith(picture, options);
}

std::vector<HostilePicture> costlyPictures() {
    return {
        {"arithmetic-coded JPEG of noise past its byte bound",
         arithmeticJpeg(noisePixels(1280, 1024, 3))},
        {"progressive grey JPEG 4096 x 4096 of 2000 refinement scans",
         jpegOfManyScans(flatGrey(4096), 2000, true), false},
        {"PNG 1 x 1 with 300 compressed texts of 8 MiB", pngWithTextBombs(300), false},
        {"PNG 16 x 16 with 1 MiB of image data", pngOfImageData(16, 1u << 20)},
        {"PNG 64 x 64 whose image data inflates 16 MiB past its rows",
         pngOfDataPastRows(64, 16u << 20), false},
        {"GIF 16 x 16 whose frame has 1 MB of LZW data", gifOfLzwBomb(16, 1000000), false},
        {"BMP 16 x 16 of 32 MB of run-length commands", bmpOfRunFlood(16, 32000000), false},
        {"lossless WebP 1024 x 1024 of 65,536 code groups", webpOfManyCodeGroups(1024)},
        {"lossy WebP 1024 x 1024 whose opacity names 65,536 code groups",
         lossyWebpOfManyOpacityCodeGroups(1024)},
        {"lossless WebP 1024 x 1024 whose every row switches between 256 code groups",
         webpOfManyCodeGroups(1024, 256)},
    };
}

std::vector<HostilePicture> hostilePictures() {
    const QColor green(30, 140, 60);
    JpegOptions progressive;
    progressive.progressive = true;
    return {
        {"lossless WebP 16383 x 16383", webpDeclaring(16383, 16383, true)},
        {"lossy WebP 16383 x 16383", webpDeclaring(16383, 16383, false)},
        {"PNG 30000 x 30000", pngDeclaring(30000, 30000)},
        {"interlaced PNG 20000 x 20000", pngDeclaring(20000, 20000, true)},
        {"PNG 2^31 - 1 square", pngDeclaring(0x7FFFFFFF, 0x7FFFFFFF)},
        {"GIF 65535 x 65535", gifDeclaring(65535, 65535)},
        {"BMP 30000 x 30000", bmpDeclaring(30000, 30000)},
        {"BMP 30000 x -30000", bmpDeclaring(30000, -30000)},
        {"JPEG 65500 x 65500", jpegDeclaring(65500, 65500, false)},
        {"progressive JPEG 12000 x 12000, 4:4:4", jpegDeclaring(12000, 12000, true)},
        {"progressive JPEG of 5000 scans",
         jpegOfManyScans(flatPixels(512, 512, Qt::darkGreen), 5000)},
        // Just past each bound.
        {"PNG 2048 x 2049", pngDeclaring(2048, 2049)},
        {"GIF 1774 x 1774", gifDeclaring(1774, 1774)},
        {"run-length BMP 1449 x 1449", bmpOfRunFlood(1449, 64)},
        {"lossless WebP 1449 x 1448", webpDeclaring(1449, 1448, true)},
        {"lossy WebP 4097 x 3073", webpDeclaring(4097, 3073, false)},
        {"JPEG 8193 x 8192", jpegDeclaring(8193, 8192, false)},
        {"progressive JPEG 2700 x 2700, 4:4:4", jpegDeclaring(2700, 2700, true)},
        {"JPEG of one byte past the byte bound",
         paddedTo(makeJpeg(640, 480, green), most_jpeg_bytes + 1)},
        {"lossy WebP of one byte past its byte bound",
         paddedTo(makeWebp(640, 480, green, false), most_lossy_webp_bytes + 1)},
        {"SVG declaring 30000 x 30000", svg()},
        {"one-page PDF, 14400 pt", pdf()},
        {"TIFF", tiff()},
        {"empty file", ""},
        {"JPEG cut in half", cut(makeJpeg(640, 480, green), 0.5), false},
        {"JPEG header only", cut(makeJpeg(640, 480, green), 0.1), false},
        {"progressive JPEG cut in half",
         cut(encodeJpegWith(flatPixels(640, 480, green), progressive), 0.5), false},
        {"PNG cut in half", cut(makePng(640, 480, green), 0.5), false},
        {"PNG signature only", std::string("\x89PNG\r\n\x1A\n")},
        {"GIF cut in half", cut(makeGif(640, 480, green), 0.5), false},
        {"GIF header only", makeGif(640, 480, green).substr(0, 13)},
        {"BMP cut in half", cut(makeBmp(640, 480, green), 0.5), false},
        {"BMP header only", makeBmp(640, 480, green).substr(0, 30)},
        {"lossy WebP cut in half", cut(makeWebp(640, 480, green, false), 0.5), false},
        {"lossless WebP cut in half", cut(makeWebp(640, 480, green, true), 0.5), false},
        {"WebP header only", makeWebp(640, 480, green, false).substr(0, 30)},
    };
}

}  // namespace picturemakers
