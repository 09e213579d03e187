#include "PictureFormat.h"

#include "ByteReader.h"

namespace picture {

namespace {

bool startsWith(std::string_view bytes, std::string_view signature) {
    return bytes.substr(0, signature.size()) == signature;
}

// "BM" alone opens too many things; the size of the header that follows, one of the handful of
// versions there are, makes it a bitmap.
bool isBitmap(std::string_view bytes) {
    if (!startsWith(bytes, "BM") || bytes.size() < 18) {
        return false;
    }
    switch (littleEndian32(bytes, 14)) {
        case 12:
        case 40:
        case 52:
        case 56:
        case 108:
        case 124:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<PictureFormat> recognisePicture(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (startsWith(bytes, "\xFF\xD8\xFF"sv)) {
        return PictureFormat::jpeg;
    }
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n"sv)) {
        return PictureFormat::png;
    }
    if (startsWith(bytes, "GIF87a"sv) || startsWith(bytes, "GIF89a"sv)) {
        return PictureFormat::gif;
    }
    if (startsWith(bytes, "RIFF"sv) && bytesAt(bytes, 8, 4) == "WEBP"sv) {
        return PictureFormat::webp;
    }
    if (isBitmap(bytes)) {
        return PictureFormat::bmp;
    }
    return std::nullopt;
}

}  // namespace picture
