/*
 * Turns raw 8-bit samples into encoded picture files held in memory as strings. JPEG goes through
 * libjpeg and WebP through libwebp, PNG and BMP go through Qt's image writers, and GIF is
 * assembled by hand with its LZW codes packed by GifCodes. The make functions build simple pixels,
 * mostly flat ones, and pass them to the encoder of their format. Four bands mean CMYK to the JPEG
 * encoder but RGBA to the others. No state is shared between calls, and Qt or libwebp failing to
 * encode surfaces as an exception.
 */
#include "PictureWriters.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <webp/encode.h>
#include <QBuffer>
#include <QImage>

#include "GifCodes.h"
#include "PixelMakers.h"

namespace picturemakers {

using picture::PixelBuffer;

namespace {

// Owns one libjpeg compression and its output buffer, so both are released even when an exception
// passes through. It must stay where it was built: info.err points at its own errors member, and
// jpeg_mem_dest is given the addresses of data and size.
struct Compressor {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    unsigned char* data = nullptr;
    unsigned long size = 0;
    Compressor() {
        // The error manager has to be in place first, since jpeg_create_compress already reports
        // through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
    }
    ~Compressor() {
        jpeg_destroy_compress(&info);
        // The memory destination allocates this buffer with malloc and leaves freeing it to the
        // caller.
        std::free(data);
    }
};

// These formats keep samples in byte order, as PixelBuffer does, so rows can be copied unchanged.
QImage::Format qtFormatOf(int bands) {
    switch (bands) {
        case 1:
            return QImage::Format_Grayscale8;
        case 3:
            return QImage::Format_RGB888;
        case 4:
            return QImage::Format_RGBA8888;
        default:
            throw std::invalid_argument("no Qt format of that many bands");
    }
}

QImage toQImage(const PixelBuffer& picture) {
    QImage image(picture.width, picture.height, qtFormatOf(picture.bands));
    const std::size_t row = static_cast<std::size_t>(picture.width) * picture.bands;
    for (int y = 0; y < picture.height; ++y) {
        // Copied row by row because QImage pads each scan line to a multiple of four bytes: three
        // RGB pixels fill 9 bytes of a 12-byte line.
        std::copy_n(picture.pixels.data() + y * row, row, image.scanLine(y));
    }
    return image;
}

std::string saved(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) {
        throw std::runtime_error(std::string("Qt could not write ") + format);
    }
    return bytes.toStdString();
}

// Low byte first, as GIF stores its numbers: 300 becomes 2C 01.
void put16(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// LZW data that never grows its code past nine bits: every code is a single colour, and a clear
// code comes before the table could fill.
std::string gifData(const std::vector<int>& indices) {
    constexpr int clear = 256;
    constexpr int end = 257;
    GifCodes codes;
    codes.put(clear, 9);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // A decoder adds one table entry per colour after the first that follows a clear. From
        // 258, 250 colours add 249 entries and end at 506, short of the 512 at which codes would
        // widen to ten bits.
        if (i > 0 && i % 250 == 0) {
            codes.put(clear, 9);
        }
        codes.put(static_cast<std::uint32_t>(indices[i]), 9);
    }
    codes.put(end, 9);
    codes.flush();
    return codes.subBlocks();
}

}  // namespace

std::string encodeJpegWith(const PixelBuffer& picture, const JpegOptions& options) {
    Compressor compressor;
    jpeg_compress_struct& info = compressor.info;
    jpeg_mem_dest(&info, &compressor.data, &compressor.size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = picture.bands;
    info.in_color_space = picture.bands == 1   ? JCS_GRAYSCALE
                          : picture.bands == 4 ? JCS_CMYK
                                               : JCS_RGB;
    // The defaults depend on the input colour space set above, and they overwrite sampling, scan
    // and coding settings, so every option is applied after this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.full_chroma) {
        for (int c = 0; c < info.num_components; ++c) {
            // Equal factors for all components store chroma at full resolution; the default for
            // colour halves it in both directions.
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    if (options.progressive) {
        jpeg_simple_progression(&info);
    }
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    if (!options.app1.empty()) {
        // Extra markers are accepted only between jpeg_start_compress and the first scan line. One
        // marker holds at most 65533 bytes of data.
        jpeg_write_marker(&info, JPEG_APP0 + 1,
                          reinterpret_cast<const JOCTET*>(options.app1.data()),
                          static_cast<unsigned int>(options.app1.size()));
    }
    // CMYK goes in inverted, as libjpeg's Adobe marker tells readers it is.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * picture.bands);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* source =
            picture.pixels.data() + static_cast<std::size_t>(info.next_scanline) * row.size();
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = picture.bands == 4 ? static_cast<std::uint8_t>(255 - source[i]) : source[i];
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last bytes and sets data and size, so they are read only afterwards,
    // and copied before the Compressor frees them.
    jpeg_finish_compress(&info);
    return std::string(reinterpret_cast<const char*>(compressor.data), compressor.size);
}

std::string encodePng(const PixelBuffer& picture) {
    return saved(toQImage(picture), "PNG");
}

std::string encodeBmp(const PixelBuffer& picture) {
    return saved(toQImage(picture), "BMP");
}

// Expects RGB or RGBA samples.
std::string encodeWebp(const PixelBuffer& picture, bool lossless, float quality) {
    WebPConfig config;
    WebPPicture input;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&input)) {
        throw std::runtime_error("libwebp does not match its header");
    }
    config.lossless = lossless ? 1 : 0;
    // For lossless coding this number is effort, not fidelity, so zero costs no detail.
    config.quality = lossless ? 0.0f : quality;
    // The fastest method: large noisy pictures would otherwise take the benchmarks minutes.
    config.method = 0;
    // Noise this large overflows the first partition's 512 KB unless coarser modes may be chosen.
    config.partition_limit = 100;
    // Set before the import, which converts the samples to ARGB or to YUV according to this flag.
    input.use_argb = lossless ? 1 : 0;
    input.width = picture.width;
    input.height = picture.height;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    input.writer = WebPMemoryWrite;
    input.custom_ptr = &writer;
    const int stride = picture.width * picture.bands;
    const bool imported = picture.bands == 4
                              ? WebPPictureImportRGBA(&input, picture.pixels.data(), stride)
                              : WebPPictureImportRGB(&input, picture.pixels.data(), stride);
    const bool encoded = imported && WebPEncode(&config, &input);
    // The bytes and the error code are copied out before the cleanup, and the throw waits until
    // after it, so a failed encoding releases its memory too.
    std::string bytes(reinterpret_cast<const char*>(writer.mem), writer.size);
    const WebPEncodingError error = input.error_code;
    WebPPictureFree(&input);
    WebPMemoryWriterClear(&writer);
    if (!encoded) {
        throw std::runtime_error("libwebp could not encode: error " + std::to_string(error));
    }
    return bytes;
}

// Colours are numbered in order of first appearance, so red, blue, red gives indices 0, 1, 0.
// Alpha is dropped, and a picture of fewer than three bands is read as grey from its first sample.
std::string encodeGif(const PixelBuffer& picture) {
    std::map<std::array<std::uint8_t, 3>, int> palette;
    std::vector<int> indices;
    for (std::size_t at = 0; at < picture.pixels.size(); at += picture.bands) {
        const std::uint8_t* pixel = &picture.pixels[at];
        const std::array<std::uint8_t, 3> colour =
            picture.bands >= 3 ? std::array<std::uint8_t, 3>{pixel[0], pixel[1], pixel[2]}
                               : std::array<std::uint8_t, 3>{pixel[0], pixel[0], pixel[0]};
        // emplace leaves a known colour's entry alone and returns it, so the current size becomes
        // an index only for a new colour.
        const auto found = palette.emplace(colour, static_cast<int>(palette.size())).first;
        indices.push_back(found->second);
    }
    if (palette.size() > 256) {
        throw std::invalid_argument("a GIF holds at most 256 colours");
    }
    std::string gif = "GIF89a";
    put16(gif, picture.width);
    put16(gif, picture.height);
    gif += "\xF7";  // a global table of 256 colours
    // The length is given because a plain literal would end at its first zero byte.
    gif += std::string("\0\0", 2);
    // 256 entries of three bytes; those no colour claims stay black.
    std::string table(768, '\0');
    for (const auto& [colour, index] : palette) {
        for (int c = 0; c < 3; ++c) {
            table[static_cast<std::size_t>(index * 3 + c)] = static_cast<char>(colour[c]);
        }
    }
    gif += table;
    gif += ',';
    put16(gif, 0);
    put16(gif, 0);
    put16(gif, picture.width);
    put16(gif, picture.height);
    gif += '\0';
    // The LZW minimum code size. Eight bits put the clear code at 256 and make the first codes
    // nine bits wide, which gifData relies on.
    gif += '\x08';
    gif += gifData(indices);
    return gif + ';';
}

std::string makeJpeg(int width, int height, QColor colour) {
    return encodeJpegWith(flatPixels(width, height, colour));
}

std::string makePng(int width, int height, QColor colour, int alpha) {
    return encodePng(flatPixels(width, height, colour, alpha));
}

std::string makeGreyJpeg(int width, int height, int level) {
    return encodeJpegWith({width, height, 1,
                           std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height,
                                                     static_cast<std::uint8_t>(level))});
}

// Inks run from 0 for none to 255 for full; encodeJpegWith inverts them, so full ink is stored as
// 0.
std::string makeCmykJpeg(int width, int height, std::array<int, 4> inks) {
    PixelBuffer picture{width, height, 4, {}};
    for (int i = 0; i < width * height; ++i) {
        for (const int ink : inks) {
            picture.pixels.push_back(static_cast<std::uint8_t>(ink));
        }
    }
    return encodeJpegWith(picture);
}

// Filled directly in a QImage of 16 bits per channel, since PixelBuffer holds only 8-bit samples.
std::string makePng16(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGBX64);
    image.fill(colour);
    return saved(image, "PNG");
}

std::string makeGif(int width, int height, QColor colour) {
    return encodeGif(flatPixels(width, height, colour));
}

std::string makeBmp(int width, int height, QColor colour) {
    return encodeBmp(flatPixels(width, height, colour));
}

std::string makeWebp(int width, int height, QColor colour, bool lossless, int alpha) {
    return encodeWebp(flatPixels(width, height, colour, alpha), lossless);
}

// Stored 200 x 100 with the colours side by side. A reader that honours the orientation shows it
// 100 x 200 with the left colour on top, while one that ignores it keeps them side by side.
std::string makeRotatedJpeg(QColor left, QColor right) {
    PixelBuffer picture = flatPixels(200, 100, left);
    for (int y = 0; y < 100; ++y) {
        for (int x = 100; x < 200; ++x) {
            std::uint8_t* pixel = &picture.pixels[static_cast<std::size_t>(y * 200 + x) * 3];
            pixel[0] = static_cast<std::uint8_t>(right.red());
            pixel[1] = static_cast<std::uint8_t>(right.green());
            pixel[2] = static_cast<std::uint8_t>(right.blue());
        }
    }
    // EXIF: a little-endian TIFF header and one entry, orientation 6 (turn a quarter clockwise).
    JpegOptions options;
    options.app1 =
        std::string("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0",
                    6 + 8 + 2 + 12 + 4);
    return encodeJpegWith(picture, options);
}

}  // namespace picturemakers
