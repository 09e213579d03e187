#include "JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "JpegSource.h"
#include "picture/LanczosResize.h"
#include "picture/PictureBounds.h"
#include "picture/PictureError.h"

namespace picture {

// libjpeg reports a fatal error by calling error_exit, which must not return. It longjmps back to a
// setjmp in one of the small functions below; they hold nothing with a destructor, so the jump
// skips no cleanup, and the C++ owners around them free the library's state afterwards.

namespace {

constexpr int quality = 75;

// What a JPEG shrinks to while decoding at most, when shrinking it only as far as the Lanczos step
// wants would leave more: a very long and narrow picture.
constexpr std::uint64_t most_decoded_pixels = 4u << 20;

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

bool readHeader(jpeg_decompress_struct* info, ErrorManager* errors, JpegSource* source) {
    if (setjmp(errors->escape) != 0) {
        return false;
    }
    jpeg_create_decompress(info);
    source->install(info);
    jpeg_read_header(info, TRUE);
    return true;
}

// A progressive JPEG, or any other of several scans, keeps the coefficients of every block of the
// whole picture until its last scan, whatever the picture is shrunk to.
std::uint64_t coefficientBytes(jpeg_decompress_struct& info) {
    if (!jpeg_has_multiple_scans(&info)) {
        return 0;
    }
    std::uint64_t bytes = 0;
    for (int index = 0; index < info.num_components; ++index) {
        const jpeg_component_info& component = info.comp_info[index];
        const auto round_up = [](std::uint64_t blocks, int factor) {
            return (blocks + factor - 1) / factor * factor;
        };
        bytes += round_up(component.width_in_blocks, component.h_samp_factor) *
                 round_up(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
    }
    return bytes;
}

void refuseJpegPastBounds(jpeg_decompress_struct& info, std::uint64_t file_bytes) {
    if (info.arith_code && file_bytes > most_arithmetic_jpeg_bytes) {
        throw PictureError("JPEG: " + std::to_string(file_bytes) +
                           " bytes of arithmetic coding take too long to decode");
    }
    if (!jpeg_has_multiple_scans(&info) && file_bytes > most_jpeg_bytes) {
        throw PictureError("JPEG: " + std::to_string(file_bytes) +
                           " bytes take too long to decode");
    }
    const std::uint64_t pixels = std::uint64_t{info.image_width} * info.image_height;
    if (pixels > most_jpeg_pixels) {
        throw PictureError("JPEG: " + std::to_string(info.image_width) + " x " +
                           std::to_string(info.image_height) + " pixels is past the bound");
    }
    if (coefficientBytes(info) > most_working_bytes) {
        throw PictureError(
            "JPEG: the coefficients of so large a progressive picture are past the "
            "bound");
    }
}

[[noreturn]] void stop(jpeg_decompress_struct* info, const char* why) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", why);
    std::longjmp(errors->escape, 1);
}

[[noreturn]] void refuseScans(jpeg_decompress_struct* info) {
    char why[32];
    std::snprintf(why, sizeof why, "more than %d scans", most_jpeg_scans);
    stop(info, why);
}

// Reading the clock costs about a microsecond: every sixteenth row is often enough.
constexpr long rows_between_clock_reads = 16;

void checkBudget(jpeg_decompress_struct* info, const WorkBudget& budget, long row) {
    if (row % rows_between_clock_reads == 0 && budget.spent()) {
        stop(info, "decoding took longer than any picture may");
    }
}

// libjpeg's progress monitor, and the budget it checks as rows are drawn.
struct Progress {
    jpeg_progress_mgr base{};
    const WorkBudget* budget = nullptr;
};

// Every scan of a progressive JPEG passes over the whole picture, and a small file can hold
// thousands of them.
void watchProgress(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > most_jpeg_scans) {
        refuseScans(info);
    }
    const auto* progress = reinterpret_cast<const Progress*>(info->progress);
    checkBudget(info, *progress->budget, progress->base.pass_counter);
}

bool chooseOutput(jpeg_decompress_struct* info, ErrorManager* errors, int eighths) {
    if (setjmp(errors->escape) != 0) {
        return false;
    }
    // Backs the checks above from inside the library: a buffer of the whole picture larger than
    // this would need a backing store, which this build of libjpeg refuses with an error.
    info->mem->max_memory_to_use = static_cast<long>(most_working_bytes);
    info->scale_num = static_cast<unsigned int>(eighths);
    info->scale_denom = 8;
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

// Reads scans of a progressive picture while their bytes, and the blocks they visit, stay within
// the bounds; the picture is then drawn from the coefficients read so far. Its first scans carry
// the low frequencies, which is all a picture shrunk to the panel shows, so a costly picture loses
// nothing visible, and a cheap one is read whole. The library calls no progress monitor while it
// consumes input, so the scans are counted here.
void consumeScansWithinBound(jpeg_decompress_struct* info, const JpegSource& source,
                             const WorkBudget& budget) {
    std::uint64_t blocks = 0;
    long rows = 0;
    int status = JPEG_SUSPENDED;
    do {
        status = jpeg_consume_input(info);
        if (status == JPEG_ROW_COMPLETED) {
            blocks +=
                std::uint64_t{info->MCUs_per_row} * static_cast<unsigned>(info->blocks_in_MCU);
            checkBudget(info, budget, ++rows);
        } else if (status == JPEG_REACHED_SOS && info->input_scan_number > most_jpeg_scans) {
            refuseScans(info);
        }
    } while (status != JPEG_REACHED_EOI && status != JPEG_SUSPENDED &&
             source.consumed(*info) <= most_scan_bytes_read && blocks <= most_scan_blocks_read);
}

bool startReading(jpeg_decompress_struct* info, ErrorManager* errors, const JpegSource& source,
                  const WorkBudget& budget) {
    if (setjmp(errors->escape) != 0) {
        return false;
    }
    const bool progressive = jpeg_has_multiple_scans(info);
    info->buffered_image = progressive ? TRUE : FALSE;
    jpeg_start_decompress(info);
    if (progressive) {
        consumeScansWithinBound(info, source, budget);
        jpeg_start_output(info, info->input_scan_number);
    }
    return true;
}

// Reads up to `count` rows, packed from `pixels` on. Nothing past the last row asked for is read:
// the owner ends the decompression.
bool readRows(jpeg_decompress_struct* info, ErrorManager* errors, unsigned char* pixels,
              std::size_t row_bytes, JDIMENSION count, JDIMENSION* read) {
    if (setjmp(errors->escape) != 0) {
        return false;
    }
    while (*read < count && info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + *read * row_bytes;
        *read += jpeg_read_scanlines(info, &row, 1);
    }
    return true;
}

bool startCompressing(jpeg_compress_struct* info, ErrorManager* errors, Destination* destination,
                      int width, int height, int bands) {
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
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    return true;
}

bool compressRow(jpeg_compress_struct* info, ErrorManager* errors, const unsigned char* pixels) {
    if (setjmp(errors->escape) != 0) {
        return false;
    }
    // libjpeg only reads the rows it is given, though its interface takes them writable.
    JSAMPROW row = const_cast<unsigned char*>(pixels);
    jpeg_write_scanlines(info, &row, 1);
    return true;
}

bool finishCompressing(jpeg_compress_struct* info, ErrorManager* errors) {
    if (setjmp(errors->escape) != 0) {
        return false;
    }
    jpeg_finish_compress(info);
    return true;
}

// An Adobe marker means CMYK stored inverted, as Photoshop writes it, and libjpeg writes one on
// every CMYK file it makes.
void invert(std::uint8_t* samples, std::size_t count) {
    for (std::uint8_t* sample = samples; sample < samples + count; ++sample) {
        *sample = static_cast<std::uint8_t>(255 - *sample);
    }
}

// Chooses the eighths of its size a JPEG of the declared width × height is decoded at.
using EighthsChoice = std::function<int(std::uint64_t width, std::uint64_t height)>;

EighthsChoice forSide(int side) {
    return [side](std::uint64_t width, std::uint64_t height) {
        return jpegScaleEighths(width, height, side, most_decoded_pixels);
    };
}

// A JPEG checked against the bounds and opened, whose rows are read top to bottom at the eighths
// of its size `eighths` chooses, within the budget.
class JpegRows {
public:
    // The source outlives the rows read from it.
    JpegRows(JpegSource& source, const EighthsChoice& eighths, const WorkBudget& budget) {
        jpeg_decompress_struct& info = decompressor.info;
        if (!readHeader(&info, &decompressor.errors, &source)) {
            fail(decompressor.errors);
        }
        refuseJpegPastBounds(info, source.totalBytes());
        progress.base.progress_monitor = watchProgress;
        progress.budget = &budget;
        info.progress = &progress.base;
        if (!chooseOutput(&info, &decompressor.errors,
                          eighths(info.image_width, info.image_height)) ||
            !startReading(&info, &decompressor.errors, source, budget)) {
            fail(decompressor.errors);
        }
    }
    JpegRows(const JpegRows&) = delete;
    JpegRows& operator=(const JpegRows&) = delete;

    int width() const { return static_cast<int>(decompressor.info.output_width); }
    int height() const { return static_cast<int>(decompressor.info.output_height); }
    int bands() const { return decompressor.info.output_components; }

    // Reads up to `count` rows, packed from `into` on, and returns how many; none only once every
    // row has been read.
    int read(std::uint8_t* into, int count) {
        const std::size_t row_bytes = static_cast<std::size_t>(width()) * bands();
        JDIMENSION rows = 0;
        if (!readRows(&decompressor.info, &decompressor.errors, into, row_bytes,
                      static_cast<JDIMENSION>(count), &rows)) {
            fail(decompressor.errors);
        }
        if (bands() == 4 && decompressor.info.saw_Adobe_marker) {
            invert(into, rows * row_bytes);
        }
        return static_cast<int>(rows);
    }

private:
    Decompressor decompressor;
    Progress progress;
};

std::string encodedPanelFrom(JpegSource& source, int side, const WorkBudget& budget,
                             ResizeMemory& memory) {
    PixelBuffer shrunk;
    {
        JpegRows jpeg(source, forSide(side), budget);
        const RowReader read_rows = [&jpeg](std::uint8_t* into, int count) {
            return jpeg.read(into, count);
        };
        shrunk =
            lanczosShrinkRows(read_rows, jpeg.width(), jpeg.height(), jpeg.bands(), side, memory);
    }
    // The decoder's memory, a progressive picture's coefficients above all, is let go first; each
    // row of the panel goes to the encoder as it is made.
    JpegWriter writer(side, side, shrunk.bands);
    lanczosResizeRows(
        shrunk.pixels.data(), shrunk.width, shrunk.height, shrunk.bands, side, side,
        [&writer](const std::uint8_t* row, int) { writer.writeRow(row); }, memory);
    return writer.finish();
}

}  // namespace

int jpegScaleEighths(std::uint64_t width, std::uint64_t height, int side,
                     std::uint64_t most_pixels) {
    const auto side_at = [](std::uint64_t full, int eighths) { return full * eighths / 8; };
    const std::uint64_t least = 2 * static_cast<std::uint64_t>(side);
    int eighths = 1;
    while (eighths < 8 && (side_at(width, eighths) < least || side_at(height, eighths) < least)) {
        ++eighths;
    }
    while (eighths > 1 && side_at(width, eighths) * side_at(height, eighths) > most_pixels) {
        --eighths;
    }
    return eighths;
}

PixelBuffer decodeJpeg(std::string_view bytes, int side, const WorkBudget& budget) {
    JpegSource source(bytes);
    JpegRows jpeg(source, forSide(side), budget);
    PixelBuffer picture{jpeg.width(), jpeg.height(), jpeg.bands(), {}};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * picture.bands);
    jpeg.read(picture.pixels.data(), picture.height);
    return picture;
}

std::string encodedJpegPanel(std::string_view bytes, int side, const WorkBudget& budget,
                             ResizeMemory& memory) {
    JpegSource source(bytes);
    return encodedPanelFrom(source, side, budget, memory);
}

std::string encodedJpegPanelOfFile(std::string_view first, files::FileReader& rest, int side,
                                   const WorkBudget& budget, ResizeMemory& memory) {
    JpegSource source(first, &rest);
    return encodedPanelFrom(source, side, budget, memory);
}

int jpegFittedEighths(std::uint64_t width, std::uint64_t height, PictureSize fitted) {
    const auto side_at = [](std::uint64_t full, int eighths) { return full * eighths / 8; };
    const auto reaches = [&](int eighths, int times) {
        return side_at(width, eighths) >= times * static_cast<std::uint64_t>(fitted.width) &&
               side_at(height, eighths) >= times * static_cast<std::uint64_t>(fitted.height);
    };
    int eighths = 1;
    while (eighths < 8 && !reaches(eighths, 2)) {
        ++eighths;
    }
    while (eighths > 1 &&
           side_at(width, eighths) * side_at(height, eighths) > most_decoded_pixels) {
        --eighths;
    }
    while (eighths < 8 && !reaches(eighths, 1)) {
        ++eighths;
    }
    return eighths;
}

PixelBuffer jpegFitted(std::string_view first, files::FileReader* rest, const FitChoice& fit,
                       const WorkBudget& budget) {
    JpegSource source(first, rest);
    PictureSize fitted;
    const EighthsChoice eighths = [&](std::uint64_t width, std::uint64_t height) {
        fitted = fit(width, height);
        return jpegFittedEighths(width, height, fitted);
    };
    // One picture: its weights and scratch serve nothing after it.
    ResizeMemory memory;
    PixelBuffer shrunk;
    {
        JpegRows jpeg(source, eighths, budget);
        const RowReader read_rows = [&jpeg](std::uint8_t* into, int count) {
            return jpeg.read(into, count);
        };
        shrunk = lanczosShrinkRows(read_rows, jpeg.width(), jpeg.height(), jpeg.bands(),
                                   fitted.height, memory);
    }
    return lanczosResize(shrunk.pixels.data(), shrunk.width, shrunk.height, shrunk.bands,
                         fitted.width, fitted.height, memory);
}

struct JpegWriter::State {
    Compressor compressor;
    std::size_t row_bytes = 0;
    // A CMYK row inverted, as libjpeg's Adobe marker says it is stored.
    std::vector<std::uint8_t> inverted;
};

JpegWriter::JpegWriter(int width, int height, int bands) : state(std::make_unique<State>()) {
    if (bands != 1 && bands != 3 && bands != 4) {
        throw PictureError("JPEG holds 1, 3 or 4 bands, not " + std::to_string(bands));
    }
    state->row_bytes = static_cast<std::size_t>(width) * bands;
    if (bands == 4) {
        state->inverted.resize(state->row_bytes);
    }
    Compressor& compressor = state->compressor;
    // Room for the usual result at once; growing doubles it.
    compressor.destination.capacity =
        state->row_bytes * static_cast<std::size_t>(height) / 4 + 4096;
    if (!startCompressing(&compressor.info, &compressor.errors, &compressor.destination, width,
                          height, bands)) {
        fail(compressor.errors);
    }
}

JpegWriter::~JpegWriter() = default;

void JpegWriter::writeRow(const std::uint8_t* row) {
    if (!state->inverted.empty()) {
        std::copy_n(row, state->row_bytes, state->inverted.data());
        invert(state->inverted.data(), state->row_bytes);
        row = state->inverted.data();
    }
    if (!compressRow(&state->compressor.info, &state->compressor.errors, row)) {
        fail(state->compressor.errors);
    }
}

std::string JpegWriter::finish() {
    Compressor& compressor = state->compressor;
    if (!finishCompressing(&compressor.info, &compressor.errors)) {
        fail(compressor.errors);
    }
    const std::size_t written =
        compressor.destination.capacity - compressor.destination.base.free_in_buffer;
    return std::string(reinterpret_cast<const char*>(compressor.destination.data), written);
}

std::string encodeJpeg(const PixelBuffer& picture) {
    JpegWriter writer(picture.width, picture.height, picture.bands);
    const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * picture.bands;
    for (int y = 0; y < picture.height; ++y) {
        writer.writeRow(picture.pixels.data() + static_cast<std::size_t>(y) * row_bytes);
    }
    return writer.finish();
}

}  // namespace picture
