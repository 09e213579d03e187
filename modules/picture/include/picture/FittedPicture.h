#pragma once

#include <cstdint>
#include <filesystem>

#include "picture/PanelPicture.h"
#include "picture/PixelBuffer.h"

namespace picture {

struct PictureSize {
    int width = 0;
    int height = 0;

    bool operator==(const PictureSize& other) const {
        return width == other.width && height == other.height;
    }
};

// The most pixels a fitted picture may have, whatever room it is given: a screen of 5120 × 2880
// fits, and the result takes at most 48 MiB as RGB.
constexpr std::uint64_t most_fitted_pixels = 16u << 20;

// The largest size of the aspect ratio of a width × height picture that fits in `room`, never
// larger than the picture itself nor than most_fitted_pixels, and at least one pixel each way.
PictureSize fittedSize(std::uint64_t width, std::uint64_t height, PictureSize room);

// The picture file at `path` resampled with a Lanczos filter to fittedSize of its own size in
// `room`, as 8-bit RGB. It is recognised, bounded and decoded as renderPanelJpegOfFile does, a JPEG
// at as few eighths of its size as leave the Lanczos step twice the result where the bounds allow,
// and never fewer than reach it; transparency is laid onto `backdrop`. Throws PictureError as
// renderPanelJpegOfFile does.
PixelBuffer renderFittedOfFile(const std::filesystem::path& path, PictureSize room,
                               Backdrop backdrop = {});

}  // namespace picture
