#include "TextFinder.h"

#include <algorithm>
#include <numeric>

namespace namesearch {

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t block = 16;

// Bit k set where the typed text may start at `at + k`, as far as the typed bytes at the positions
// in `order` tell, which are compared in turn until no start is left. Reads `at + k + position` for
// every k below `block`.
#if defined(__SSE2__)
// Which of the sixteen text bytes from `at + position` are the typed byte there.
__m128i blockEquals(const char* at, std::string_view typed, std::size_t position) {
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + position));
    return _mm_cmpeq_epi8(text, _mm_set1_epi8(typed[position]));
}

// Two typed bytes a step: one test of what is left for every two comparisons.
unsigned blockStarts(const char* at, std::string_view typed, const std::vector<std::size_t>& order) {
    unsigned starts = 0xFFFFu;
    std::size_t k = 0;
    for (; k + 1 < order.size() && starts != 0; k += 2) {
        const __m128i both = _mm_and_si128(blockEquals(at, typed, order[k]),
                                           blockEquals(at, typed, order[k + 1]));
        starts &= static_cast<unsigned>(_mm_movemask_epi8(both));
    }
    if (k < order.size() && starts != 0) {
        starts &= static_cast<unsigned>(_mm_movemask_epi8(blockEquals(at, typed, order[k])));
    }
    return starts;
}
#else
unsigned blockStarts(const char* at, std::string_view typed, const std::vector<std::size_t>& order) {
    unsigned starts = 0xFFFFu;
    for (const std::size_t position : order) {
        for (std::size_t k = 0; k < block; ++k) {
            starts &= at[position + k] == typed[position] ? ~0u : ~(1u << k);
        }
        if (starts == 0) {
            break;
        }
    }
    return starts;
}
#endif

std::size_t lowestBit(unsigned bits) {
    std::size_t k = 0;
    while ((bits & 1u) == 0) {
        bits >>= 1;
        ++k;
    }
    return k;
}

}  // namespace

void countBytes(ByteCounts& counts, std::string_view text) {
    for (const char byte : text) {
        ++counts[static_cast<unsigned char>(byte)];
    }
}

TextFinder::TextFinder(std::string_view typed_text, const ByteCounts& counts)
    : typed(typed_text), searcher(typed_text.begin(), typed_text.end()), order(typed_text.size()) {
    const auto count = [&counts, this](std::size_t k) {
        return counts[static_cast<unsigned char>(typed[k])];
    };
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&count](std::size_t a, std::size_t b) { return count(a) < count(b); });
    const std::size_t total = std::accumulate(counts.begin(), counts.end(), std::size_t{0});
    by_rare_byte =
        typed.size() == 1 || (!typed.empty() && count(order.front()) <= total / rare_share);
}

std::size_t TextFinder::in(std::string_view text, std::size_t from) const {
    if (by_rare_byte) {
        return byRareByte(text, from);
    }
    if (typed.size() <= most_block_compared) {
        return byBlocks(text, from);
    }
    const auto hit =
        std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), searcher);
    return hit == text.end() ? std::string_view::npos
                             : static_cast<std::size_t>(hit - text.begin());
}

std::size_t TextFinder::byRareByte(std::string_view text, std::size_t from) const {
    const std::size_t rare = order.front();
    for (std::size_t at = from + rare; at < text.size();) {
        const std::size_t hit = text.find(typed[rare], at);
        if (hit == std::string_view::npos) {
            return hit;
        }
        if (text.compare(hit - rare, typed.size(), typed) == 0) {
            return hit - rare;
        }
        at = hit + 1;
    }
    return std::string_view::npos;
}

std::size_t TextFinder::byBlocks(std::string_view text, std::size_t from) const {
    if (typed.empty()) {
        return from <= text.size() ? from : std::string_view::npos;
    }
    if (text.size() < typed.size()) {
        return std::string_view::npos;
    }
    // Starts past this one would read beyond the text; a whole block of them is read at once.
    const std::size_t last = text.size() - typed.size();
    std::size_t at = from;
    for (; at + block - 1 <= last; at += block) {
        const unsigned starts = blockStarts(text.data() + at, typed, order);
        if (starts != 0) {
            return at + lowestBit(starts);
        }
    }
    for (; at <= last; ++at) {
        if (text.compare(at, typed.size(), typed) == 0) {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace namesearch
