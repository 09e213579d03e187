#include "picture/PanelPicture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "DecodedPicture.h"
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

// Three bands out of four: the fourth dropped, or, for colours premultiplied by their opacity,
// laid onto the backdrop.
PixelBuffer toRgb(const PixelBuffer& four, bool premultiplied, Backdrop backdrop) {
    // What the backdrop adds to each band at each opacity, rounded so that a white backdrop adds
    // exactly the transparency: a look-up per sample in place of a division.
    const int behind[3] = {backdrop.red, backdrop.green, backdrop.blue};
    std::uint8_t shown[3][256];
    for (int band = 0; band < 3; ++band) {
        for (int alpha = 0; alpha < 256; ++alpha) {
            const int clear = premultiplied ? 255 - alpha : 0;
            shown[band][alpha] = static_cast<std::uint8_t>((clear * behind[band] + 127) / 255);
        }
    }
    PixelBuffer rgb{four.width, four.height, 3, {}};
    rgb.pixels.resize(static_cast<std::size_t>(rgb.width) * rgb.height * 3);
    const std::uint8_t* in = four.pixels.data();
    std::uint8_t* out = rgb.pixels.data();
    const std::size_t count = four.pixels.size() / 4;
    for (std::size_t pixel = 0; pixel < count; ++pixel, in += 4, out += 3) {
        // Read whole before any byte is written, which could otherwise alias them.
        const unsigned red = in[0];
        const unsigned green = in[1];
        const unsigned blue = in[2];
        const unsigned alpha = in[3];
        out[0] = static_cast<std::uint8_t>(std::min(255u, red + shown[0][alpha]));
        out[1] = static_cast<std::uint8_t>(std::min(255u, green + shown[1][alpha]));
        out[2] = static_cast<std::uint8_t>(std::min(255u, blue + shown[2][alpha]));
    }
    return rgb;
}

std::string render(std::string_view picture_bytes, int side, Backdrop backdrop) {
    const WorkBudget budget(most_decoding_time);
    const PictureFormat format = recognised(picture_bytes);
    if (format == PictureFormat::jpeg) {
        // Grey, RGB or CMYK, as the file holds it.
        return encodeJpeg(jpegPanel(picture_bytes, side, budget));
    }
    const DecodedPicture picture = decode(picture_bytes, format, side, budget);
    PixelBuffer panel =
        lanczosResize(picture.pixels, picture.width, picture.height, picture.bands, side, side);
    if (picture.samples == Samples::rgbx || picture.samples == Samples::premultiplied_rgba) {
        panel = toRgb(panel, picture.samples == Samples::premultiplied_rgba, backdrop);
    }
    return encodeJpeg(panel);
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

std::string renderFile(const std::filesystem::path& path, int side, Backdrop backdrop) {
    files::FileReader file(path);
    if (file.size() > most_file_bytes) {
        throw PictureError("larger than any picture the collection holds: " + path.u8string());
    }
    const auto size = static_cast<std::size_t>(file.size());
    std::string bytes(std::min(size, head_bytes), '\0');
    bytes.resize(readInto(file, bytes.data(), bytes.size()));
    if (bytes.size() < size && recognisePicture(bytes) == PictureFormat::jpeg) {
        const WorkBudget budget(most_decoding_time);
        return encodeJpeg(jpegPanelOfFile(bytes, file, side, budget));
    }
    return render(file.readAll(std::move(bytes)), side, backdrop);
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

std::string renderPanelJpeg(std::string_view picture_bytes, int side, Backdrop backdrop) {
    return orPictureError([&] { return render(picture_bytes, side, backdrop); });
}

std::string renderPanelJpegOfFile(const std::filesystem::path& path, int side, Backdrop backdrop) {
    try {
        return orPictureError([&] { return renderFile(path, side, backdrop); });
    } catch (const std::filesystem::filesystem_error& error) {
        throw PictureError(error.what());
    }
}

}  // namespace picture
