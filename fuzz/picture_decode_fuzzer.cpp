// Any bytes as a stored "show.jpg": the panel's JPEG, or PictureError, within the bounds of
// PictureBounds.h, which scripts/fuzz.sh holds every input to with a memory limit.
#include <QtGlobal>

#include "FuzzSupport.h"
#include "picture/PanelPicture.h"

using picture::PictureError;
using picture::renderPanelJpeg;

namespace {

// Qt reports a damaged picture's details as warnings; thousands a second would drown the log.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::string jpeg = renderPanelJpeg(fuzz::asBytes(data, size), 300);
        FUZZ_CHECK(jpeg.size() > 4 && jpeg.compare(0, 3, "\xFF\xD8\xFF") == 0);
    } catch (const PictureError&) {
    }
    return 0;
}
