#include "PngDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ByteReader.h"
#include "PngEssentials.h"
#include "PngHeader.h"
#include "picture/PictureBounds.h"
#include "picture/PictureError.h"

namespace picture {

// libpng reports a fatal error by calling its error function, which must not return: it longjmps
// back to the setjmp in prepare or pushRows, which hold nothing with a destructor, so the jump
// skips no cleanup, and the owner below frees the library's state afterwards. The callbacks libpng
// calls are plain C as well: they never throw and never allocate.

namespace {

// Fed a piece at a time, so that reading stops soon after the last row.
constexpr std::size_t piece_bytes = 64u << 10;

// Chunks the panel never shows are never held: a text, a profile or a chunk unknown to libpng is
// skipped as it is read, however large.
constexpr png_alloc_size_t most_chunk_bytes = 64u << 10;

// Where the rows go, filled in by the header callback and read by the row callback.
struct Rows {
    std::uint8_t* pixels = nullptr;
    std::size_t row_bytes = 0;
    std::uint32_t height = 0;
    int last_pass = 0;
    bool complete = false;
    char message[200] = {};
};

[[noreturn]] void escapeOnError(png_structp png, png_const_charp message) {
    auto* rows = static_cast<Rows*>(png_get_error_ptr(png));
    std::snprintf(rows->message, sizeof rows->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings, such as one for data past the last row, would go to stderr; the picture stays usable.
void ignoreWarning(png_structp, png_const_charp) {}

// Eight bits a sample, a palette as the colours it names, and grey kept as one band unless it
// has opacity, which is then carried by RGBA as every other picture's is.
void chooseOutput(png_structp png, png_infop info) {
    png_set_scale_16(png);
    png_set_expand(png);
    const png_byte colour = png_get_color_type(png, info);
    const bool grey = (colour & PNG_COLOR_MASK_COLOR) == 0;
    if (grey && ((colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS))) {
        png_set_gray_to_rgb(png);
    }
    auto* rows = static_cast<Rows*>(png_get_progressive_ptr(png));
    rows->last_pass = png_set_interlace_handling(png) - 1;
    rows->height = png_get_image_height(png, info);
    png_read_update_info(png, info);
}

// An interlaced picture's row comes once a pass, to be combined with what earlier passes left;
// the picture is complete with the last row of its last pass, and what follows is never read.
void storeRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
    auto* rows = static_cast<Rows*>(png_get_progressive_ptr(png));
    if (rows->pixels == nullptr || number >= rows->height) {
        png_error(png, "a row before its picture");
    }
    png_progressive_combine_row(png, rows->pixels + number * rows->row_bytes, row);
    rows->complete = pass == rows->last_pass && number + 1 == rows->height;
}

// libpng's reading state, freed however reading ends.
class PngReader {
public:
    explicit PngReader(Rows* rows)
        : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, rows, escapeOnError, ignoreWarning)) {
        info = png == nullptr ? nullptr : png_create_info_struct(png);
        if (info == nullptr) {
            png_destroy_read_struct(&png, nullptr, nullptr);
            throw PictureError("PNG: no reader could be made");
        }
    }
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png;
    png_infop info = nullptr;
};

bool prepare(png_structp png, Rows* rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_progressive_read_fn(png, rows, chooseOutput, storeRow, nullptr);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // The header was checked against the bounds already; libpng checks what it reads itself.
    constexpr auto most_side = static_cast<png_uint_32>(most_whole_pixels);
    png_set_user_limits(png, most_side, most_side);
    png_set_chunk_malloc_max(png, most_chunk_bytes);
    png_set_chunk_cache_max(png, 0);
#if defined(PNG_IGNORE_ADLER32)
    // The checksum over the inflated rows costs a sixth of inflating them and guards only against
    // damage in transit, which a damaged stream's structure and each chunk's CRC catch as well.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    return true;
}

// Feeds the chunks to libpng a piece at a time, until the picture is complete or they end.
bool pushRows(png_structp png, png_infop info, Rows* rows, const std::string_view* chunks,
              std::size_t count, const WorkBudget& budget) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    for (std::size_t chunk = 0; chunk < count; ++chunk) {
        const std::string_view bytes = chunks[chunk];
        for (std::size_t at = 0; at < bytes.size() && !rows->complete; at += piece_bytes) {
            if (budget.spent()) {
                png_error(png, "decoding took longer than any picture may");
            }
            // libpng reads but never writes the bytes it is given.
            auto* piece = reinterpret_cast<png_bytep>(const_cast<char*>(bytes.data() + at));
            png_process_data(png, info, piece, std::min(piece_bytes, bytes.size() - at));
        }
    }
    return true;
}

[[noreturn]] void fail(const Rows& rows) {
    throw PictureError(std::string("PNG: ") + rows.message);
}

// The colours of one pixel multiplied by its opacity, rounded as Qt rounds them.
void premultiplyPixel(std::uint8_t* pixel) {
    const unsigned alpha = pixel[3];
    for (int band = 0; band < 3; ++band) {
        const unsigned product = pixel[band] * alpha;
        pixel[band] = static_cast<std::uint8_t>((product + (product >> 8) + 0x80) >> 8);
    }
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes, where the rounding above fits: a product and what is
// added to it stay below 65,536.
std::size_t premultiplySse2(std::uint8_t* pixels, std::size_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    // The opacity lanes keep their own value rather than its square.
    const __m128i opacity_lanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    std::size_t at = 0;
    for (; at + 16 <= bytes; at += 16) {
        auto* four = reinterpret_cast<__m128i*>(pixels + at);
        const __m128i samples = _mm_loadu_si128(four);
        __m128i halves[2] = {_mm_unpacklo_epi8(samples, zero), _mm_unpackhi_epi8(samples, zero)};
        for (__m128i& words : halves) {
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, 0xFF), 0xFF);
            const __m128i product = _mm_mullo_epi16(words, alpha);
            const __m128i rounded = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), half), 8);
            words = _mm_or_si128(_mm_and_si128(opacity_lanes, words),
                                 _mm_andnot_si128(opacity_lanes, rounded));
        }
        _mm_storeu_si128(four, _mm_packus_epi16(halves[0], halves[1]));
    }
    return at;
}
#endif

// The rows' colours multiplied by their opacity.
void premultiply(PixelBuffer& picture) {
    std::size_t at = 0;
#if defined(__SSE2__)
    at = premultiplySse2(picture.pixels.data(), picture.pixels.size());
#endif
    for (; at < picture.pixels.size(); at += 4) {
        premultiplyPixel(picture.pixels.data() + at);
    }
}

// The chunks before the image data and the first one's length and type, then the rest: libpng
// knows the picture once it has read the first part, and its buffer is made between the two.
std::vector<std::string_view> splitAtImageData(std::vector<std::string_view>& chunks) {
    std::size_t first = 0;
    while (first < chunks.size() && bytesAt(chunks[first], 4, 4) != "IDAT") {
        ++first;
    }
    std::vector<std::string_view> rest(chunks.begin() + static_cast<std::ptrdiff_t>(first),
                                       chunks.end());
    chunks.resize(first);
    if (!rest.empty()) {
        chunks.push_back(rest.front().substr(0, 8));
        rest.front().remove_prefix(8);
    }
    return rest;
}

}  // namespace

DecodedPicture decodePng(std::string_view bytes, const WorkBudget& budget) {
    refusePastBounds(declaredPngSize(bytes), "PNG");
    std::vector<std::string_view> head = pngEssentials(bytes);
    const std::vector<std::string_view> image_data = splitAtImageData(head);
    Rows rows;
    PngReader reader(&rows);
    if (!prepare(reader.png, &rows) ||
        !pushRows(reader.png, reader.info, &rows, head.data(), head.size(), budget)) {
        fail(rows);
    }
    PixelBuffer picture;
    picture.width = static_cast<int>(png_get_image_width(reader.png, reader.info));
    picture.height = static_cast<int>(rows.height);
    picture.bands = png_get_channels(reader.png, reader.info);
    rows.row_bytes = png_get_rowbytes(reader.png, reader.info);
    if (rows.height == 0 ||
        rows.row_bytes != static_cast<std::size_t>(picture.width) * picture.bands) {
        throw PictureError("PNG: the header does not name a picture");
    }
    picture.pixels.resize(rows.row_bytes * rows.height);
    rows.pixels = picture.pixels.data();
    if (!pushRows(reader.png, reader.info, &rows, image_data.data(), image_data.size(), budget)) {
        fail(rows);
    }
    if (picture.bands == 4) {
        premultiply(picture);
    }
    const Samples samples = picture.bands == 1   ? Samples::grey
                            : picture.bands == 3 ? Samples::rgb
                                                 : Samples::premultiplied_rgba;
    return ownedPicture(std::move(picture), samples);
}

}  // namespace picture
