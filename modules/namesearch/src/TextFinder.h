#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace namesearch {

// How often each byte occurs in the texts a finder will search.
using ByteCounts = std::array<std::size_t, 256>;

void countBytes(ByteCounts& counts, std::string_view text);

// One typed text, found in every text of an index in turn. Most texts hold it nowhere, so what
// counts is how fast a miss is passed over. Where the texts seldom hold one of the typed bytes, the
// C library finds that byte far faster than any comparison of the whole typed text. Otherwise every
// typed byte is common, and short typed text is compared with sixteen starts at once, a typed byte
// at a time, the rarest first, until no start is left: text made of the typed bytes ("a b a b …"
// for "ab") would cost a skipping search a step per byte or two. Longer typed text is skipped over
// by the byte under its end, which such text lets it move past several bytes at a step.
//
// A search may be given work to spend: steps that each take about a nanosecond, whichever way the
// text is scanned, so that text made to be slow can be given up on in a bounded time.
class TextFinder {
public:
    // `typed` outlives the finder; `counts` are those of every text it will search.
    TextFinder(std::string_view typed, const ByteCounts& counts);

    // Where the typed text is first found in `text` at or after `from`, or npos.
    std::size_t in(std::string_view text, std::size_t from = 0) const;
    // The same, spending at most `work`; npos with `work` at 0 when it ran out first.
    std::size_t in(std::string_view text, std::size_t from, std::size_t& work) const;

private:
    // A byte at most this rare, against all the bytes counted, is worth finding alone.
    static constexpr std::size_t rare_share = 64;
    // Typed text at most this long is compared a block of starts at a time; each of its bytes may
    // cost a block a comparison.
    static constexpr std::size_t most_block_compared = 8;

    std::size_t byRareByte(std::string_view text, std::size_t from, std::size_t& work) const;
    std::size_t byBlocks(std::string_view text, std::size_t from, std::size_t& work) const;
    std::size_t bySkipping(std::string_view text, std::size_t from, std::size_t& work) const;

    std::string_view typed;
    // How far the skipping search moves past each byte under the typed text's end.
    std::array<std::size_t, 256> skips{};
    // Typed positions, rarest byte first; ties in typed order.
    std::vector<std::size_t> order;
    bool by_rare_byte = false;
};

}  // namespace namesearch
