#include "picture/FittedPicture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <webp/decode.h>

#include "DecodedPicture.h"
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

// A WebP is scaled to the result while it is decoded, so its size is needed first.
DecodedPicture decodeFittedWebp(std::string_view bytes, PictureSize room, PictureSize& fitted,
                                const WorkBudget& budget) {
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &width,
                     &height)) {
        throw PictureError("WebP: no header that can be read");
    }
    fitted =
        fittedSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), room);
    return decodeWebpAt(bytes, fitted.width, fitted.height, budget);
}

// Every format but JPEG, decoded whole within the same bounds as for a panel.
DecodedPicture decodeFitted(std::string_view bytes, PictureSize room, PictureSize& fitted,
                            const WorkBudget& budget) {
    bool scaled = false;
    DecodedPicture picture = decodeWhole(
        bytes, recognisedPicture(bytes),
        [&](std::string_view webp) {
            scaled = true;
            return decodeFittedWebp(webp, room, fitted, budget);
        },
        budget);
    if (!scaled) {
        fitted = fittedSize(static_cast<std::uint64_t>(picture.width),
                            static_cast<std::uint64_t>(picture.height), room);
    }
    return picture;
}

// Grey, RGB, CMYK (stored plainly), RGB and a byte to ignore, or RGBA premultiplied, as RGB.
PixelBuffer toRgb(const PixelBuffer& in, Samples samples, Backdrop backdrop) {
    if (in.bands == 3) {
        return in;
    }
    PixelBuffer rgb{in.width, in.height, 3, {}};
    const std::size_t pixels = static_cast<std::size_t>(in.width) * in.height;
    rgb.pixels.resize(pixels * 3);
    const int behind[3] = {backdrop.red, backdrop.green, backdrop.blue};
    const std::uint8_t* from = in.pixels.data();
    std::uint8_t* to = rgb.pixels.data();
    for (std::size_t pixel = 0; pixel < pixels; ++pixel, from += in.bands, to += 3) {
        for (int band = 0; band < 3; ++band) {
            int value = 0;
            if (in.bands == 1) {
                value = from[0];
            } else if (samples == Samples::premultiplied_rgba) {
                // Rounded, so that a white backdrop adds exactly the transparency.
                value = std::min(255, from[band] + ((255 - from[3]) * behind[band] + 127) / 255);
            } else if (samples == Samples::rgbx) {
                value = from[band];
            } else {
                // Ink absorbs: what is left of the light after the colour's ink and the black.
                value = ((255 - from[band]) * (255 - from[3]) + 127) / 255;
            }
            to[band] = static_cast<std::uint8_t>(value);
        }
    }
    return rgb;
}

PixelBuffer renderFile(const std::filesystem::path& path, PictureSize room, Backdrop backdrop) {
    PictureFile file(path);
    const WorkBudget budget(most_decoding_time);
    if (recognisePicture(file.head) == PictureFormat::jpeg) {
        const FitChoice fit = [room](std::uint64_t width, std::uint64_t height) {
            return fittedSize(width, height, room);
        };
        // Grey, RGB or CMYK, as the file holds it: none of them with opacity, so four bands are
        // inks.
        return toRgb(jpegFitted(file.head, file.whole() ? nullptr : &file.reader, fit, budget),
                     Samples::rgb, backdrop);
    }
    const std::string bytes = file.readAll();
    PictureSize fitted;
    const DecodedPicture picture = decodeFitted(bytes, room, fitted, budget);
    if (picture.width == fitted.width && picture.height == fitted.height) {
        PixelBuffer same{picture.width, picture.height, picture.bands, {}};
        same.pixels.assign(picture.pixels,
                           picture.pixels + static_cast<std::size_t>(picture.width) *
                                                picture.height * picture.bands);
        return toRgb(same, picture.samples, backdrop);
    }
    const PixelBuffer resized = lanczosResize(picture.pixels, picture.width, picture.height,
                                              picture.bands, fitted.width, fitted.height);
    return toRgb(resized, picture.samples, backdrop);
}

}  // namespace

PictureSize fittedSize(std::uint64_t width, std::uint64_t height, PictureSize room) {
    if (width == 0 || height == 0) {
        return {1, 1};
    }
    const auto wide = static_cast<double>(width);
    const auto high = static_cast<double>(height);
    double scale = std::min({1.0, std::max(1, room.width) / wide, std::max(1, room.height) / high});
    scale = std::min(scale, std::sqrt(static_cast<double>(most_fitted_pixels) / (wide * high)));
    // Floored, so that rounding never takes a side past the room.
    const auto side = [scale](double full) {
        return static_cast<int>(std::max(1.0, std::floor(full * scale + 1e-9)));
    };
    return {side(wide), side(high)};
}

PixelBuffer renderFittedOfFile(const std::filesystem::path& path, PictureSize room,
                               Backdrop backdrop) {
    return orPictureError([&] { return renderFile(path, room, backdrop); });
}

}  // namespace picture
