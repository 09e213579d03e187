// Memory may run out while a picture is decoded, however well its bounds hold. This test binary
// replaces the global operator new with one that can be told to refuse large blocks, and checks
// that a refusal on the way through each format (the C libraries' own malloc failures take their
// error paths) reaches the window as PictureError, the placeholder, never as an exception that
// would end the program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

#include <QColor>

#include "PictureMakers.h"
#include "picture/PanelPicture.h"

using picture::PictureError;
using picture::renderPanelJpeg;
using picturemakers::makeBmp;
using picturemakers::makeGif;
using picturemakers::makeJpeg;
using picturemakers::makePng;
using picturemakers::makeWebp;

namespace {

std::atomic<std::size_t> largest_allowed{std::numeric_limits<std::size_t>::max()};

// Refuses every allocation past `bytes` while it lives.
class AllocationsRefusedPast {
public:
    explicit AllocationsRefusedPast(std::size_t bytes) { largest_allowed = bytes; }
    ~AllocationsRefusedPast() { largest_allowed = std::numeric_limits<std::size_t>::max(); }
    AllocationsRefusedPast(const AllocationsRefusedPast&) = delete;
    AllocationsRefusedPast& operator=(const AllocationsRefusedPast&) = delete;
};

TEST(AllocationFailure, ShowsThePlaceholderAndTheNextPictureStillShows) {
    const QColor teal(20, 160, 150);
    const std::string pictures[] = {
        makeJpeg(1200, 900, teal), makePng(1200, 900, teal),         makeGif(600, 450, teal),
        makeBmp(600, 450, teal),   makeWebp(1200, 900, teal, false), makeWebp(600, 450, teal, true),
    };
    for (const std::string& picture : pictures) {
        {
            const AllocationsRefusedPast refusing(64 << 10);
            EXPECT_THROW(renderPanelJpeg(picture, 300), PictureError);
        }
        EXPECT_NO_THROW(renderPanelJpeg(picture, 300));
    }
}

}  // namespace

void* operator new(std::size_t size) {
    if (size <= largest_allowed.load(std::memory_order_relaxed)) {
        if (void* block = std::malloc(size == 0 ? 1 : size)) {
            return block;
        }
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
