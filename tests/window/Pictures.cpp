#include "Pictures.h"

#include <memory>
#include <vector>

#include <vips/vips8>

using vips::VImage;

namespace {

VImage flat(int width, int height, QColor colour) {
    return VImage::black(width, height, VImage::option()->set("bands", 3))
        .linear({1.0, 1.0, 1.0},
                {static_cast<double>(colour.red()), static_cast<double>(colour.green()),
                 static_cast<double>(colour.blue())})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

std::string take(VipsBlob* blob) {
    std::size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    std::string bytes(static_cast<const char*>(data), size);
    vips_area_unref(reinterpret_cast<VipsArea*>(blob));
    return bytes;
}

VImage flatCmyk(int width, int height, std::array<int, 4> inks) {
    return VImage::black(width, height, VImage::option()->set("bands", 4))
        .linear({1.0, 1.0, 1.0, 1.0}, std::vector<double>(inks.begin(), inks.end()))
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK));
}

}  // namespace

std::string makeJpeg(int width, int height, QColor colour) {
    return take(flat(width, height, colour).jpegsave_buffer());
}

std::string makeCmykJpeg(int width, int height, std::array<int, 4> inks) {
    return take(flatCmyk(width, height, inks).jpegsave_buffer());
}

std::string makeCmykTiff(int width, int height, std::array<int, 4> inks) {
    return take(flatCmyk(width, height, inks).tiffsave_buffer());
}

std::string makePng(int width, int height, QColor colour, int alpha) {
    VImage image = flat(width, height, colour);
    if (alpha != 255) {
        image = image.bandjoin_const({static_cast<double>(alpha)});
    }
    return take(image.pngsave_buffer());
}

std::string makeGreyJpeg(int width, int height, int level) {
    return take(flat(width, height, QColor(level, level, level))
                    .colourspace(VIPS_INTERPRETATION_B_W)
                    .jpegsave_buffer());
}

std::string makePng16(int width, int height, QColor colour) {
    const VImage wide =
        (flat(width, height, colour).cast(VIPS_FORMAT_USHORT) * 257)
            .cast(VIPS_FORMAT_USHORT)
            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
    return take(wide.pngsave_buffer());
}

std::string makeRotatedJpeg(QColor left, QColor right) {
    VImage image = flat(200, 100, left).insert(flat(100, 100, right), 100, 0);
    image.set("orientation", 6);
    return take(image.jpegsave_buffer());
}
