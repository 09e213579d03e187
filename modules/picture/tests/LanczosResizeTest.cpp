#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "picture/LanczosResize.h"
#include "picture/PictureError.h"

namespace picture {

namespace {

// The promise, in double precision: three lobes, pixel centres aligned, the kernel stretched by
// the factor on an axis that shrinks, edge pixels repeated, weights normalised to one.
double lanczos3(double x) {
    constexpr double pi = 3.14159265358979323846;
    if (x == 0.0) {
        return 1.0;
    }
    if (std::abs(x) >= 3.0) {
        return 0.0;
    }
    return 3.0 * std::sin(pi * x) * std::sin(pi * x / 3.0) / (pi * pi * x * x);
}

// One axis of a picture held as doubles, `count` lines `stride` apart, `length` values each.
std::vector<double> resampleAxis(const std::vector<double>& in, int in_size, int out_size,
                                 std::size_t stride_in, std::size_t step_in, std::size_t others,
                                 bool along_rows) {
    const double scale = static_cast<double>(in_size) / out_size;
    const double stretch = std::max(scale, 1.0);
    std::vector<double> out(others * static_cast<std::size_t>(out_size));
    for (int o = 0; o < out_size; ++o) {
        const double centre = (o + 0.5) * scale;
        std::vector<double> weights(static_cast<std::size_t>(in_size), 0.0);
        double sum = 0.0;
        const int low = static_cast<int>(std::floor(centre - 3.0 * stretch)) - 1;
        const int high = static_cast<int>(std::ceil(centre + 3.0 * stretch)) + 1;
        for (int source = low; source <= high; ++source) {
            const double weight = lanczos3((source + 0.5 - centre) / stretch);
            weights[static_cast<std::size_t>(std::clamp(source, 0, in_size - 1))] += weight;
            sum += weight;
        }
        for (std::size_t other = 0; other < others; ++other) {
            double value = 0.0;
            for (int i = 0; i < in_size; ++i) {
                value += weights[static_cast<std::size_t>(i)] *
                         in[other * step_in + static_cast<std::size_t>(i) * stride_in];
            }
            const std::size_t at = along_rows ? other * out_size + o : o * others + other;
            out[at] = value / sum;
        }
    }
    return out;
}

// Each pass gives 8-bit samples, as the product's passes do, and the axis that shrinks goes first.
std::vector<double> reference(const std::vector<std::uint8_t>& pixels, int width, int height,
                              int bands, int out_width, int out_height) {
    std::vector<double> picture(pixels.begin(), pixels.end());
    const auto to_bytes = [](std::vector<double>& values) {
        for (double& value : values) {
            value = std::clamp(std::round(value), 0.0, 255.0);
        }
    };
    const auto height_pass = [&] {
        const std::size_t row = static_cast<std::size_t>(width) * bands;
        picture = resampleAxis(picture, height, out_height, row, 1, row, false);
        height = out_height;
        to_bytes(picture);
    };
    const auto width_pass = [&] {
        const std::size_t others = static_cast<std::size_t>(height);
        std::vector<double> out(others * out_width * bands);
        for (int band = 0; band < bands; ++band) {
            std::vector<double> plane(others * width);
            for (std::size_t i = 0; i < plane.size(); ++i) {
                plane[i] = picture[i * bands + band];
            }
            const std::vector<double> resized = resampleAxis(
                plane, width, out_width, 1, static_cast<std::size_t>(width), others, true);
            for (std::size_t i = 0; i < resized.size(); ++i) {
                out[i * bands + band] = resized[i];
            }
        }
        picture = out;
        width = out_width;
        to_bytes(picture);
    };
    if (out_height <= height) {
        height_pass();
        width_pass();
    } else {
        width_pass();
        height_pass();
    }
    return picture;
}

struct Sizes {
    int width, height, out_width, out_height;
};

// Noise, on which a shifted, narrowed or unstretched kernel gives clearly other values, with a
// hard edge for the lobes to ring at.
std::vector<std::uint8_t> noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(size);
    for (std::size_t i = 0; i < size; ++i) {
        pixels[i] = static_cast<std::uint8_t>(i % 97 < 20 ? 250 : random() % 256);
    }
    return pixels;
}

TEST(LanczosResize, MatchesTheDoublePrecisionReference) {
    // Widths and heights around the 16- and 32-byte blocks of the vector code, in one, three and
    // four bands, shrinking, growing and both at once.
    const Sizes sizes[] = {
        {97, 61, 31, 17},  {13, 11, 33, 47},  {64, 5, 17, 32},      {5, 64, 32, 17},
        {40, 30, 40, 10},  {300, 40, 15, 16}, {40, 300, 16, 15},    {33, 65, 31, 33},
        {129, 70, 64, 65}, {70, 129, 48, 47}, {600, 450, 300, 300},
    };
    for (const int bands : {1, 3, 4}) {
        for (const Sizes& size : sizes) {
            const auto input = noise(static_cast<std::size_t>(size.width) * size.height * bands,
                                     static_cast<unsigned>(size.width * 131 + bands));
            const PixelBuffer out = lanczosResize(input.data(), size.width, size.height, bands,
                                                  size.out_width, size.out_height);
            const std::vector<double> expected =
                reference(input, size.width, size.height, bands, size.out_width, size.out_height);
            ASSERT_EQ(out.pixels.size(), expected.size());
            double worst = 0.0;
            double total = 0.0;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const double error = std::abs(out.pixels[i] - expected[i]);
                worst = std::max(worst, error);
                total += error;
            }
            const std::string what =
                std::to_string(size.width) + "x" + std::to_string(size.height) + " to " +
                std::to_string(size.out_width) + "x" + std::to_string(size.out_height) +
                ", bands " + std::to_string(bands);
            // The product's weights are fixed point with fourteen bits, and each pass rounds.
            EXPECT_LE(worst, 2.0) << what;
            EXPECT_LE(total / static_cast<double>(expected.size()), 0.25) << what;
        }
    }
}

TEST(LanczosResize, KeepsFlatColourAndRingsAtAnEdge) {
    const std::uint8_t step[] = {0, 0, 200, 200};
    const PixelBuffer out = lanczosResize(step, 4, 1, 1, 16, 3);
    ASSERT_EQ(out.pixels.size(), 48u);
    EXPECT_LT(out.pixels[0], 20);
    EXPECT_GT(out.pixels[15], 180);
    // Three lobes overshoot beside a hard edge, where a linear filter never leaves the input's
    // range.
    EXPECT_GT(*std::max_element(out.pixels.begin(), out.pixels.begin() + 16), 200);
    for (int row = 1; row < 3; ++row) {
        EXPECT_TRUE(
            std::equal(out.pixels.begin(), out.pixels.begin() + 16, out.pixels.begin() + 16 * row));
    }
}

TEST(LanczosResize, RowsArrivingInPiecesOfAnySizeResizeAsTheWholePictureDoes) {
    // Shrinking by a little and by much, in windows of a few rows and of hundreds; growing; and
    // one row.
    const Sizes sizes[] = {
        {70, 129, 48, 47}, {33, 600, 31, 7}, {40, 300, 16, 15}, {13, 11, 33, 47}, {9, 1, 5, 1},
    };
    ResizeMemory memory;
    for (const Sizes& size : sizes) {
        const int bands = 3;
        const std::size_t row_bytes = static_cast<std::size_t>(size.width) * bands;
        const auto input = noise(row_bytes * size.height, static_cast<unsigned>(size.height));
        const PixelBuffer whole = lanczosResize(input.data(), size.width, size.height, bands,
                                                size.out_width, size.out_height);
        for (const int piece : {1, 5, size.height}) {
            int given = 0;
            const RowReader read_rows = [&](std::uint8_t* into, int count) {
                const int rows = std::min({count, piece, size.height - given});
                std::copy_n(input.data() + static_cast<std::size_t>(given) * row_bytes,
                            static_cast<std::size_t>(rows) * row_bytes, into);
                given += rows;
                return rows;
            };
            const PixelBuffer first = lanczosShrinkRows(read_rows, size.width, size.height, bands,
                                                        size.out_height, memory);
            EXPECT_EQ(lanczosResize(first.pixels.data(), first.width, first.height, bands,
                                    size.out_width, size.out_height)
                          .pixels,
                      whole.pixels)
                << size.width << "x" << size.height << " in pieces of " << piece;
        }
    }
}

// Rows handed over one at a time are the rows of the whole result, whichever pass comes last: a
// resampling one (growing the height, or only the height changing), a transposing one (shrinking
// the height, or only the width changing), or none; and with the memory kept from pictures of
// other sizes.
TEST(LanczosResize, RowsHandedOverAreTheRowsOfTheWholeResult) {
    const Sizes sizes[] = {
        {64, 64, 300, 300}, {300, 200, 120, 90}, {50, 40, 50, 70}, {50, 40, 80, 40}, {17, 9, 17, 9},
    };
    ResizeMemory memory;
    for (const Sizes& size : sizes) {
        const int bands = 4;
        const auto input = noise(static_cast<std::size_t>(size.width) * size.height * bands,
                                 static_cast<unsigned>(size.width));
        const PixelBuffer whole = lanczosResize(input.data(), size.width, size.height, bands,
                                                size.out_width, size.out_height);
        std::vector<std::uint8_t> rows;
        int next = 0;
        lanczosResizeRows(
            input.data(), size.width, size.height, bands, size.out_width, size.out_height,
            [&](const std::uint8_t* row, int y) {
                EXPECT_EQ(y, next++);
                rows.insert(rows.end(), row,
                            row + static_cast<std::size_t>(size.out_width) * bands);
            },
            memory);
        EXPECT_EQ(rows, whole.pixels) << size.width << "x" << size.height << " to "
                                      << size.out_width << "x" << size.out_height;
    }
}

TEST(LanczosResize, RowsEndingBeforeThePicturesHeightFail) {
    const std::vector<std::uint8_t> row(30, 100);
    int given = 0;
    const RowReader read_rows = [&](std::uint8_t* into, int count) {
        if (given == 50) {
            return 0;
        }
        std::copy(row.begin(), row.end(), into);
        given += 1;
        return std::min(count, 1);
    };
    ResizeMemory memory;
    EXPECT_THROW(lanczosShrinkRows(read_rows, 10, 300, 3, 20, memory), PictureError);
}

}  // namespace

}  // namespace picture
