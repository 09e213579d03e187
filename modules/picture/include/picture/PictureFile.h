#pragma once

#include <filesystem>
#include <string>

#include "picture/PictureError.h"

namespace picture {

// The bytes of the picture file at `path`, which must be a regular file (a symbolic link to one
// counts) of at most PictureBounds.h's most_file_bytes. Throws PictureError otherwise, or when it
// can't be read.
std::string readPictureFile(const std::filesystem::path& path);

}  // namespace picture
