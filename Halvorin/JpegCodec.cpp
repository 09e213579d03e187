#include "JpegCodec.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "PicturePipeline.h"

// libjpeg reports a fatal error by calling error_exit, which must not return. It longjmps back to a
// setjmp in one of the small functions below; they hold nothing with a destructor, so the jump
// skips no cleanup, and the C++ owners around them free the library's state afterwards.

namespace {

constexpr int kQuality = 75;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void escapeOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->escape, 1);
}

// Warnings, such as those for a file cut short, would go to stderr; the picture stays usable.
void ignoreWarning(j_common_ptr) {}

void prepare(ErrorManager& errors) {
    jpeg_std_error(&errors.base);
    errors.base.error_exit = escapeOnError;
    errors.base.output_message = ignoreWarning;
    errors.message[0] = '\0';
}

// Zeroed before jpeg_create_decompress, so destroying is safe however far creating got.
struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    Decompressor() {
        prepare(errors);
        info.err = &errors.base;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// Output grows in a buffer of malloc's, which a longjmp can leave behind and the owner frees.
struct Destination {
    jpeg_destination_mgr base;
    unsigned char* data;
    std::size_t capacity;
};

struct Compressor {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    Destination destination{};
    Compressor() {
        prepare(errors);
        info.err = &errors.base;
    }
    ~Compressor() {
        jpeg_destroy_compress(&info);
        std::free(destination.data);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
};

[[noreturn]] void failOutOfMemory(j_compress_ptr info) {
    info->err->msg_code = JERR_OUT_OF_MEMORY;
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    std::abort();
}

void startDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    destination->data = static_cast<unsigned char*>(std::malloc(destination->capacity));
    if (destination->data == nullptr) {
        failOutOfMemory(info);
    }
    destination->base.next_output_byte = destination->data;
    destination->base.free_in_buffer = destination->capacity;
}

boolean growDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    const std::size_t capacity = destination->capacity * 2;
    auto* data = static_cast<unsigned char*>(std::realloc(destination->data, capacity));
    if (data == nullptr) {
        failOutOfMemory(info);
    }
    destination->base.next_output_byte = data + destination->capacity;
    destination->base.free_in_buffer = capacity - destination->capacity;
    destination->data = data;
    destination->capacity = capacity;
    return TRUE;
}

void endDestination(j_compress_ptr) {}

[[noreturn]] void fail(const ErrorManager& errors) {
    throw PictureError(std::string("JPEG: ") + errors.message);
}

bool readHeader(jpeg_decompress_struct* info, ErrorManager* errors, const unsigned char* bytes,
                unsigned long size, int least_side) {
    if (setjmp(errors->escape) != 0) {
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, bytes, size);
    jpeg_read_header(info, TRUE);
    info->scale_num = 1;
    info->scale_denom = static_cast<unsigned int>(jpegShrinkFactor(
        static_cast<int>(info->image_width), static_cast<int>(info->image_height), least_side));
    switch (info->jpeg_color_space) {
        case JCS_GRAYSCALE:
            info->out_color_space = JCS_GRAYSCALE;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            info->out_color_space = JCS_CMYK;
            break;
        default:
            info->out_color_space = JCS_RGB;
            break;
    }
    jpeg_calc_output_dimensions(info);
    return true;
}

bool readPixels(jpeg_decompress_struct* info, ErrorManager* errors, unsigned char* pixels,
                std::size_t row_bytes) {
    if (setjmp(errors->escape) != 0) {
        return false;
    }
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + info->output_scanline * row_bytes;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

bool compress(jpeg_compress_struct* info, ErrorManager* errors, Destination* destination,
              const unsigned char* pixels, int width, int height, int bands) {
    if (setjmp(errors->escape) != 0) {
        return false;
    }
    jpeg_create_compress(info);
    destination->base.init_destination = startDestination;
    destination->base.empty_output_buffer = growDestination;
    destination->base.term_destination = endDestination;
    info->dest = &destination->base;
    info->image_width = static_cast<JDIMENSION>(width);
    info->image_height = static_cast<JDIMENSION>(height);
    info->input_components = bands;
    info->in_color_space = bands == 1 ? JCS_GRAYSCALE : bands == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, kQuality, TRUE);
    jpeg_start_compress(info, TRUE);
    const std::size_t row_bytes = static_cast<std::size_t>(width) * bands;
    while (info->next_scanline < info->image_height) {
        // libjpeg only reads the rows it is given, though its interface takes them writable.
        JSAMPROW row = const_cast<unsigned char*>(pixels + info->next_scanline * row_bytes);
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

// An Adobe marker means CMYK stored inverted, as Photoshop writes it, and libjpeg writes one on
// every CMYK file it makes.
void invert(std::vector<std::uint8_t>& samples) {
    for (std::uint8_t& sample : samples) {
        sample = static_cast<std::uint8_t>(255 - sample);
    }
}

}  // namespace

bool looksLikeJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && bytes[0] == '\xFF' && bytes[1] == '\xD8' && bytes[2] == '\xFF';
}

int jpegShrinkFactor(int width, int height, int least_side) {
    int factor = 1;
    while (factor < 8 && width / (factor * 2) >= least_side &&
           height / (factor * 2) >= least_side) {
        factor *= 2;
    }
    return factor;
}

std::optional<PixelBuffer> decodeJpeg(std::string_view bytes, int least_side,
                                      std::size_t most_bytes) {
    Decompressor decompressor;
    jpeg_decompress_struct& info = decompressor.info;
    if (!readHeader(&info, &decompressor.errors,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<unsigned long>(bytes.size()), least_side)) {
        fail(decompressor.errors);
    }
    PixelBuffer picture;
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    picture.bands = info.output_components;
    const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * picture.bands;
    const std::size_t size = row_bytes * static_cast<std::size_t>(picture.height);
    if (size > most_bytes) {
        return std::nullopt;
    }
    picture.pixels.resize(size);
    if (!readPixels(&info, &decompressor.errors, picture.pixels.data(), row_bytes)) {
        fail(decompressor.errors);
    }
    if (picture.bands == 4 && info.saw_Adobe_marker) {
        invert(picture.pixels);
    }
    return picture;
}

std::string encodeJpeg(const PixelBuffer& picture) {
    if (picture.bands != 1 && picture.bands != 3 && picture.bands != 4) {
        throw PictureError("JPEG holds 1, 3 or 4 bands, not " + std::to_string(picture.bands));
    }
    const PixelBuffer* stored = &picture;
    PixelBuffer inverted;
    if (picture.bands == 4) {
        inverted = picture;
        invert(inverted.pixels);
        stored = &inverted;
    }
    Compressor compressor;
    // Room for the usual result at once; growing doubles it.
    compressor.destination.capacity = stored->pixels.size() / 4 + 4096;
    if (!compress(&compressor.info, &compressor.errors, &compressor.destination,
                  stored->pixels.data(), stored->width, stored->height, stored->bands)) {
        fail(compressor.errors);
    }
    const std::size_t written =
        compressor.destination.capacity - compressor.destination.base.free_in_buffer;
    return std::string(reinterpret_cast<const char*>(compressor.destination.data), written);
}
