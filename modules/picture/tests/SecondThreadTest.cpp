#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "PictureMakers.h"
#include "TempDir.h"
#include "picture/FittedPicture.h"
#include "picture/PanelPicture.h"

using picturemakers::encodeBmp;
using picturemakers::encodeJpegWith;
using picturemakers::encodePng;
using picturemakers::encodeWebp;
using picturemakers::makeGif;
using picturemakers::noisePixels;

namespace picture {

namespace {

// The window's proposal pictures are made on a thread of their own, which ends when the window
// does: a thread that ends must leave nothing behind that breaks its exit (a thread_local with a
// destructor does on mingw-w64), and what it makes must be what the GUI thread makes.
TEST(SecondThread, DecodesEveryFormatAsTheFirstDoesAndEndsCleanly) {
    const TempDir dir;
    const struct {
        const char* what;
        std::string bytes;
    } pictures[] = {
        {"JPEG", encodeJpegWith(noisePixels(640, 480, 3))},
        {"PNG", encodePng(noisePixels(300, 200, 4))},
        {"GIF", makeGif(120, 90, QColor(200, 40, 90))},
        {"BMP", encodeBmp(noisePixels(120, 90, 3))},
        {"lossy WebP", encodeWebp(noisePixels(300, 200, 3), false)},
        {"lossless WebP", encodeWebp(noisePixels(300, 200, 4), true)},
    };
    for (const auto& picture : pictures) {
        const std::filesystem::path file = dir.path() / "picture";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << picture.bytes;
        const std::string panel = renderPanelJpegOfFile(file, 64);
        const std::vector<std::uint8_t> fitted = renderFittedOfFile(file, {50, 50}).pixels;
        std::string panel_there;
        std::vector<std::uint8_t> fitted_there;
        // Twice on one thread, then the thread ends, as the window's does.
        std::thread([&] {
            PanelMaker maker;
            maker.renderPanelJpegOfFile(file, 40);
            panel_there = maker.renderPanelJpegOfFile(file, 64);
            fitted_there = renderFittedOfFile(file, {50, 50}).pixels;
        }).join();
        EXPECT_EQ(panel_there, panel) << picture.what;
        EXPECT_EQ(fitted_there, fitted) << picture.what;
    }
}

}  // namespace

}  // namespace picture
