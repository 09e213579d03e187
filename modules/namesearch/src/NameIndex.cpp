#include "namesearch/NameIndex.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "ReadingMatch.h"
#include "TextFinder.h"
#include "TextFold.h"
#include "namesearch/HanReadings.h"
#include "text/Utf8.h"

using text::appendUtf8;
using text::decodeUtf8;
using text::isValidUtf8;
using text::nextCodePoint;

namespace namesearch {

namespace {

// Ranks, best first, as the class comment lists them.
enum Rank {
    prefix,
    infix,
    readings_first,  // the four ReadingMatch values follow in their order
    variant_prefix = readings_first + static_cast<int>(ReadingMatch::none),
    variant_infix,
    no_match,
};

// Matching through readings and comparing simplified forms step through a name's characters one by
// one; a keystroke may take this many steps (a character costs one, and one more per reading, for
// each kind of path it moves; simplifying costs a few per byte). A listing of the longest names,
// each character read several ways or traditional, would otherwise stall typing; the names past it
// are matched by their text alone. It protects the frame a keystroke has: the costliest names leave
// the description search and the popup room within it (BM_ProposeWorstKeystroke and the key
// probe's worst_names_and_lines row), while names of the website's shape stay well within it
// (BM_ProposeKeystroke).
constexpr std::size_t work_per_keystroke = 1'000'000;
// What simplifying a name costs per byte, in those steps.
constexpr std::size_t simplifying_work = 4;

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

// Chinese text is mostly UTF-8 continuation bytes, which differ in their low six bits; bringing the
// top three bits down onto the low five spreads both them and the lead bytes over the 32 bits.
std::uint32_t byteBits(std::string_view text) {
    std::uint32_t bits = 0;
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        bits |= std::uint32_t{1} << ((value ^ (value >> 5)) & 31);
    }
    return bits;
}

bool hasTraditional(std::u32string_view units) {
    return std::any_of(units.begin(), units.end(),
                       [](char32_t unit) { return han::simplifiedOf(unit) != unit; });
}

std::string encodeUtf8(std::u32string_view units) {
    std::string text;
    for (const char32_t unit : units) {
        appendUtf8(text, unit);
    }
    return text;
}

// Well-formed UTF-8 in, well-formed UTF-8 out.
void simplifyInto(std::string& simplified, std::string_view text) {
    simplified.clear();
    for (std::size_t at = 0; at < text.size();) {
        appendUtf8(simplified, han::simplifiedOf(nextCodePoint(text, at)));
    }
}

// Both texts well-formed UTF-8, so bytes compare as characters.
bool startsWith(std::string_view text, std::string_view part) {
    return text.substr(0, part.size()) == part;
}

}  // namespace

// The typed text in the forms the ranks compare.
struct NameIndex::Query {
    std::u32string typed_units;
    std::string typed;
    std::string simplified;
    std::string first_character;
    std::uint32_t typed_bits = 0;
    std::uint32_t first_character_bits = 0;
    std::uint32_t first_letter = 0;
    bool has_traditional = false;
    // Whether the typed text holds a character that simplifying a name can bring into it. Without
    // one, the simplified name holds the typed text only where the name itself does.
    bool needs_simplified_names = false;
    std::unique_ptr<TextFinder> typed_finder;
    std::unique_ptr<TextFinder> simplified_finder;
    std::unique_ptr<TextFinder> first_character_finder;
    std::unique_ptr<ReadingMatcher> readings;
    mutable std::size_t work = work_per_keystroke;
    // Reused for names that hold traditional characters, so a keystroke allocates once.
    mutable std::string scratch;
};

NameIndex::NameIndex(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) {
        if (entries.size() == max_names) {
            break;
        }
        if (!name.empty() && name.size() <= max_name_bytes) {
            add(name);
        }
    }
    countBytes(byte_counts, text);
    countBytes(byte_counts, folded_text);
    text.shrink_to_fit();
    folded_text.shrink_to_fit();
    entries.shrink_to_fit();
}

void NameIndex::add(const std::string& name) {
    const std::u32string units = foldCase(decodeUtf8(name));
    const std::string folded_name = encodeUtf8(units);
    bool apart = folded_name != name;
    if (apart && folded_text.size() + folded_name.size() > max_folded_bytes) {
        // Matching reads the folded form as well-formed UTF-8.
        if (!isValidUtf8(name)) {
            return;
        }
        apart = false;
    }
    Entry entry{};
    entry.text_begin = static_cast<std::uint32_t>(text.size());
    entry.text_size = static_cast<std::uint16_t>(name.size());
    entry.folded_apart = apart;
    entry.folded_begin = static_cast<std::uint32_t>(apart ? folded_text.size() : text.size());
    entry.folded_size = static_cast<std::uint16_t>(apart ? folded_name.size() : name.size());
    entry.letters = lettersOf(units);
    entry.has_traditional = hasTraditional(units);
    text += name;
    if (apart) {
        folded_text += folded_name;
    }
    entry.byte_bits = byteBits(folded(entry));
    entries.push_back(entry);
}

std::string_view NameIndex::folded(const Entry& entry) const {
    return std::string_view(entry.folded_apart ? folded_text : text)
        .substr(entry.folded_begin, entry.folded_size);
}

std::vector<std::string> NameIndex::propose(std::string_view typed, std::size_t limit) const {
    Query query;
    query.typed_units = foldCase(decodeUtf8(typed));
    if (query.typed_units.empty() || limit == 0) {
        return {};
    }
    query.typed = encodeUtf8(query.typed_units);
    const std::u32string simplified = simplify(query.typed_units);
    query.simplified = encodeUtf8(simplified);
    appendUtf8(query.first_character, query.typed_units.front());
    query.typed_bits = byteBits(query.typed);
    query.first_character_bits = byteBits(query.first_character);
    query.first_letter = letterBit(query.typed_units.front());
    query.has_traditional = query.simplified != query.typed;
    query.needs_simplified_names =
        std::any_of(simplified.begin(), simplified.end(), han::isSimplifiedForm);
    query.readings = std::make_unique<ReadingMatcher>(query.typed_units);
    query.typed_finder = std::make_unique<TextFinder>(query.typed, byte_counts);
    query.simplified_finder = std::make_unique<TextFinder>(query.simplified, byte_counts);
    query.first_character_finder = std::make_unique<TextFinder>(query.first_character, byte_counts);

    // Names come in name order, so each rank's first `limit` finds are its best, and `held` counts
    // the finds ranked below `cutoff`.
    std::array<std::vector<const Entry*>, no_match> found;
    int cutoff = no_match;
    std::size_t held = 0;
    for (const Entry& entry : entries) {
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
            names.push_back(text.substr(entry->text_begin, entry->text_size));
        }
    }
    return names;
}

int NameIndex::rankOf(const Entry& entry, const Query& query, int cutoff) const {
    const std::string_view name = folded(entry);
    const bool may_hold_typed = (entry.byte_bits & query.typed_bits) == query.typed_bits;
    if (may_hold_typed && startsWith(name, query.typed)) {
        return prefix;
    }
    if (may_hold_typed && cutoff > infix &&
        query.typed_finder->in(name) != std::string_view::npos) {
        return infix;
    }
    if (cutoff > readings_first && canMatchReadings(entry, query, name)) {
        const auto worst = static_cast<ReadingMatch>(cutoff - readings_first - 1);
        const ReadingMatch match = query.readings->match(name, worst, query.work);
        if (match != ReadingMatch::none) {
            return readings_first + static_cast<int>(match);
        }
    }
    if (cutoff > variant_prefix &&
        (query.has_traditional || (entry.has_traditional && query.needs_simplified_names))) {
        std::string_view simplified = name;
        if (entry.has_traditional) {
            if (query.work == 0) {
                return no_match;
            }
            query.work -= std::min(query.work, simplifying_work * entry.folded_size);
            simplifyInto(query.scratch, name);
            simplified = query.scratch;
        }
        if (startsWith(simplified, query.simplified)) {
            return variant_prefix;
        }
        if (query.simplified_finder->in(simplified) != std::string_view::npos) {
            return variant_infix;
        }
    }
    return no_match;
}

// A cheap test that rules out most names before matching through readings: the typed text's first
// letter must start a reading of some character, and anything else must be in the name itself.
bool NameIndex::canMatchReadings(const Entry& entry, const Query& query, std::string_view name) {
    if (query.first_letter != 0) {
        return (entry.letters & query.first_letter) != 0;
    }
    return (entry.byte_bits & query.first_character_bits) == query.first_character_bits &&
           query.first_character_finder->in(name) != std::string_view::npos;
}

std::string_view NameIndex::name(std::size_t position) const {
    const Entry& entry = entries[position];
    return std::string_view(text).substr(entry.text_begin, entry.text_size);
}

std::size_t NameIndex::memoryBytes() const {
    return text.capacity() + folded_text.capacity() + entries.capacity() * sizeof(Entry);
}

}  // namespace namesearch
