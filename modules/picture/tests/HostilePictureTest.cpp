#include <gtest/gtest.h>

#include "HostilePictures.h"
#include "JpegCodec.h"
#include "picture/PanelPicture.h"

namespace {

// Each is refused with PictureError before it costs much, or shown as a panel like any picture;
// either way the next picture is shown as usual.
TEST(HostilePicture, EachIsRefusedOrShownAndTheNextStillShows) {
    const std::string ordinary = jpegDeclaring(64, 64, false);
    for (const HostilePicture& picture : hostilePictures()) {
        bool refused = false;
        try {
            const PixelBuffer panel = decodeJpeg(renderPanelJpeg(picture.bytes, 300), 300);
            EXPECT_EQ(panel.width, 300) << picture.what;
            EXPECT_EQ(panel.height, 300) << picture.what;
        } catch (const PictureError&) {
            refused = true;
        }
        if (picture.refused) {
            EXPECT_TRUE(refused) << picture.what;
        }
        EXPECT_NO_THROW(renderPanelJpeg(ordinary, 300)) << "after " << picture.what;
    }
}

}  // namespace
