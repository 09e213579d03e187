#include "Flattening.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace picture {

namespace {

// What the backdrop adds to one band of a pixel at the opacity `alpha`.
int shownBehind(int behind, int alpha, bool premultiplied) {
    const int clear = premultiplied ? 255 - alpha : 0;
    return (clear * behind + 127) / 255;
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes, where the sums fit: a product of two bytes and its
// rounding stay below 65,536, and x / 255 is (x × 0x8081) >> 23 for every x they reach.
// Each pair of pixels is stored as eight bytes of which the last two are overwritten by the next
// pair, so the last pixel is always left to the caller. Returns how many pixels were made.
std::size_t flattenSse2(const std::uint8_t* in, std::size_t count, Backdrop backdrop,
                        bool premultiplied, std::uint8_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i kept = premultiplied ? _mm_set1_epi16(-1) : zero;
    // The opacity lane has no backdrop, so nothing is added to it.
    const __m128i behind = _mm_set_epi16(0, backdrop.blue, backdrop.green, backdrop.red, 0,
                                         backdrop.blue, backdrop.green, backdrop.red);
    const __m128i rounding = _mm_set1_epi16(127);
    const __m128i by_255 = _mm_set1_epi16(static_cast<short>(0x8081));
    // Per 64-bit lane of two pixels: the first's three bytes, then the second's after them.
    const __m128i first_three = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
    const __m128i second_three = _mm_set_epi32(0x0000FFFF, static_cast<int>(0xFF000000u),
                                               0x0000FFFF, static_cast<int>(0xFF000000u));
    std::size_t pixel = 0;
    for (; pixel + 5 <= count; pixel += 4, in += 16, out += 12) {
        const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        __m128i halves[2] = {_mm_unpacklo_epi8(samples, zero), _mm_unpackhi_epi8(samples, zero)};
        for (__m128i& words : halves) {
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, 0xFF), 0xFF);
            const __m128i clear = _mm_and_si128(_mm_sub_epi16(full, alpha), kept);
            const __m128i scaled = _mm_add_epi16(_mm_mullo_epi16(clear, behind), rounding);
            const __m128i shown = _mm_srli_epi16(_mm_mulhi_epu16(scaled, by_255), 7);
            words = _mm_add_epi16(words, shown);
        }
        // Saturating, which clamps a sum past 255 as the plain loop does.
        const __m128i bytes = _mm_packus_epi16(halves[0], halves[1]);
        const __m128i packed = _mm_or_si128(_mm_and_si128(bytes, first_three),
                                            _mm_and_si128(_mm_srli_epi64(bytes, 8), second_three));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6), _mm_unpackhi_epi64(packed, packed));
    }
    return pixel;
}
#endif

#if defined(__GNUC__) && defined(__x86_64__)
#define HALVORIN_HAS_AVX2_FLATTEN 1
// The same sums eight pixels at a time. The unpacks and the pack each work within 128-bit halves
// and the pack undoes the unpacks' order, so the pixels come out in order, four to a half.
__attribute__((target("avx2"))) std::size_t flattenAvx2(const std::uint8_t* in, std::size_t count,
                                                        Backdrop backdrop, bool premultiplied,
                                                        std::uint8_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i kept = premultiplied ? _mm256_set1_epi16(-1) : zero;
    const __m256i behind =
        _mm256_set_epi16(0, backdrop.blue, backdrop.green, backdrop.red, 0, backdrop.blue,
                         backdrop.green, backdrop.red, 0, backdrop.blue, backdrop.green,
                         backdrop.red, 0, backdrop.blue, backdrop.green, backdrop.red);
    const __m256i rounding = _mm256_set1_epi16(127);
    const __m256i by_255 = _mm256_set1_epi16(static_cast<short>(0x8081));
    const __m256i first_three = _mm256_set1_epi64x(0x00FFFFFF);
    const __m256i second_three = _mm256_set1_epi64x(0x0000FFFFFF000000);
    std::size_t pixel = 0;
    for (; pixel + 9 <= count; pixel += 8, in += 32, out += 24) {
        const __m256i samples = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        __m256i halves[2] = {_mm256_unpacklo_epi8(samples, zero),
                             _mm256_unpackhi_epi8(samples, zero)};
        for (__m256i& words : halves) {
            const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(words, 0xFF), 0xFF);
            const __m256i clear = _mm256_and_si256(_mm256_sub_epi16(full, alpha), kept);
            const __m256i scaled = _mm256_add_epi16(_mm256_mullo_epi16(clear, behind), rounding);
            const __m256i shown = _mm256_srli_epi16(_mm256_mulhi_epu16(scaled, by_255), 7);
            words = _mm256_add_epi16(words, shown);
        }
        const __m256i bytes = _mm256_packus_epi16(halves[0], halves[1]);
        const __m256i packed =
            _mm256_or_si256(_mm256_and_si256(bytes, first_three),
                            _mm256_and_si256(_mm256_srli_epi64(bytes, 8), second_three));
        const __m128i front = _mm256_castsi256_si128(packed);
        const __m128i back = _mm256_extracti128_si256(packed, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), front);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6), _mm_unpackhi_epi64(front, front));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), back);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 18), _mm_unpackhi_epi64(back, back));
    }
    return pixel;
}
#endif

using FlattenFunction = std::size_t (*)(const std::uint8_t*, std::size_t, Backdrop, bool,
                                        std::uint8_t*);

// The widest flattening this processor runs, or none.
FlattenFunction widestFlatten() {
#if defined(HALVORIN_HAS_AVX2_FLATTEN)
    if (__builtin_cpu_supports("avx2")) {
        return flattenAvx2;
    }
#endif
#if defined(__SSE2__)
    return flattenSse2;
#else
    return nullptr;
#endif
}

}  // namespace

void flattenRow(const std::uint8_t* four, std::size_t count, bool premultiplied, Backdrop backdrop,
                std::uint8_t* three) {
    static const FlattenFunction widest = widestFlatten();
    std::size_t pixel = 0;
    if (widest != nullptr) {
        pixel = widest(four, count, backdrop, premultiplied, three);
#if defined(__SSE2__)
        pixel += flattenSse2(four + pixel * 4, count - pixel, backdrop, premultiplied,
                             three + pixel * 3);
#endif
    }
    const int behind[3] = {backdrop.red, backdrop.green, backdrop.blue};
    const std::uint8_t* in = four + pixel * 4;
    std::uint8_t* out = three + pixel * 3;
    for (; pixel < count; ++pixel, in += 4, out += 3) {
        for (int band = 0; band < 3; ++band) {
            const int shown = shownBehind(behind[band], in[3], premultiplied);
            out[band] = static_cast<std::uint8_t>(std::min(255, in[band] + shown));
        }
    }
}

}  // namespace picture
