#include "picture/PanelPicture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <vector>

#include "DecodedPicture.h"
#include "Flattening.h"
#include "JpegCodec.h"
#include "PictureFormat.h"
#include "PngDecoder.h"
#include "QtPictureDecoder.h"
#include "WebpDecoder.h"
#include "WorkBudget.h"
#include "files/FileReader.h"
#include "picture/LanczosResize.h"
#include "picture/PictureBounds.h"

namespace picture {

namespace {

// Shrinking a WebP while decoding must leave the Lanczos step at least this many times the target
// size, or the result would be libwebp's coarse filter's rather than a Lanczos resample's. The JPEG
// decoder, whose scales come in eighths, keeps the same headroom itself.
constexpr int lanczos_headroom = 2;

PictureFormat recognised(std::string_view bytes) {
    // Bounded here too, since the decoders take sizes in an int or a 32-bit long.
    if (bytes.size() > most_file_bytes) {
        throw PictureError("larger than any picture the collection holds");
    }
    const std::optional<PictureFormat> format = recognisePicture(bytes);
    if (!format) {
        throw PictureError("not a picture in a format the web serves photos in");
    }
    return *format;
}

// Every format but JPEG, decoded whole.
DecodedPicture decode(std::string_view bytes, PictureFormat format, int side,
                      const WorkBudget& budget) {
    switch (format) {
        case PictureFormat::png:
            return decodePng(bytes, budget);
        case PictureFormat::webp:
            return decodeWebp(bytes, lanczos_headroom * side, budget);
        default:
            return decodeWithQt(bytes, format);
    }
}

std::string render(std::string_view picture_bytes, int side, Backdrop backdrop,
                   ResizeMemory& memory) {
    const WorkBudget budget(most_decoding_time);
    const PictureFormat format = recognised(picture_bytes);
    if (format == PictureFormat::jpeg) {
        // Grey, RGB or CMYK, as the file holds it.
        return encodedJpegPanel(picture_bytes, side, budget, memory);
    }
    const DecodedPicture picture = decode(picture_bytes, format, side, budget);
    const bool four_bands =
        picture.samples == Samples::rgbx || picture.samples == Samples::premultiplied_rgba;
    // Each row of the panel goes to the encoder as it is made, never held with the others.
    JpegWriter writer(side, side, four_bands ? 3 : picture.bands);
    if (!four_bands) {
        lanczosResizeRows(
            picture.pixels, picture.width, picture.height, picture.bands, side, side,
            [&](const std::uint8_t* row, int) { writer.writeRow(row); }, memory);
        return writer.finish();
    }
    // Four bands to three a row at a time.
    const bool premultiplied = picture.samples == Samples::premultiplied_rgba;
    std::vector<std::uint8_t> flat(static_cast<std::size_t>(side) * 3);
    lanczosResizeRows(
        picture.pixels, picture.width, picture.height, picture.bands, side, side,
        [&](const std::uint8_t* row, int) {
            flattenRow(row, static_cast<std::size_t>(side), premultiplied, backdrop, flat.data());
            writer.writeRow(flat.data());
        },
        memory);
    return writer.finish();
}

// What is read of a picture file before its format is known: all of a small one, and of a large
// JPEG what libjpeg takes first.
constexpr std::size_t head_bytes = 64u << 10;

// Up to `most` bytes, fewer only at the end of the file.
std::size_t readInto(files::FileReader& file, char* into, std::size_t most) {
    std::size_t filled = 0;
    while (filled < most) {
        const std::size_t got = file.readSome(into + filled, most - filled);
        if (got == 0) {
            break;
        }
        filled += got;
    }
    return filled;
}

std::string renderFile(const std::filesystem::path& path, int side, Backdrop backdrop,
                       ResizeMemory& memory) {
    files::FileReader file(path);
    if (file.size() > most_file_bytes) {
        throw PictureError("larger than any picture the collection holds: " + path.u8string());
    }
    const auto size = static_cast<std::size_t>(file.size());
    std::string bytes(std::min(size, head_bytes), '\0');
    bytes.resize(readInto(file, bytes.data(), bytes.size()));
    if (bytes.size() < size && recognisePicture(bytes) == PictureFormat::jpeg) {
        const WorkBudget budget(most_decoding_time);
        return encodedJpegPanelOfFile(bytes, file, side, budget, memory);
    }
    return render(file.readAll(std::move(bytes)), side, backdrop, memory);
}

// Memory may run out in any decoder, however well the bounds hold: the picture then shows the
// placeholder, and the program goes on.
template <typename Render>
std::string orPictureError(const Render& render_panel) {
    try {
        return render_panel();
    } catch (const std::bad_alloc&) {
        throw PictureError("out of memory while decoding the picture");
    } catch (const std::length_error&) {
        throw PictureError("the picture needs a buffer larger than any");
    }
}

}  // namespace

std::string PanelMaker::renderPanelJpeg(std::string_view picture_bytes, int side,
                                        Backdrop backdrop) {
    return orPictureError([&] { return render(picture_bytes, side, backdrop, memory); });
}

std::string PanelMaker::renderPanelJpegOfFile(const std::filesystem::path& path, int side,
                                              Backdrop backdrop) {
    try {
        return orPictureError([&] { return renderFile(path, side, backdrop, memory); });
    } catch (const std::filesystem::filesystem_error& error) {
        throw PictureError(error.what());
    }
}

std::string renderPanelJpeg(std::string_view picture_bytes, int side, Backdrop backdrop) {
    return PanelMaker().renderPanelJpeg(picture_bytes, side, backdrop);
}

std::string renderPanelJpegOfFile(const std::filesystem::path& path, int side, Backdrop backdrop) {
    return PanelMaker().renderPanelJpegOfFile(path, side, backdrop);
}

}  // namespace picture
