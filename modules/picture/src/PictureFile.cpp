#include "picture/PictureFile.h"

#include "files/FileReader.h"
#include "picture/PictureBounds.h"

namespace picture {

std::string readPictureFile(const std::filesystem::path& path) {
    try {
        // Read so that an update may replace the picture meanwhile.
        files::FileReader reader(path);
        if (reader.size() > most_file_bytes) {
            throw PictureError("larger than any picture the collection holds: " + path.u8string());
        }
        return reader.readAll();
    } catch (const std::filesystem::filesystem_error& error) {
        throw PictureError(error.what());
    }
}

}  // namespace picture
