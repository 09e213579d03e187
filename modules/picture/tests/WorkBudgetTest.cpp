/*
 * Runs the JPEG, WebP and PNG decoders on 1024 by 1024 pictures, each under two budgets: one far
 * larger than a decode needs and one with no time at all. A table pairs the bytes of each picture
 * with a lambda that calls its decoder, so that one loop can drive functions whose parameters
 * differ. The run with the large budget comes first and shows that the bytes decode, so that the
 * error expected from the second run points to the budget and not to the picture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "PictureMakers.h"
#include "WorkBudget.h"
#include "jpeg/JpegCodec.h"
#include "picture/PictureError.h"
#include "png/PngDecoder.h"
#include "webp/WebpDecoder.h"

using picturemakers::encodeJpegWith;
using picturemakers::flatPixels;
using picturemakers::JpegOptions;
using picturemakers::makeJpeg;
using picturemakers::makePng;
using picturemakers::makeWebp;

namespace picture {

namespace {

TEST(WorkBudget, ASpentBudgetStopsEachDecoderInItsLoop) {
    const QColor teal(20, 160, 150);
    JpegOptions progressive;
    progressive.progressive = true;
    const struct {
        const char* what;
        std::string bytes;
        std::function<void(const std::string&, const WorkBudget&)> decode;
    } cases[] = {
        {"baseline JPEG", makeJpeg(1024, 1024, teal),
         [](const std::string& bytes, const WorkBudget& budget) {
             decodeJpeg(bytes, 300, budget);
         }},
        {"progressive JPEG", encodeJpegWith(flatPixels(1024, 1024, teal), progressive),
         [](const std::string& bytes, const WorkBudget& budget) {
             decodeJpeg(bytes, 300, budget);
         }},
        {"lossy WebP", makeWebp(1024, 1024, teal, false),
         [](const std::string& bytes, const WorkBudget& budget) {
             decodeWebp(bytes, 600, budget);
         }},
        {"lossless WebP", makeWebp(1024, 1024, teal, true),
         [](const std::string& bytes, const WorkBudget& budget) {
             decodeWebp(bytes, 600, budget);
         }},
        {"PNG", makePng(1024, 1024, teal),
         [](const std::string& bytes, const WorkBudget& budget) { decodePng(bytes, budget); }},
    };
    for (const auto& picture : cases) {
        EXPECT_NO_THROW(picture.decode(picture.bytes, WorkBudget(std::chrono::hours(1))))
            << picture.what;
        // Zero allowed time ends at the moment the budget is made, so a decoder's first check
        // should find it spent.
        EXPECT_THROW(picture.decode(picture.bytes, WorkBudget(std::chrono::nanoseconds(0))),
                     PictureError)
            << picture.what;
    }
}

}  // namespace

}  // namespace picture
