/*
 * Checks that a panel made from a file on disk is byte for byte the one made from the same bytes
 * in memory, and that paths which can't give a picture fail with PictureError. Each test works in
 * its own TempDir. The inputs are chosen around reading in pieces: files small and large, cut
 * short, or with long stretches to skip.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "PictureMakers.h"
#include "TempDir.h"
#include "picture/PanelPicture.h"
#include "picture/PictureBounds.h"

using picturemakers::encodeJpegWith;
using picturemakers::encodePng;
using picturemakers::encodeWebp;
using picturemakers::JpegOptions;
using picturemakers::makeJpeg;
using picturemakers::noisePixels;

namespace fs = std::filesystem;

namespace picture {

namespace {

// A JPEG whose markers before the picture hold `filler` bytes, which libjpeg skips.
std::string jpegAfterSkippedMarkers(std::size_t filler) {
    std::string jpeg = encodeJpegWith(noisePixels(300, 200, 3));
    std::string markers;
    for (; filler > 0; filler -= std::min<std::size_t>(filler, 65533)) {
        // A marker's two-byte length counts itself, so one marker holds at most 65533 bytes of
        // filler. 200000 bytes take four: three full ones and a last of 3401, whose length is
        // 3403.
        const std::size_t length = std::min<std::size_t>(filler, 65533) + 2;
        markers += "\xFF\xE2";
        // The high byte goes first: 3403 is written as 0x0D, 0x4B.
        markers += static_cast<char>(length >> 8);
        markers += static_cast<char>(length & 0xFF);
        markers.append(length - 2, '\0');
    }
    // Right after the two-byte start marker, which has to stay first.
    return jpeg.insert(2, markers);
}

TEST(PictureFile, APanelOfAFileIsThePanelOfItsBytes) {
    const TempDir dir;
    const QColor teal(20, 160, 150);
    JpegOptions progressive;
    progressive.progressive = true;
    const std::string large_jpeg = encodeJpegWith(noisePixels(1024, 768, 3));
    const struct {
        const char* what;
        std::string bytes;
    } pictures[] = {
        {"small JPEG", makeJpeg(64, 48, teal)},
        // Read a piece at a time, past its first piece.
        {"large JPEG", large_jpeg},
        {"large progressive JPEG", encodeJpegWith(noisePixels(1024, 768, 3), progressive)},
        {"large JPEG cut short", large_jpeg.substr(0, large_jpeg.size() * 2 / 3)},
        // Skipped across the end of the first piece and of the next.
        {"JPEG after 200 KB of markers", jpegAfterSkippedMarkers(200000)},
        {"PNG", encodePng(noisePixels(300, 200, 3))},
        {"lossy WebP", encodeWebp(noisePixels(300, 200, 3), false)},
    };
    for (const auto& picture : pictures) {
        // The name stays the same for PNG and WebP, so the format has to be told from the bytes.
        const fs::path file = dir.path() / "show.jpg";
        // The temporary stream closes at the end of this statement, so the whole file is written
        // before it is read below.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << picture.bytes;
        EXPECT_EQ(renderPanelJpegOfFile(file, 300), renderPanelJpeg(picture.bytes, 300))
            << picture.what;
    }
}

TEST(PictureFile, APanelOfWhatIsNoFileOrTooLargeAFileFails) {
    const TempDir dir;
    fs::create_directory(dir.path() / "folder");
    // Sparse, so nothing is written to disk.
    std::ofstream(dir.path() / "large", std::ios::binary) << makeJpeg(64, 48, Qt::gray);
    // One byte past the bound. The file starts with a valid JPEG, so its size is the only reason
    // to refuse it.
    fs::resize_file(dir.path() / "large", most_file_bytes + 1);
    for (const char* name : {"missing", "folder", "large"}) {
        EXPECT_THROW(renderPanelJpegOfFile(dir.path() / name, 300), PictureError) << name;
    }
    // At the bound the file is read, and found to be no picture.
    std::ofstream(dir.path() / "largest", std::ios::binary).put('x');
    fs::resize_file(dir.path() / "largest", most_file_bytes);
    try {
        renderPanelJpegOfFile(dir.path() / "largest", 300);
        ADD_FAILURE() << "a file of zeros made a panel";
    } catch (const PictureError& error) {
        // Too large a file also throws PictureError, so only the message shows that this one got
        // past the size check.
        EXPECT_NE(std::string(error.what()).find("not a picture"), std::string::npos)
            << error.what();
    }
}

}  // namespace

}  // namespace picture
