#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "namesearch/NameIndex.h"

namespace namesearch {

class TextFinder;

// The collection's description lines prepared for finding the entries whose lines hold a typed
// text: Chinese as a substring, traditional characters read as simplified, letters without case.
// Each entry's lines are kept folded, one after the other in a single buffer that a keystroke
// scans; a line is kept as written only where folding changed it, so that it can be shown as it
// reads.
//
// Built once per listing of the collection and then only read, so one index may be shared by
// threads.
class DescriptionIndex {
public:
    // Bounds on what a listing may bring in. A record may hold a mebibyte of text, so what is kept
    // of each entry is cut: 2 KiB holds a whole record of the website (about 450 bytes) several
    // times over, and 48 MiB in all holds 100,000 such records; entries past it, in name order,
    // are found by name only.
    static constexpr std::size_t max_entries = 100'000;
    static constexpr std::size_t max_name_bytes = NameIndex::max_name_bytes;
    static constexpr std::size_t max_entry_bytes = 2'048;
    static constexpr std::size_t max_text_bytes = 48 * 1024 * 1024;
    // Fewer typed characters would match nearly every line.
    static constexpr std::size_t min_typed_characters = 2;
    // The work a keystroke's search may spend (TextFinder's steps): text made to be slow, filled
    // to the bounds above, would take many frames to search whole (BM_FindWorstDescription), so
    // the search gives up after this much (BM_FindWorstDescriptionCapped, and the key probe's
    // worst rows), while 100,000 records of the website's are searched whole within it
    // (BM_Keystroke/100000's `whole` counter).
    static constexpr std::size_t work_per_keystroke = 4'000'000;

    // An entry's lines, or nullopt when its record can't be read.
    using LineReader = std::function<std::optional<std::vector<std::string>>(const std::string&)>;

    // Where a typed text was found: the entry, by its place in name order, and the match's bytes in
    // the entry's folded text.
    struct Match {
        std::uint32_t entry;
        std::uint32_t begin;
        std::uint32_t size;
    };
    // A matched line as written, and the match in it, counted in code points.
    struct MatchedLine {
        std::string text;
        std::size_t match_begin;
        std::size_t match_length;
    };

    DescriptionIndex() = default;
    // Reads each named entry's lines once, in name order.
    DescriptionIndex(std::vector<std::string> names, const LineReader& read_lines);

    // What a search found: every entry with a line holding the typed text, in name order, with
    // its first such line; short of some when the work ran out, then only those before the place
    // the search had reached.
    struct Found {
        std::vector<Match> matches;
        bool whole = true;
    };

    // The whole search, however long it takes.
    std::vector<Match> find(std::string_view typed) const;
    // At most `work` of it.
    Found find(std::string_view typed, std::size_t work) const;
    // The typed text's words: the parts that blanks (U+0020, U+3000) set apart.
    static std::vector<std::string_view> wordsOf(std::string_view typed);
    // What a keystroke lists: find()'s matches, and where blanks part the typed text into words,
    // also every entry whose name or lines hold each word, matched as find() matches a typed text
    // (none if a word is too short); in name order. An entry that holds the text whole shows that
    // line; one found by its words, the first line that holds the rarest word its lines hold (the
    // word fewest entries hold), or, where only its name holds them, an empty match at the start
    // of its first line. Short of some when the work ran out, then only those before the place
    // every search had reached.
    Found findWords(std::string_view typed, std::size_t work) const;
    std::string_view name(std::uint32_t entry) const;
    MatchedLine line(const Match& match) const;
    // The place in name order of the entry named `wanted`, if it has lines here.
    std::optional<std::uint32_t> entryNamed(std::string_view wanted) const;

    std::size_t size() const { return entries.size(); }
    // Bytes of description text the index holds, as read from the records.
    std::size_t textBytes() const { return text_bytes; }
    // Heap bytes the index holds.
    std::size_t memoryBytes() const;

private:
    struct Entry {
        std::uint32_t name_begin;
        std::uint32_t folded_begin;
        std::uint32_t folded_name_begin;
        std::uint16_t name_size;
    };
    // Where one word was found: the entries whose lines hold it, with the first such line, and
    // those whose name holds it; both in name order.
    struct WordHits {
        std::vector<Match> in_lines;
        std::vector<std::uint32_t> in_names;
        std::size_t entries = 0;
    };
    // A line whose folded form differs from its text: where each begins.
    struct Written {
        std::uint32_t folded_begin;
        std::uint32_t text_begin;
    };

    void add(const std::string& name, const std::vector<std::string>& lines);
    bool addLine(std::u32string_view line, std::size_t& budget);
    // Each returns how many entries, from the first, its search has looked at whole.
    template <typename BeginOf, typename OnHit>
    std::uint32_t findByEntry(const TextFinder& finder, std::string_view text, BeginOf begin_of,
                              OnHit on_hit, std::size_t hit_work, std::size_t& work) const;
    // Each match costs `hit_work` more.
    std::uint32_t findInLines(const std::string& needle, std::vector<Match>& hits,
                              std::size_t hit_work, std::size_t& work) const;
    // The entries holding every word, in `found`.
    std::uint32_t findEveryWord(const std::vector<std::string_view>& words,
                                std::vector<Match>& found, std::size_t work) const;
    std::uint32_t findInNames(const std::string& needle, std::vector<std::uint32_t>& hits,
                              std::size_t hit_work, std::size_t& work) const;
    // What the bounds count: the lines kept, folded and as written.
    std::size_t heldBytes() const;

    // Names one after the other, and every entry's folded lines, each ended by a line feed (which
    // folding makes of every control character, so no typed text reaches across lines).
    std::string names_text;
    // The names folded as the lines are, each ended by a line feed, for finding words in them.
    std::string folded_names;
    std::string folded;
    // The text of lines that folding changed, each ended by a line feed, in the order of `folded`.
    std::string written_text;
    std::vector<Written> written;
    // In code point order of the names.
    std::vector<Entry> entries;
    std::size_t text_bytes = 0;
    // How often each byte occurs in `folded`: a keystroke looks first for its rarest byte.
    std::array<std::size_t, 256> byte_counts{};
    std::array<std::size_t, 256> name_byte_counts{};
};

}  // namespace namesearch
