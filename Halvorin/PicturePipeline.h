#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts the image library once per process; safe to call from anywhere, any number of times.
void startImageLibrary();

// Turns a picture file's bytes, whatever format they hold, into a JPEG of exactly side × side
// pixels, resampled with a Lanczos filter and ignoring the aspect ratio. The pixels are taken as
// stored: no orientation tag or colour profile is applied. Transparency is flattened onto white,
// since JPEG has none. Throws PictureError when the bytes can't be decoded or encoded.
std::string renderPanelJpeg(std::string_view picture_bytes, int side);
