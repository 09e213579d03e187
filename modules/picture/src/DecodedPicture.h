#pragma once

#include <cstdint>
#include <memory>

#include "picture/PixelBuffer.h"

namespace picture {

// What each sample of a decoded pixel means.
enum class Samples {
    grey,
    rgb,
    // Red, green, blue and a fourth byte to ignore: Qt's opaque pictures, which keep four bytes a
    // pixel, are resampled as they are rather than copied into three.
    rgbx,
    // Colours already multiplied by their opacity, which the Lanczos step resamples like any other
    // channel; flattening onto white afterwards then gives what flattening first would.
    premultiplied_rgba,
};

// Decoded pixels, rows packed without padding, and whatever owns them.
struct DecodedPicture {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bands = 0;
    Samples samples = Samples::rgb;
    std::shared_ptr<const void> owner;
};

// A picture decoded into a buffer of its own, which it takes over.
DecodedPicture ownedPicture(PixelBuffer buffer, Samples samples);

}  // namespace picture
