#include "QtPictureDecoder.h"

#include <cstring>
#include <string>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "bmp/BmpEssentials.h"
#include "bmp/BmpHeader.h"
#include "gif/GifEssentials.h"
#include "gif/GifHeader.h"
#include "picture/PictureError.h"

namespace picture {

namespace {

// The one reader named, never one guessed from the content: the allowlist is decided before.
QImage read(std::string_view bytes, const char* name) {
    const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<int>(bytes.size()));
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, name);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image)) {
        throw PictureError(std::string(name) + ": " + reader.errorString().toStdString());
    }
    return image;
}

QImage readGif(std::string_view bytes) {
    return read(gifEssentials(bytes), "gif");
}

QImage readBmp(std::string_view bytes) {
    return read(bmpEssentials(bytes), "bmp");
}

// Each format Qt reads here: its header, and only what the panel shows, no more of it than its
// pixels need, reaching Qt's reader.
struct QtFormat {
    const char* name;
    DeclaredSize (*declared)(std::string_view);
    QImage (*read_essentials)(std::string_view);
};

QtFormat qtFormat(PictureFormat format) {
    switch (format) {
        case PictureFormat::gif:
            return {"gif", declaredGifSize, readGif};
        case PictureFormat::bmp:
            return {"bmp", declaredBmpSize, readBmp};
        default:
            throw PictureError("not a format for Qt's readers");
    }
}

DecodedPicture grey(QImage image) {
    PixelBuffer packed{image.width(), image.height(), 1, {}};
    packed.pixels.resize(static_cast<std::size_t>(packed.width) * packed.height);
    for (int y = 0; y < packed.height; ++y) {
        std::memcpy(packed.pixels.data() + static_cast<std::size_t>(y) * packed.width,
                    image.constScanLine(y), static_cast<std::size_t>(packed.width));
    }
    return ownedPicture(std::move(packed), Samples::grey);
}

// Four bytes a pixel in memory order, whatever Qt decoded: converted in place where Qt's picture
// already has four bytes a pixel.
DecodedPicture fourBands(QImage image) {
    const bool opaque = !image.hasAlphaChannel();
    image.convertTo(opaque ? QImage::Format_RGBX8888 : QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) {
        throw PictureError("the decoded picture could not be converted");
    }
    auto owner = std::make_shared<QImage>(std::move(image));
    DecodedPicture picture;
    picture.pixels = owner->constBits();
    picture.width = owner->width();
    picture.height = owner->height();
    picture.bands = 4;
    picture.samples = opaque ? Samples::rgbx : Samples::premultiplied_rgba;
    picture.owner = std::move(owner);
    return picture;
}

}  // namespace

DecodedPicture decodeWithQt(std::string_view bytes, PictureFormat format) {
    const QtFormat qt = qtFormat(format);
    refusePastBounds(qt.declared(bytes), qt.name);
    QImage image = qt.read_essentials(bytes);
    if (image.format() == QImage::Format_Grayscale8) {
        return grey(std::move(image));
    }
    return fourBands(std::move(image));
}

}  // namespace picture
