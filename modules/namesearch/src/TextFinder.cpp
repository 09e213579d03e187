#include "TextFinder.h"

#include <algorithm>
#include <numeric>

namespace namesearch {

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t block = 16;

// What each step costs the work a search is given, in about nanoseconds (BM_FindWorstDescription's
// rows): comparing a block of starts with two typed bytes, a rare byte found and the typed text
// compared around it, the bytes the C library goes over to find it, and one place of the
// skipping search.
constexpr std::size_t block_step_work = 1;
constexpr std::size_t rare_hit_work = 6;
constexpr std::size_t bytes_per_work = 64;
constexpr std::size_t skip_work = 3;

// Takes `cost` from `work`, or all of it and false when it is not there.
bool spend(std::size_t& work, std::size_t cost) {
    if (work < cost) {
        work = 0;
        return false;
    }
    work -= cost;
    return true;
}

// Bit k set where the typed text may start at `at + k`, as far as the typed bytes at the positions
// in `order` tell, which are compared in turn until no start is left. Reads `at + k + position` for
// every k below `block`.
#if defined(__SSE2__)
// Which of the sixteen text bytes from `at + position` are the typed byte there.
__m128i blockEquals(const char* at, std::string_view typed, std::size_t position) {
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + position));
    return _mm_cmpeq_epi8(text, _mm_set1_epi8(typed[position]));
}

// Two typed bytes a step: one test of what is left for every two comparisons. Counts its steps.
unsigned blockStarts(const char* at, std::string_view typed, const std::vector<std::size_t>& order,
                     std::size_t& steps) {
    unsigned starts = 0xFFFFu;
    std::size_t k = 0;
    for (; k + 1 < order.size() && starts != 0; k += 2) {
        ++steps;
        const __m128i both =
            _mm_and_si128(blockEquals(at, typed, order[k]), blockEquals(at, typed, order[k + 1]));
        starts &= static_cast<unsigned>(_mm_movemask_epi8(both));
    }
    if (k < order.size() && starts != 0) {
        ++steps;
        starts &= static_cast<unsigned>(_mm_movemask_epi8(blockEquals(at, typed, order[k])));
    }
    return starts;
}
#else
unsigned blockStarts(const char* at, std::string_view typed, const std::vector<std::size_t>& order,
                     std::size_t& steps) {
    unsigned starts = 0xFFFFu;
    for (const std::size_t position : order) {
        ++steps;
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
    : typed(typed_text), order(typed_text.size()) {
    skips.fill(std::max<std::size_t>(typed.size(), 1));
    for (std::size_t k = 0; k + 1 < typed.size(); ++k) {
        skips[static_cast<unsigned char>(typed[k])] = typed.size() - 1 - k;
    }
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
    std::size_t unbounded = static_cast<std::size_t>(-1);
    return in(text, from, unbounded);
}

std::size_t TextFinder::in(std::string_view text, std::size_t from, std::size_t& work) const {
    if (typed.empty()) {
        return from <= text.size() ? from : std::string_view::npos;
    }
    if (by_rare_byte) {
        return byRareByte(text, from, work);
    }
    if (typed.size() <= most_block_compared) {
        return byBlocks(text, from, work);
    }
    return bySkipping(text, from, work);
}

std::size_t TextFinder::byRareByte(std::string_view text, std::size_t from,
                                   std::size_t& work) const {
    const std::size_t rare = order.front();
    for (std::size_t at = from + rare; at < text.size();) {
        const std::size_t hit = text.find(typed[rare], at);
        const std::size_t passed = (hit == std::string_view::npos ? text.size() : hit) - at;
        if (!spend(work, passed / bytes_per_work + rare_hit_work)) {
            return std::string_view::npos;
        }
        if (hit == std::string_view::npos) {
            return hit;
        }
        // The next rarest byte first: in Chinese text the rarest is a trailing byte found every
        // hundred bytes or so, and a call to compare the whole typed text at each costs more
        // than the search for it (BM_Keystroke/100000/two_chars).
        const std::size_t start = hit - rare;
        if (start + typed.size() <= text.size() &&
            (order.size() < 2 || text[start + order[1]] == typed[order[1]]) &&
            text.compare(start, typed.size(), typed) == 0) {
            return start;
        }
        at = hit + 1;
    }
    return std::string_view::npos;
}

std::size_t TextFinder::byBlocks(std::string_view text, std::size_t from, std::size_t& work) const {
    if (text.size() < typed.size()) {
        return std::string_view::npos;
    }
    // Counted apart from the caller's, which the compiler would otherwise have to read and write
    // at every block in case it were one of the typed positions.
    std::size_t left = work;
    const auto out_of_work = [&work] {
        work = 0;
        return std::string_view::npos;
    };
    // Starts past this one would read beyond the text; a whole block of them is read at once.
    const std::size_t last = text.size() - typed.size();
    std::size_t at = from;
    for (; at + block - 1 <= last; at += block) {
        std::size_t steps = 0;
        const unsigned starts = blockStarts(text.data() + at, typed, order, steps);
        if (left < steps * block_step_work) {
            return out_of_work();
        }
        left -= steps * block_step_work;
        if (starts != 0) {
            work = left;
            return at + lowestBit(starts);
        }
    }
    for (; at <= last; ++at) {
        if (left < block_step_work) {
            return out_of_work();
        }
        left -= block_step_work;
        if (text.compare(at, typed.size(), typed) == 0) {
            work = left;
            return at;
        }
    }
    work = left;
    return std::string_view::npos;
}

// Horspool's search: the typed text is moved along by the text's byte under its end.
std::size_t TextFinder::bySkipping(std::string_view text, std::size_t from,
                                   std::size_t& work) const {
    const std::size_t size = typed.size();
    const char last = typed.back();
    for (std::size_t at = from; at + size <= text.size();) {
        if (!spend(work, skip_work)) {
            return std::string_view::npos;
        }
        const char under_end = text[at + size - 1];
        if (under_end == last && text.compare(at, size - 1, typed.substr(0, size - 1)) == 0) {
            return at;
        }
        at += skips[static_cast<unsigned char>(under_end)];
    }
    return std::string_view::npos;
}

}  // namespace namesearch
