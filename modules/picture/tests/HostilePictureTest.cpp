#include <gtest/gtest.h>

#include "AmpleBudget.h"
#include "HostilePictures.h"
#include "jpeg/JpegCodec.h"
#include "picture/PanelPicture.h"

using picturemakers::costlyPictures;
using picturemakers::HostilePicture;
using picturemakers::hostilePictures;
using picturemakers::jpegDeclaring;

namespace picture {

namespace {

// Refused with PictureError before it costs much, or shown as a panel like any picture; either way
// the next picture is shown as usual.
void expectRefusedOrShown(const std::vector<HostilePicture>& pictures) {
    const std::string ordinary = jpegDeclaring(64, 64, false);
    for (const HostilePicture& picture : pictures) {
        bool refused = false;
        try {
            const PixelBuffer panel =
                decodeJpeg(renderPanelJpeg(picture.bytes, 300), 300, ampleBudget());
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

TEST(HostilePicture, EachIsRefusedOrShownAndTheNextStillShows) {
    expectRefusedOrShown(hostilePictures());
}

// Within every declared bound, each of these once kept a decoder busy for seconds, or took
// gigabytes; the bench's hostile rows measure what each costs now.
TEST(HostilePicture, EachCostlyToDecodeIsRefusedOrShown) {
    expectRefusedOrShown(costlyPictures());
}

}  // namespace

}  // namespace picture
