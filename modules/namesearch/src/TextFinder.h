#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace namesearch {

// How often each byte occurs in the texts a finder will search.
using ByteCounts = std::array<std::size_t, 256>;

void countBytes(ByteCounts& counts, std::string_view text);

// One typed text, found in every text of an index in turn. Most texts hold it nowhere, so what
// counts is how fast a miss is passed over. Where the texts seldom hold one of the typed bytes, the
// C library finds that byte far faster than any comparison of the whole typed text; otherwise the
// search skips ahead by the byte under the typed text's end, up to its length at a step. Either
// alone has a slow case an index can be filled with: text of one letter over and over costs the
// skipping search a step per byte, and text full of the rarest typed byte costs the byte search
// a comparison at each.
class TextFinder {
public:
    // `typed` outlives the finder; `counts` are those of every text it will search.
    TextFinder(std::string_view typed, const ByteCounts& counts);

    // Where the typed text is first found in `text` at or after `from`, or npos.
    std::size_t in(std::string_view text, std::size_t from = 0) const;

private:
    // A byte at most this rare, against all the bytes counted, is worth finding alone.
    static constexpr std::size_t rare_share = 64;

    std::string_view typed;
    std::boyer_moore_horspool_searcher<std::string_view::const_iterator> searcher;
    std::size_t rare = 0;
    bool by_rare_byte = false;
};

}  // namespace namesearch
