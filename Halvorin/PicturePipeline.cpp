#include "PicturePipeline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <vips/vips8>

#include "JpegCodec.h"
#include "LanczosResize.h"

using vips::VImage;

namespace {

// Shrink-on-load must leave the Lanczos step at least this many times the target size, or the
// result would be a box filter's rather than a Lanczos resample's.
constexpr int kLanczosHeadroom = 2;

// The most decoded bytes the Lanczos step holds in memory at once; a bigger picture streams
// through the image library's own reduction instead, so a huge picture can't exhaust memory.
constexpr std::size_t kInMemoryBytes = 16u << 20;

// The decoded size of the bulk of pictures, kept from one picture to the next.
constexpr std::size_t kKeptDecodedBytes = 4u << 20;

// About how many decoded bytes each request to the image library covers.
constexpr std::size_t kStripBytes = 96u << 10;

struct GFree {
    void operator()(void* memory) const { g_free(memory); }
};

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};

// The loader the image library picked by content, as it notes on every image it loads; asking it
// to pick again would read the header a second time.
bool isJpeg(const VImage& image) {
    const char* loader = nullptr;
    return vips_image_get_string(image.get_image(), "vips-loader", &loader) == 0 &&
           std::strncmp(loader, "jpegload", 8) == 0;
}

// Decodes by content, never by a file name. Orientation tags stay unapplied: autorotation is off by
// default and no operation below reads the tag.
VImage decode(std::string_view bytes, int side) {
    const VipsAccess sequential = VIPS_ACCESS_SEQUENTIAL;
    VImage image = VImage::new_from_buffer(bytes.data(), bytes.size(), "",
                                           VImage::option()->set("access", sequential));
    if (isJpeg(image)) {
        const int shrink = jpegShrinkFactor(image.width(), image.height(), kLanczosHeadroom * side);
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
    // A JPEG holds grey, RGB or CMYK; any further bands are ones no viewer would show.
    const bool cmyk = image.bands() == 4 && image.interpretation() == VIPS_INTERPRETATION_CMYK;
    if (image.bands() != 1 && image.bands() != 3 && !cmyk) {
        image = image.extract_band(0, VImage::option()->set("n", image.bands() >= 3 ? 3 : 1));
    }
    return image;
}

// Lanczos reduction by the image library, on the axes that shrink.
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

// The Lanczos step runs on the decoded pixels in memory, where it needs none of the image library's
// per-operation machinery; nor does encoding, for which the library's own call costs more than the
// compression itself at the panel's size.
std::string resampleAndEncode(const std::uint8_t* pixels, const VImage& image, int side) {
    return encodeJpeg(
        lanczosResize(pixels, image.width(), image.height(), image.bands(), side, side));
}

// Decodes the picture on this thread, strip by strip, straight into a buffer kept from one picture
// to the next. The library's own sinks hand every few lines to a worker thread and back, and asked
// for the whole picture at once it holds several copies of it in fresh memory; for a picture of the
// website's size either costs about as much as the decoding itself.
std::string decodeHereResampleAndEncode(const VImage& image, int side) {
    thread_local std::vector<std::uint8_t> decoded;
    // Whatever happens to this picture, a buffer grown past the usual pictures' size goes with it.
    struct LetGoIfLarge {
        std::vector<std::uint8_t>& buffer;
        ~LetGoIfLarge() {
            if (buffer.capacity() > kKeptDecodedBytes) {
                buffer = {};
            }
        }
    } let_go{decoded};
    const std::size_t row = VIPS_IMAGE_SIZEOF_LINE(image.get_image());
    const std::size_t size = row * static_cast<std::size_t>(image.height());
    decoded.resize(std::max(decoded.size(), size));
    const VImage target = VImage::new_from_memory(decoded.data(), size, image.width(),
                                                  image.height(), image.bands(), image.format());
    {
        const std::unique_ptr<VipsRegion, GObjectUnref> source(vips_region_new(image.get_image()));
        const std::unique_ptr<VipsRegion, GObjectUnref> destination(
            vips_region_new(target.get_image()));
        VipsRect whole{0, 0, image.width(), image.height()};
        if (!source || !destination || vips_region_image(destination.get(), &whole) != 0) {
            throw vips::VError();
        }
        // Strips small enough that the library's buffers for them are reused, not mapped afresh.
        const int strip = std::max(16, static_cast<int>(kStripBytes / row) / 16 * 16);
        for (int top = 0; top < image.height(); top += strip) {
            VipsRect lines{0, top, image.width(), std::min(strip, image.height() - top)};
            if (vips_region_prepare_to(source.get(), destination.get(), &lines, 0, top) != 0) {
                throw vips::VError();
            }
        }
    }
    return resampleAndEncode(decoded.data(), image, side);
}

// A picture too large to hold decoded streams through the library's own Lanczos reduction, strip
// by strip; only what is left, at most the panel's size on an axis that shrinks, is held.
std::string streamResampleAndEncode(const VImage& image, int side) {
    const VImage reduced = reduceTo(image, side);
    std::size_t size = 0;
    const std::unique_ptr<void, GFree> memory(reduced.write_to_memory(&size));
    return resampleAndEncode(static_cast<const std::uint8_t*>(memory.get()), reduced, side);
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
    // JPEG, the bulk of pictures, goes straight to libjpeg: the image library's threads and regions
    // around the same decoder cost about as much as the decoding itself.
    if (looksLikeJpeg(picture_bytes)) {
        const std::optional<PixelBuffer> decoded =
            decodeJpeg(picture_bytes, kLanczosHeadroom * side, kInMemoryBytes);
        if (decoded) {
            return encodeJpeg(lanczosResize(decoded->pixels.data(), decoded->width, decoded->height,
                                            decoded->bands, side, side));
        }
    }
    try {
        const VImage image = toOpaqueBytes(decode(picture_bytes, side));
        if (static_cast<double>(image.width()) * image.height() * image.bands() >
            static_cast<double>(kInMemoryBytes)) {
            return streamResampleAndEncode(image, side);
        }
        return decodeHereResampleAndEncode(image, side);
    } catch (const vips::VError& error) {
        vips_error_clear();
        throw PictureError(error.what());
    }
}
