#include "picture/LanczosResize.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "picture/PictureError.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace picture {

namespace {

constexpr double lobes = 3.0;
constexpr double pi = 3.14159265358979323846;

// Weights are 2.14 fixed point: a weight of one fits a 16-bit lane with room for the lobes above
// it, and a sum over any window of 8-bit samples fits 32 bits many times over.
constexpr int weight_bits = 14;
constexpr int weight_one = 1 << weight_bits;

double lanczos(double x) {
    if (x == 0.0) {
        return 1.0;
    }
    if (std::abs(x) >= lobes) {
        return 0.0;
    }
    const double px = pi * x;
    return lobes * std::sin(px) * std::sin(px / lobes) / (px * px);
}

// How each output line along one axis is made from the input lines: the window of `taps`
// consecutive lines starting at first[out], with `taps` weights per output line. Every window lies
// inside the input, so the loops below never test an index.
struct Kernel {
    int taps = 0;
    std::vector<int> first;
    std::vector<std::int16_t> weights;
    // Weights k and k + 1 of each line as the two halves of one 32-bit word, k even.
    std::vector<std::int32_t> pairs;
};

Kernel makeKernel(int in_size, int out_size) {
    const double scale = static_cast<double>(in_size) / out_size;
    // Shrinking stretches the filter over the source so that it also removes what the smaller
    // grid can't hold.
    const double stretch = std::max(scale, 1.0);
    const double radius = lobes * stretch;
    Kernel kernel;
    // An open interval of length 2 × radius holds at most this many pixel centres.
    kernel.taps = std::min(static_cast<int>(std::ceil(2.0 * radius)), in_size);
    kernel.first.resize(static_cast<std::size_t>(out_size));
    kernel.weights.assign(static_cast<std::size_t>(out_size) * kernel.taps, 0);
    std::vector<double> window;
    for (int out = 0; out < out_size; ++out) {
        // Pixel centres aligned: output pixel `out` covers the same span of the picture as the
        // input pixels around `centre`.
        const double centre = (out + 0.5) * scale;
        // The sources whose centres lie strictly inside the filter's reach.
        const int low = static_cast<int>(std::floor(centre - radius - 0.5)) + 1;
        const int high = static_cast<int>(std::ceil(centre + radius - 0.5)) - 1;
        const int first = std::clamp(low, 0, in_size - kernel.taps);
        window.assign(static_cast<std::size_t>(kernel.taps), 0.0);
        double sum = 0.0;
        for (int source = low; source <= high; ++source) {
            // A source beyond an edge repeats the edge pixel, so its weight lands there.
            const int at = std::clamp(source, 0, in_size - 1) - first;
            // Rounding at the rim of the reach may offer one source more, whose weight is nil.
            if (at >= 0 && at < kernel.taps) {
                const double weight = lanczos((source + 0.5 - centre) / stretch);
                window[static_cast<std::size_t>(at)] += weight;
                sum += weight;
            }
        }
        kernel.first[static_cast<std::size_t>(out)] = first;
        std::int16_t* weights = &kernel.weights[static_cast<std::size_t>(out) * kernel.taps];
        int fixed_sum = 0;
        int largest = 0;
        for (int k = 0; k < kernel.taps; ++k) {
            weights[k] = static_cast<std::int16_t>(
                std::lround(window[static_cast<std::size_t>(k)] / sum * weight_one));
            fixed_sum += weights[k];
            if (weights[k] > weights[largest]) {
                largest = k;
            }
        }
        // Rounding must not brighten or darken a flat area: the weights sum to exactly one.
        weights[largest] = static_cast<std::int16_t>(weights[largest] + weight_one - fixed_sum);
        for (int k = 0; k + 1 < kernel.taps; k += 2) {
            kernel.pairs.push_back(static_cast<std::int32_t>(
                static_cast<std::uint32_t>(static_cast<std::uint16_t>(weights[k])) |
                (static_cast<std::uint32_t>(static_cast<std::uint16_t>(weights[k + 1])) << 16)));
        }
    }
    return kernel;
}

// What a ResizeMemory keeps. Pictures come in a handful of sizes and always go to the panel's, so
// the same few kernels serve nearly every picture, and a kernel costs thousands of sines to make.
// The buffers between the passes are kept so that the passes write into memory already mapped
// rather than fault in fresh pages each time.
const Kernel& kernelFor(std::map<std::pair<int, int>, Kernel>& kernels, int in_size, int out_size) {
    constexpr std::size_t most_kept = 16;
    const std::pair<int, int> sizes{in_size, out_size};
    if (const auto found = kernels.find(sizes); found != kernels.end()) {
        return found->second;
    }
    if (kernels.size() >= most_kept) {
        kernels.clear();
    }
    return kernels.emplace(sizes, makeKernel(in_size, out_size)).first->second;
}

std::uint8_t toByte(std::int32_t fixed) {
    return static_cast<std::uint8_t>(std::clamp(fixed >> weight_bits, 0, 255));
}

// Each span function fills the leading bytes of one output line, whole blocks of its width at a
// time, and returns how many it filled. `pairs` holds the line's weights two to a 32-bit word, and
// `odd_weight` the last one when the count is odd.
#if defined(__SSE2__)
std::size_t spanSse2(const std::uint8_t* window, std::size_t stride, std::size_t length,
                     const std::int32_t* pairs, int taps, std::int16_t odd_weight,
                     std::uint8_t* target) {
    const __m128i zero = _mm_setzero_si128();
    std::size_t at = 0;
    for (; at + 16 <= length; at += 16) {
        __m128i sum0 = _mm_set1_epi32(weight_one / 2);
        __m128i sum1 = sum0;
        __m128i sum2 = sum0;
        __m128i sum3 = sum0;
        const std::uint8_t* source = window + at;
        // Neighbouring lines are interleaved as 16-bit words, so that one multiply-add applies
        // two taps to four samples.
        for (int p = 0; p < taps / 2; ++p, source += 2 * stride) {
            const __m128i pair = _mm_set1_epi32(pairs[p]);
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + stride));
            const __m128i low = _mm_unpacklo_epi8(a, b);
            const __m128i high = _mm_unpackhi_epi8(a, b);
            sum0 = _mm_add_epi32(sum0, _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), pair));
            sum1 = _mm_add_epi32(sum1, _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), pair));
            sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), pair));
            sum3 = _mm_add_epi32(sum3, _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), pair));
        }
        if (taps % 2 != 0) {
            // The odd tap pairs with zeros in place of a next line.
            const __m128i single = _mm_set1_epi32(static_cast<std::uint16_t>(odd_weight));
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
            const __m128i low = _mm_unpacklo_epi8(a, zero);
            const __m128i high = _mm_unpackhi_epi8(a, zero);
            sum0 = _mm_add_epi32(sum0, _mm_madd_epi16(_mm_unpacklo_epi16(low, zero), single));
            sum1 = _mm_add_epi32(sum1, _mm_madd_epi16(_mm_unpackhi_epi16(low, zero), single));
            sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_unpacklo_epi16(high, zero), single));
            sum3 = _mm_add_epi32(sum3, _mm_madd_epi16(_mm_unpackhi_epi16(high, zero), single));
        }
        // Saturating packs clamp to 0..255 on the way down.
        const __m128i words =
            _mm_packs_epi32(_mm_srai_epi32(sum0, weight_bits), _mm_srai_epi32(sum1, weight_bits));
        const __m128i more =
            _mm_packs_epi32(_mm_srai_epi32(sum2, weight_bits), _mm_srai_epi32(sum3, weight_bits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + at), _mm_packus_epi16(words, more));
    }
    return at;
}
#endif

#if defined(__GNUC__) && defined(__x86_64__)
#define HALVORIN_HAS_AVX2_SPAN 1
// The same sums twice as wide. The unpacks and packs each work within 128-bit halves, and the
// packs undo the unpacks' order, so every byte lands where the narrow version puts it.
__attribute__((target("avx2"))) std::size_t spanAvx2(const std::uint8_t* window, std::size_t stride,
                                                     std::size_t length, const std::int32_t* pairs,
                                                     int taps, std::int16_t odd_weight,
                                                     std::uint8_t* target) {
    const __m256i zero = _mm256_setzero_si256();
    std::size_t at = 0;
    for (; at + 32 <= length; at += 32) {
        __m256i sum0 = _mm256_set1_epi32(weight_one / 2);
        __m256i sum1 = sum0;
        __m256i sum2 = sum0;
        __m256i sum3 = sum0;
        const std::uint8_t* source = window + at;
        for (int p = 0; p < taps / 2; ++p, source += 2 * stride) {
            const __m256i pair = _mm256_set1_epi32(pairs[p]);
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + stride));
            const __m256i low = _mm256_unpacklo_epi8(a, b);
            const __m256i high = _mm256_unpackhi_epi8(a, b);
            sum0 = _mm256_add_epi32(sum0, _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), pair));
            sum1 = _mm256_add_epi32(sum1, _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), pair));
            sum2 =
                _mm256_add_epi32(sum2, _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), pair));
            sum3 =
                _mm256_add_epi32(sum3, _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), pair));
        }
        if (taps % 2 != 0) {
            const __m256i single = _mm256_set1_epi32(static_cast<std::uint16_t>(odd_weight));
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
            const __m256i low = _mm256_unpacklo_epi8(a, zero);
            const __m256i high = _mm256_unpackhi_epi8(a, zero);
            sum0 =
                _mm256_add_epi32(sum0, _mm256_madd_epi16(_mm256_unpacklo_epi16(low, zero), single));
            sum1 =
                _mm256_add_epi32(sum1, _mm256_madd_epi16(_mm256_unpackhi_epi16(low, zero), single));
            sum2 = _mm256_add_epi32(sum2,
                                    _mm256_madd_epi16(_mm256_unpacklo_epi16(high, zero), single));
            sum3 = _mm256_add_epi32(sum3,
                                    _mm256_madd_epi16(_mm256_unpackhi_epi16(high, zero), single));
        }
        const __m256i words = _mm256_packs_epi32(_mm256_srai_epi32(sum0, weight_bits),
                                                 _mm256_srai_epi32(sum1, weight_bits));
        const __m256i more = _mm256_packs_epi32(_mm256_srai_epi32(sum2, weight_bits),
                                                _mm256_srai_epi32(sum3, weight_bits));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + at),
                            _mm256_packus_epi16(words, more));
    }
    return at;
}
#endif

using SpanFunction = std::size_t (*)(const std::uint8_t*, std::size_t, std::size_t,
                                     const std::int32_t*, int, std::int16_t, std::uint8_t*);

// The widest span this processor runs, or none.
SpanFunction widestSpan() {
#if defined(HALVORIN_HAS_AVX2_SPAN)
    if (__builtin_cpu_supports("avx2")) {
        return spanAvx2;
    }
#endif
#if defined(__SSE2__)
    return spanSse2;
#else
    return nullptr;
#endif
}

// Output line `line` is the weighted sum of its window of input lines, `length` bytes each, lines
// `stride` bytes apart, the first of them at `window`. Lines are contiguous, so the sums run side
// by side over whole lines.
void resampleLine(const std::uint8_t* window, std::size_t stride, std::size_t length,
                  const Kernel& kernel, std::size_t line, std::uint8_t* target) {
    static const SpanFunction span = widestSpan();
    const int taps = kernel.taps;
    const std::int16_t* weights = &kernel.weights[line * static_cast<std::size_t>(taps)];
    std::size_t at = 0;
    if (span != nullptr) {
        const std::int32_t* pairs = kernel.pairs.data() + line * static_cast<std::size_t>(taps / 2);
        at = span(window, stride, length, pairs, taps, weights[taps - 1], target);
#if defined(__SSE2__)
        at +=
            spanSse2(window + at, stride, length - at, pairs, taps, weights[taps - 1], target + at);
#endif
    }
    for (; at < length; ++at) {
        std::int32_t sum = weight_one / 2;
        for (int k = 0; k < taps; ++k) {
            sum += weights[k] * window[static_cast<std::size_t>(k) * stride + at];
        }
        target[at] = toByte(sum);
    }
}

void resampleLines(const std::uint8_t* in, std::size_t stride, std::size_t length,
                   const Kernel& kernel, std::uint8_t* out) {
    for (std::size_t line = 0; line < kernel.first.size(); ++line) {
        const std::uint8_t* window = in + static_cast<std::size_t>(kernel.first[line]) * stride;
        resampleLine(window, stride, length, kernel, line, out + line * length);
    }
}

// Swaps rows and columns of a picture of `Bands` bytes per pixel, in tiles that stay in cache. Each
// output row is written in order, reading down the input's column.
template <int Bands>
void transposeTiles(const std::uint8_t* in, int width, int height, int bands, std::uint8_t* out) {
    constexpr int tile = 32;
    const std::size_t pixel = Bands > 0 ? Bands : static_cast<std::size_t>(bands);
    const std::size_t in_row = static_cast<std::size_t>(width) * pixel;
    for (int y0 = 0; y0 < height; y0 += tile) {
        const int rows = std::min(tile, height - y0);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* source = in + static_cast<std::size_t>(y0) * in_row + x * pixel;
            std::uint8_t* target = out + (static_cast<std::size_t>(x) * height + y0) * pixel;
            int y = 0;
            if constexpr (Bands == 3) {
                // Four bytes at a time. The extra byte loaded is the next pixel's in the row, and
                // the extra byte stored is overwritten by the next pixel of the output row; only
                // the last column and the picture's last row would run past it.
                const int wide = x + 1 < width ? rows - (y0 + rows == height ? 1 : 0) : 0;
                for (; y < wide; ++y, source += in_row, target += pixel) {
                    std::uint32_t four;
                    std::memcpy(&four, source, 4);
                    std::memcpy(target, &four, 4);
                }
            }
            for (; y < rows; ++y, source += in_row, target += pixel) {
                std::memcpy(target, source, Bands > 0 ? Bands : pixel);
            }
        }
    }
}

using TransposeFunction = void (*)(const std::uint8_t*, int, int, int, std::uint8_t*);

// Chosen at run time and called through a pointer, which also keeps the copy loops out of the pass
// loop: inlined there, their pointers spill to the stack.
TransposeFunction transposeFor(int bands) {
    switch (bands) {
        case 1:
            return transposeTiles<1>;
        case 3:
            return transposeTiles<3>;
        case 4:
            return transposeTiles<4>;
        default:
            return transposeTiles<0>;
    }
}

// One pass over the picture: resizing its columns to `size` rows, or swapping rows and columns.
// Rows are resized as columns of the transposed picture, which keeps every sum running over
// contiguous bytes.
struct Pass {
    bool transposes = false;
    int size = 0;
};

// Rows read from a RowReader at a time beyond those the filter's window needs: each time the window
// reaches the end of what is held, the rows it still needs move to the front.
constexpr int rows_read_ahead = 64;

// Rows that arrive top to bottom, held only while some output row's window needs them.
class HeldRows {
public:
    HeldRows(const RowReader& reader, std::size_t row_size, int picture_height, int held)
        : read_rows(reader),
          row_bytes(row_size),
          height(picture_height),
          rows(row_size * static_cast<std::size_t>(held)),
          most_held(held) {}

    // The first of `count` rows from `from` on, held together.
    const std::uint8_t* window(int from, int count) {
        if (from + count > base + most_held) {
            dropBefore(from);
        }
        while (base + filled < from + count) {
            readMore();
        }
        return rows.data() + static_cast<std::size_t>(from - base) * row_bytes;
    }

private:
    // A Lanczos window spans six times the step from one window to the next, so a window never
    // starts past the rows held.
    void dropBefore(int from) {
        const int kept = base + filled - from;
        std::memmove(rows.data(), at(from - base), static_cast<std::size_t>(kept) * row_bytes);
        base = from;
        filled = kept;
    }

    void readMore() { filled += take(std::min(most_held - filled, height - base - filled)); }

    int take(int count) {
        const int got = read_rows(at(filled), count);
        if (got <= 0 || got > count) {
            throw PictureError("the picture's rows ended before its height");
        }
        return got;
    }

    std::uint8_t* at(int row) { return rows.data() + static_cast<std::size_t>(row) * row_bytes; }

    const RowReader& read_rows;
    std::size_t row_bytes;
    int height;
    std::vector<std::uint8_t> rows;
    int most_held;
    int base = 0;
    int filled = 0;
};

// Scratch grown past what the panel's usual pictures need is let go after the picture.
constexpr std::size_t kept_scratch_bytes = 4u << 20;

// Bytes between passes, left as they are when made: every pass writes all it later reads. Taken
// from the standard allocator, as a vector's would be.
class Scratch {
public:
    Scratch() = default;
    ~Scratch() { release(); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // At least `bytes`, without copying what was there.
    std::uint8_t* atLeast(std::size_t bytes) {
        if (bytes > size) {
            release();
            memory = std::allocator<std::uint8_t>().allocate(bytes);
            size = bytes;
        }
        return memory;
    }

    void trimPast(std::size_t most) {
        if (size > most) {
            release();
        }
    }

private:
    void release() {
        if (memory != nullptr) {
            std::allocator<std::uint8_t>().deallocate(memory, size);
            memory = nullptr;
            size = 0;
        }
    }

    std::uint8_t* memory = nullptr;
    std::size_t size = 0;
};

}  // namespace

struct ResizeMemory::Kept {
    std::map<std::pair<int, int>, Kernel> kernels;
    Scratch scratch[2];
};

namespace {

// The passes that take a picture of width × height to out_width × out_height, in order.
std::vector<Pass> passesFor(int width, int height, int out_width, int out_height) {
    std::vector<Pass> passes;
    const auto resize_height = [&] {
        if (out_height != height) {
            passes.push_back({false, out_height});
        }
    };
    const auto resize_width = [&] {
        if (out_width != width) {
            passes.push_back({true, 0});
            passes.push_back({false, out_width});
            passes.push_back({true, 0});
        }
    };
    // The axis that shrinks goes first, so the second pass has less to read; and the width, which
    // pays for two transposes, goes where the picture is smaller.
    if (out_height <= height) {
        resize_height();
        resize_width();
    } else {
        resize_width();
        resize_height();
    }
    return passes;
}

// Runs the passes over the picture. The last one writes the result into `out`, or, when
// `take_row` is given, hands over each row as it is made: a resampling pass makes one row at a
// time in a buffer of one row, and a transposing one hands over the rows of a scratch buffer.
void runPasses(const std::vector<Pass>& passes, const std::uint8_t* pixels, int width, int height,
               int bands, std::uint8_t* out, const RowTaker* take_row, ResizeMemory::Kept& kept) {
    // Each buffer made once at the largest size its passes need, so that none grows midway.
    Scratch* scratch = kept.scratch;
    // Passes whose result is kept whole: all but the last, unless rows are taken from a transpose.
    const bool last_kept = take_row != nullptr && passes.back().transposes;
    const std::size_t kept_passes = passes.size() - (last_kept ? 0 : 1);
    std::size_t needed[2] = {0, 0};
    {
        int width_then = width;
        int height_then = height;
        for (std::size_t index = 0; index < kept_passes; ++index) {
            const Pass& pass = passes[index];
            const int next_width = pass.transposes ? height_then : width_then;
            const int next_height = pass.transposes ? width_then : pass.size;
            needed[index % 2] = std::max(
                needed[index % 2], static_cast<std::size_t>(next_width) * next_height * bands);
            width_then = next_width;
            height_then = next_height;
        }
    }
    std::uint8_t* buffers[2] = {scratch[0].atLeast(needed[0]), scratch[1].atLeast(needed[1])};
    const TransposeFunction transpose = transposeFor(bands);
    const std::uint8_t* source = pixels;
    int current_width = width;
    int current_height = height;
    for (std::size_t index = 0; index < passes.size(); ++index) {
        const Pass& pass = passes[index];
        const bool last = index + 1 == passes.size();
        const int next_width = pass.transposes ? current_height : current_width;
        const int next_height = pass.transposes ? current_width : pass.size;
        const std::size_t row = static_cast<std::size_t>(current_width) * bands;
        std::uint8_t* target = index < kept_passes ? buffers[index % 2] : out;
        if (pass.transposes) {
            transpose(source, current_width, current_height, bands, target);
            if (last && take_row != nullptr) {
                const std::size_t next_row = static_cast<std::size_t>(next_width) * bands;
                for (int y = 0; y < next_height; ++y) {
                    (*take_row)(target + static_cast<std::size_t>(y) * next_row, y);
                }
            }
        } else if (last && take_row != nullptr) {
            const Kernel& kernel = kernelFor(kept.kernels, current_height, pass.size);
            std::vector<std::uint8_t> line(row);
            for (std::size_t y = 0; y < kernel.first.size(); ++y) {
                resampleLine(source + static_cast<std::size_t>(kernel.first[y]) * row, row, row,
                             kernel, y, line.data());
                (*take_row)(line.data(), static_cast<int>(y));
            }
        } else {
            resampleLines(source, row, row, kernelFor(kept.kernels, current_height, pass.size),
                          target);
        }
        source = target;
        current_width = next_width;
        current_height = next_height;
    }
    for (Scratch& buffer : kept.scratch) {
        buffer.trimPast(kept_scratch_bytes);
    }
}

}  // namespace

ResizeMemory::ResizeMemory() : kept(std::make_unique<Kept>()) {}

ResizeMemory::~ResizeMemory() = default;

PixelBuffer lanczosResize(const std::uint8_t* pixels, int width, int height, int bands,
                          int out_width, int out_height, ResizeMemory& memory) {
    PixelBuffer out{out_width, out_height, bands, {}};
    out.pixels.resize(static_cast<std::size_t>(out_width) * out_height * bands);
    const std::vector<Pass> passes = passesFor(width, height, out_width, out_height);
    if (passes.empty()) {
        std::copy(pixels, pixels + out.pixels.size(), out.pixels.begin());
    } else {
        runPasses(passes, pixels, width, height, bands, out.pixels.data(), nullptr, *memory.kept);
    }
    return out;
}

PixelBuffer lanczosResize(const std::uint8_t* pixels, int width, int height, int bands,
                          int out_width, int out_height) {
    ResizeMemory memory;
    return lanczosResize(pixels, width, height, bands, out_width, out_height, memory);
}

void lanczosResizeRows(const std::uint8_t* pixels, int width, int height, int bands, int out_width,
                       int out_height, const RowTaker& take_row, ResizeMemory& memory) {
    const std::vector<Pass> passes = passesFor(width, height, out_width, out_height);
    if (passes.empty()) {
        const std::size_t row = static_cast<std::size_t>(width) * bands;
        for (int y = 0; y < height; ++y) {
            take_row(pixels + static_cast<std::size_t>(y) * row, y);
        }
    } else {
        runPasses(passes, pixels, width, height, bands, nullptr, &take_row, *memory.kept);
    }
}

PixelBuffer lanczosShrinkRows(const RowReader& read_rows, int width, int height, int bands,
                              int out_height, ResizeMemory& memory) {
    const std::size_t row_bytes = static_cast<std::size_t>(width) * bands;
    PixelBuffer out{width, std::min(height, out_height), bands, {}};
    out.pixels.resize(row_bytes * static_cast<std::size_t>(out.height));
    if (out_height >= height) {
        // Every row is needed at once, or several times over: read straight into the result.
        for (int filled = 0; filled < height;) {
            const int got = read_rows(out.pixels.data() + filled * row_bytes, height - filled);
            if (got <= 0 || got > height - filled) {
                throw PictureError("the picture's rows ended before its height");
            }
            filled += got;
        }
        return out;
    }
    const Kernel& kernel = kernelFor(memory.kept->kernels, height, out_height);
    HeldRows held(read_rows, row_bytes, height, std::min(height, kernel.taps + rows_read_ahead));
    for (std::size_t line = 0; line < kernel.first.size(); ++line) {
        resampleLine(held.window(kernel.first[line], kernel.taps), row_bytes, row_bytes, kernel,
                     line, out.pixels.data() + line * row_bytes);
    }
    return out;
}

}  // namespace picture
