/*
 * Maps bytes to a format or a PictureError, then picks the decoder by that format, which
 * decodeWhole takes as given without looking at the bytes again.
 */
#include "WholePicture.h"

#include "QtPictureDecoder.h"
#include "picture/PictureError.h"
#include "png/PngDecoder.h"

namespace picture {

PictureFormat recognisedPicture(std::string_view bytes) {
    const std::optional<PictureFormat> format = recognisePicture(bytes);
    if (!format) {
        throw PictureError("not a picture in a format the web serves photos in");
    }
    return *format;
}

DecodedPicture decodeWhole(std::string_view bytes, PictureFormat format, const WebpDecoding& webp,
                           const WorkBudget& budget) {
    switch (format) {
        case PictureFormat::png:
            return decodePng(bytes, budget);
        case PictureFormat::webp:
            // Called with the bytes alone, so any budget or target size must already be bound into
            // it.
            return webp(bytes);
        // A JPEG lands here too, so its promised PictureError has to come from decodeWithQt.
        default:
            return decodeWithQt(bytes, format);
    }
}

}  // namespace picture
