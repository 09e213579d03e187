#include "TextFinder.h"

#include <algorithm>
#include <numeric>

namespace namesearch {

void countBytes(ByteCounts& counts, std::string_view text) {
    for (const char byte : text) {
        ++counts[static_cast<unsigned char>(byte)];
    }
}

TextFinder::TextFinder(std::string_view typed_text, const ByteCounts& counts)
    : typed(typed_text), searcher(typed_text.begin(), typed_text.end()) {
    const auto count = [&counts, this](std::size_t k) {
        return counts[static_cast<unsigned char>(typed[k])];
    };
    for (std::size_t k = 1; k < typed.size(); ++k) {
        rare = count(k) < count(rare) ? k : rare;
    }
    const std::size_t total = std::accumulate(counts.begin(), counts.end(), std::size_t{0});
    by_rare_byte = typed.size() == 1 || (!typed.empty() && count(rare) <= total / rare_share);
}

std::size_t TextFinder::in(std::string_view text, std::size_t from) const {
    if (!by_rare_byte) {
        const auto hit =
            std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), searcher);
        return hit == text.end() ? std::string_view::npos
                                 : static_cast<std::size_t>(hit - text.begin());
    }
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

}  // namespace namesearch
