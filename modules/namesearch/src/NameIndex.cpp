#include "namesearch/NameIndex.h"

#include <algorithm>
#include <array>

#include "ReadingMatch.h"
#include "TextFold.h"
#include "Utf8Decode.h"
#include "namesearch/HanReadings.h"

namespace {

// Ranks, best first, as the class comment lists them.
enum Rank {
    kPrefix,
    kInfix,
    kReadingsFirst,  // the four ReadingMatch values follow in their order
    kVariantPrefix = kReadingsFirst + static_cast<int>(ReadingMatch::none),
    kVariantInfix,
    kNoMatch,
};

std::uint32_t letterBit(char32_t letter) {
    return letter >= U'a' && letter <= U'z' ? std::uint32_t{1} << (letter - U'a') : 0;
}

std::uint32_t lettersOf(std::u32string_view units) {
    std::uint32_t letters = 0;
    for (const char32_t unit : units) {
        letters |= letterBit(unit);
        for (const std::uint16_t syllable : han::readingsOf(unit)) {
            letters |= letterBit(static_cast<unsigned char>(han::syllableText(syllable)[0]));
        }
    }
    return letters;
}

bool hasTraditional(std::u32string_view units) {
    return std::any_of(units.begin(), units.end(),
                       [](char32_t unit) { return han::simplifiedOf(unit) != unit; });
}

bool startsWith(std::u32string_view text, std::u32string_view part) {
    return text.substr(0, part.size()) == part;
}

bool contains(std::u32string_view text, std::u32string_view part) {
    return text.find(part) != std::u32string_view::npos;
}

}  // namespace

// The typed text in the forms the ranks compare.
struct NameIndex::Query {
    std::u32string typed;
    std::u32string simplified;
    std::uint32_t first_letter;
    bool has_traditional;
    // Reused for names that hold traditional characters, so a keystroke allocates once.
    mutable std::u32string scratch;
};

NameIndex::NameIndex(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) {
        if (entries_.size() == kMaxNames) {
            break;
        }
        if (!name.empty() && name.size() <= kMaxNameBytes) {
            add(name);
        }
    }
    text_.shrink_to_fit();
    units_.shrink_to_fit();
    entries_.shrink_to_fit();
}

void NameIndex::add(const std::string& name) {
    const std::u32string folded = foldCase(decodeUtf8(name));
    Entry entry{};
    entry.text_begin = static_cast<std::uint32_t>(text_.size());
    entry.text_size = static_cast<std::uint16_t>(name.size());
    entry.units_begin = static_cast<std::uint32_t>(units_.size());
    entry.units_size = static_cast<std::uint16_t>(folded.size());
    entry.letters = lettersOf(folded);
    entry.has_traditional = hasTraditional(folded);
    text_ += name;
    units_ += folded;
    entries_.push_back(entry);
}

std::u32string_view NameIndex::units(const Entry& entry) const {
    return std::u32string_view(units_).substr(entry.units_begin, entry.units_size);
}

std::vector<std::string> NameIndex::propose(std::string_view typed, std::size_t limit) const {
    Query query;
    query.typed = foldCase(decodeUtf8(typed));
    if (query.typed.empty() || limit == 0) {
        return {};
    }
    query.simplified = simplify(query.typed);
    query.first_letter = letterBit(query.typed.front());
    query.has_traditional = query.simplified != query.typed;

    // Names come in name order, so each rank's first `limit` finds are its best, and `held` counts
    // the finds ranked below `cutoff`.
    std::array<std::vector<const Entry*>, kNoMatch> found;
    int cutoff = kNoMatch;
    std::size_t held = 0;
    for (const Entry& entry : entries_) {
        const int rank = rankOf(entry, query, cutoff);
        if (rank >= cutoff) {
            continue;
        }
        found[static_cast<std::size_t>(rank)].push_back(&entry);
        if (++held >= limit) {
            // Through rank r the finds fill the cut: later names need a rank below r.
            std::size_t better = 0;
            int r = 0;
            while (better + found[static_cast<std::size_t>(r)].size() < limit) {
                better += found[static_cast<std::size_t>(r++)].size();
            }
            cutoff = r;
            held = better;
        }
    }

    std::vector<std::string> names;
    for (const auto& rank : found) {
        for (const Entry* entry : rank) {
            if (names.size() == limit) {
                return names;
            }
            names.push_back(text_.substr(entry->text_begin, entry->text_size));
        }
    }
    return names;
}

int NameIndex::rankOf(const Entry& entry, const Query& query, int cutoff) const {
    const std::u32string_view name = units(entry);
    if (startsWith(name, query.typed)) {
        return kPrefix;
    }
    if (cutoff > kInfix && contains(name, query.typed)) {
        return kInfix;
    }
    if (cutoff > kReadingsFirst && canMatchReadings(entry, query, name)) {
        const ReadingMatch match = matchReadings(name, query.typed);
        if (match != ReadingMatch::none) {
            return kReadingsFirst + static_cast<int>(match);
        }
    }
    if (cutoff > kVariantPrefix && (query.has_traditional || entry.has_traditional)) {
        std::u32string_view simplified = name;
        if (entry.has_traditional) {
            query.scratch.assign(name);
            query.scratch = simplify(std::move(query.scratch));
            simplified = query.scratch;
        }
        if (startsWith(simplified, query.simplified)) {
            return kVariantPrefix;
        }
        if (contains(simplified, query.simplified)) {
            return kVariantInfix;
        }
    }
    return kNoMatch;
}

// A cheap test that rules out most names before matching through readings: the typed text's first
// letter must start a reading of some character, and anything else must be in the name itself.
bool NameIndex::canMatchReadings(const Entry& entry, const Query& query,
                                 std::u32string_view name) {
    if (query.first_letter != 0) {
        return (entry.letters & query.first_letter) != 0;
    }
    return name.find(query.typed.front()) != std::u32string_view::npos;
}

std::size_t NameIndex::memoryBytes() const {
    return text_.capacity() + units_.capacity() * sizeof(char32_t) +
           entries_.capacity() * sizeof(Entry);
}
