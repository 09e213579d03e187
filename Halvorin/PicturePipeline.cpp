#include "PicturePipeline.h"

#include <cstring>
#include <memory>
#include <mutex>

#include <vips/vips8>

#include "LanczosUpscale.h"

using vips::VImage;

namespace {

// Shrink-on-load must leave the Lanczos step at least this many times the target size, or the
// result would be a box filter's rather than a Lanczos resample's.
constexpr int kLanczosHeadroom = 2;

struct GFree {
    void operator()(void* memory) const { g_free(memory); }
};

struct BlobUnref {
    void operator()(VipsBlob* blob) const { vips_area_unref(reinterpret_cast<VipsArea*>(blob)); }
};

bool isJpeg(std::string_view bytes) {
    const char* loader = vips_foreign_find_load_buffer(bytes.data(), bytes.size());
    return loader != nullptr && std::strcmp(loader, "VipsForeignLoadJpegBuffer") == 0;
}

// The largest power-of-two reduction the JPEG decoder may apply while both sides stay at least the
// headroom above the target.
int jpegShrinkFactor(const VImage& header, int side) {
    int factor = 1;
    const int floor = kLanczosHeadroom * side;
    while (factor < 8 && header.width() / (factor * 2) >= floor &&
           header.height() / (factor * 2) >= floor) {
        factor *= 2;
    }
    return factor;
}

// Decodes by content, never by a file name. Orientation tags stay unapplied: autorotation is off by
// default and no operation below reads the tag.
VImage decode(std::string_view bytes, int side) {
    const VipsAccess sequential = VIPS_ACCESS_SEQUENTIAL;
    VImage image = VImage::new_from_buffer(bytes.data(), bytes.size(), "",
                                           VImage::option()->set("access", sequential));
    if (isJpeg(bytes)) {
        const int shrink = jpegShrinkFactor(image, side);
        if (shrink > 1) {
            image = VImage::new_from_buffer(
                bytes.data(), bytes.size(), "",
                VImage::option()->set("access", sequential)->set("shrink", shrink));
        }
    }
    return image;
}

// Eight bits per sample without transparency, which is all a JPEG can hold.
VImage toOpaqueBytes(VImage image) {
    if (image.format() == VIPS_FORMAT_USHORT) {
        image = image.colourspace(image.bands() <= 2 ? VIPS_INTERPRETATION_B_W
                                                     : VIPS_INTERPRETATION_sRGB);
    }
    if (image.has_alpha()) {
        image = image.flatten(VImage::option()->set("background", std::vector<double>{255.0}));
    }
    if (image.format() != VIPS_FORMAT_UCHAR) {
        image = image.cast(VIPS_FORMAT_UCHAR);
    }
    return image;
}

VImage reduceTo(VImage image, int side) {
    const VipsKernel lanczos3 = VIPS_KERNEL_LANCZOS3;
    const double vshrink = static_cast<double>(image.height()) / side;
    if (vshrink > 1.0) {
        image = image.reducev(vshrink, VImage::option()->set("kernel", lanczos3));
    }
    const double hshrink = static_cast<double>(image.width()) / side;
    if (hshrink > 1.0) {
        image = image.reduceh(hshrink, VImage::option()->set("kernel", lanczos3));
    }
    return image;
}

std::string encodeJpeg(const VImage& image) {
    // Metadata is dropped so that a colour profile carried along can't be applied further on.
    std::unique_ptr<VipsBlob, BlobUnref> blob(
        image.jpegsave_buffer(VImage::option()->set("strip", true)));
    std::size_t size = 0;
    const void* data = vips_blob_get(blob.get(), &size);
    return std::string(static_cast<const char*>(data), size);
}

// Enlarges whatever axis is still short of the target with our own Lanczos filter, then encodes.
std::string enlargeAndEncode(const VImage& image, int side) {
    std::size_t size = 0;
    std::unique_ptr<void, GFree> memory(image.write_to_memory(&size));
    PixelBuffer in{image.width(), image.height(), image.bands(), {}};
    const auto* bytes = static_cast<const std::uint8_t*>(memory.get());
    in.pixels.assign(bytes, bytes + size);
    PixelBuffer out = lanczosUpscale(in, side, side);
    VImage enlarged = VImage::new_from_memory(out.pixels.data(), out.pixels.size(), out.width,
                                              out.height, out.bands, VIPS_FORMAT_UCHAR)
                          .copy(VImage::option()->set("interpretation", image.interpretation()));
    return encodeJpeg(enlarged);
}

}  // namespace

void startImageLibrary() {
    static std::once_flag started;
    std::call_once(started, [] {
        if (vips_init("Halvorin") != 0) {
            throw PictureError("the image library could not start");
        }
        // Every query reads a file the crawler may have just replaced, so a cached decode would be
        // stale; and one picture at a time gains nothing from worker threads.
        vips_cache_set_max(0);
        vips_concurrency_set(1);
    });
}

std::string renderPanelJpeg(std::string_view picture_bytes, int side) {
    startImageLibrary();
    try {
        VImage image = reduceTo(toOpaqueBytes(decode(picture_bytes, side)), side);
        if (image.width() == side && image.height() == side) {
            return encodeJpeg(image);
        }
        return enlargeAndEncode(image, side);
    } catch (const vips::VError& error) {
        vips_error_clear();
        throw PictureError(error.what());
    }
}
