#include "DecodedImage.h"

namespace picture {

namespace {

QImage::Format formatOf(Samples samples) {
    switch (samples) {
        case Samples::grey:
            return QImage::Format_Grayscale8;
        case Samples::rgb:
            return QImage::Format_RGB888;
        case Samples::rgbx:
            return QImage::Format_RGBX8888;
        case Samples::premultiplied_rgba:
            return QImage::Format_RGBA8888_Premultiplied;
    }
    return QImage::Format_Invalid;
}

}  // namespace

QImage imageOf(const DecodedPicture& picture) {
    const QImage borrowed(picture.pixels, picture.width, picture.height,
                          picture.width * picture.bands, formatOf(picture.samples));
    return borrowed.copy();
}

}  // namespace picture
