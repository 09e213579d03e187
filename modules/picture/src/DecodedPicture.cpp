#include "DecodedPicture.h"

#include <utility>

namespace picture {

DecodedPicture ownedPicture(PixelBuffer buffer, Samples samples) {
    auto owner = std::make_shared<PixelBuffer>(std::move(buffer));
    DecodedPicture picture;
    picture.pixels = owner->pixels.data();
    picture.width = owner->width;
    picture.height = owner->height;
    picture.bands = owner->bands;
    picture.samples = samples;
    picture.owner = std::move(owner);
    return picture;
}

}  // namespace picture
