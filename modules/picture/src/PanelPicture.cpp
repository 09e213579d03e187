#include "picture/PanelPicture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "DecodedImage.h"
#include "DecodedPicture.h"
#include "Flattening.h"
#include "PictureFile.h"
#include "PictureFormat.h"
#include "QtPictureDecoder.h"
#include "WholePicture.h"
#include "WorkBudget.h"
#include "jpeg/JpegCodec.h"
#include "picture/LanczosResize.h"
#include "picture/PictureBounds.h"
#include "png/PngDecoder.h"
#include "webp/WebpDecoder.h"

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
    return recognisedPicture(bytes);
}

std::string render(std::string_view picture_bytes, int side, Backdrop backdrop,
                   ResizeMemory& memory, QImage* decoded = nullptr) {
    const WorkBudget budget(most_decoding_time);
    const PictureFormat format = recognised(picture_bytes);
    if (format == PictureFormat::jpeg) {
        // Grey, RGB or CMYK, as the file holds it.
        return encodedJpegPanel(picture_bytes, side, budget, memory);
    }
    const DecodedPicture picture = decodeWhole(
        picture_bytes, format,
        [&](std::string_view webp) { return decodeWebp(webp, lanczos_headroom * side, budget); },
        budget);
    if (decoded != nullptr) {
        *decoded = imageOf(picture);
    }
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

std::string renderFile(const std::filesystem::path& path, int side, Backdrop backdrop,
                       ResizeMemory& memory, QImage* decoded) {
    PictureFile file(path);
    if (!file.whole() && recognisePicture(file.head) == PictureFormat::jpeg) {
        const WorkBudget budget(most_decoding_time);
        return encodedJpegPanelOfFile(file.head, file.reader, side, budget, memory);
    }
    return render(file.readAll(), side, backdrop, memory, decoded);
}

}  // namespace

std::string PanelMaker::renderPanelJpeg(std::string_view picture_bytes, int side,
                                        Backdrop backdrop) {
    return orPictureError([&] { return render(picture_bytes, side, backdrop, memory); });
}

std::string PanelMaker::renderPanelJpegOfFile(const std::filesystem::path& path, int side,
                                              Backdrop backdrop, QImage* decoded) {
    if (decoded != nullptr) {
        *decoded = QImage();
    }
    return orPictureError([&] { return renderFile(path, side, backdrop, memory, decoded); });
}

std::string renderPanelJpeg(std::string_view picture_bytes, int side, Backdrop backdrop) {
    return PanelMaker().renderPanelJpeg(picture_bytes, side, backdrop);
}

std::string renderPanelJpegOfFile(const std::filesystem::path& path, int side, Backdrop backdrop) {
    return PanelMaker().renderPanelJpegOfFile(path, side, backdrop, nullptr);
}

}  // namespace picture
