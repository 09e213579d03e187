#include "namesearch/DescriptionIndex.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "TextFinder.h"
#include "TextFold.h"
#include "namesearch/HanReadings.h"
#include "text/Utf8.h"

using text::appendUtf8;
using text::countCodePoints;
using text::decodeUtf8;
using text::utf8Length;

namespace namesearch {

namespace {

// A record's line may hold anything; shown on one row and kept one to a line, its control
// characters read as blanks.
char32_t asWritten(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character < 0xA0) ? U' ' : character;
}

char32_t asFolded(char32_t character) {
    return han::simplifiedOf(foldCase(asWritten(character)));
}

// What a word's match costs beyond finding it, in the finder's steps: keeping it and walking it
// when the words' matches are intersected. Many words that every entry holds would otherwise cost
// far more than the work they were given (BM_FindWorstWordsCapped's many_common_words row).
constexpr std::size_t word_hit_work = 10;

std::string foldedNeedle(std::u32string_view characters) {
    std::string needle;
    for (const char32_t character : characters) {
        appendUtf8(needle, asFolded(character));
    }
    return needle;
}

// Steps `cursor` over `hits` to the first at or after `entry`; true if that one is `entry`. Each
// word's hits are walked once in the whole intersection.
template <typename Hit, typename EntryOf>
bool reaches(const std::vector<Hit>& hits, std::size_t& cursor, std::uint32_t entry,
             EntryOf entry_of) {
    while (cursor < hits.size() && entry_of(hits[cursor]) < entry) {
        ++cursor;
    }
    return cursor < hits.size() && entry_of(hits[cursor]) == entry;
}

}  // namespace

DescriptionIndex::DescriptionIndex(std::vector<std::string> names, const LineReader& read_lines) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) {
        if (entries.size() == max_entries || heldBytes() >= max_text_bytes) {
            break;
        }
        if (name.empty() || name.size() > max_name_bytes) {
            continue;
        }
        if (const std::optional<std::vector<std::string>> lines = read_lines(name)) {
            add(name, *lines);
        }
    }
    countBytes(byte_counts, folded);
    countBytes(name_byte_counts, folded_names);
    names_text.shrink_to_fit();
    folded_names.shrink_to_fit();
    folded.shrink_to_fit();
    written_text.shrink_to_fit();
    written.shrink_to_fit();
    entries.shrink_to_fit();
}

void DescriptionIndex::add(const std::string& name, const std::vector<std::string>& lines) {
    const std::size_t folded_begin = folded.size();
    std::size_t budget = std::min(max_entry_bytes, max_text_bytes - heldBytes());
    for (const std::string& line : lines) {
        if (!addLine(decodeUtf8(line), budget)) {
            break;
        }
    }
    if (folded.size() == folded_begin) {
        return;
    }
    entries.push_back(Entry{
        static_cast<std::uint32_t>(names_text.size()), static_cast<std::uint32_t>(folded_begin),
        static_cast<std::uint32_t>(folded_names.size()), static_cast<std::uint16_t>(name.size())});
    names_text += name;
    for (const char32_t character : decodeUtf8(name)) {
        appendUtf8(folded_names, asFolded(character));
    }
    folded_names += '\n';
}

// Keeps as much of the line as the budget holds, whole characters only; false once it is spent.
// A line costs its folded bytes and line feed, and as much again where it is also kept as written,
// with the note of where: a record of a thousand one-letter lines must not cost more than its text.
bool DescriptionIndex::addLine(std::u32string_view line, std::size_t& budget) {
    std::string folded_line;
    std::string written_line;
    bool differs = false;
    bool whole = true;
    for (const char32_t character : line) {
        const char32_t as_written = asWritten(character);
        const char32_t as_folded = asFolded(character);
        const bool differs_after = differs || as_folded != as_written;
        const std::size_t cost =
            folded_line.size() + utf8Length(as_folded) + 1 +
            (differs_after ? written_line.size() + utf8Length(as_written) + 1 + sizeof(Written)
                           : 0);
        if (cost > budget) {
            whole = false;
            break;
        }
        differs = differs_after;
        appendUtf8(folded_line, as_folded);
        appendUtf8(written_line, as_written);
    }
    if (!whole && folded_line.empty()) {
        budget = 0;
        return false;
    }
    if (differs) {
        written.push_back(Written{static_cast<std::uint32_t>(folded.size()),
                                  static_cast<std::uint32_t>(written_text.size())});
        (written_text += written_line) += '\n';
        budget -= written_line.size() + 1 + sizeof(Written);
    }
    (folded += folded_line) += '\n';
    budget -= folded_line.size() + 1;
    text_bytes += written_line.size();
    return whole;
}

std::vector<DescriptionIndex::Match> DescriptionIndex::find(std::string_view typed) const {
    return find(typed, static_cast<std::size_t>(-1)).matches;
}

DescriptionIndex::Found DescriptionIndex::find(std::string_view typed, std::size_t work) const {
    Found found;
    const std::u32string characters = decodeUtf8(typed);
    if (characters.size() < min_typed_characters) {
        return found;
    }
    found.whole = findInLines(foldedNeedle(characters), found.matches, 0, work) == entries.size();
    return found;
}

// Finds the typed text in `text`, the entries' texts one after the other, each entry's first match
// only. The text is searched a run of entries at a time, so that when the work runs out the
// entries before that run are known to have been looked at whole; a run is long enough that its
// own cost is nothing beside the search's.
template <typename BeginOf, typename OnHit>
std::uint32_t DescriptionIndex::findByEntry(const TextFinder& finder, std::string_view text,
                                            BeginOf begin_of, OnHit on_hit, std::size_t hit_work,
                                            std::size_t& work) const {
    constexpr std::size_t run_bytes = 64 * 1024;
    const std::size_t count = entries.size();
    // The entry `from` is in, and the first entry after the run being searched.
    std::size_t entry = 0;
    std::size_t run_end = 0;
    std::size_t from = 0;
    while (entry < count) {
        run_end = std::max(run_end, entry + 1);
        while (run_end < count && begin_of(run_end) - from < run_bytes) {
            ++run_end;
        }
        const std::size_t end = run_end < count ? begin_of(run_end) : text.size();
        const std::size_t at = finder.in(text.substr(0, end), from, work);
        if (at == std::string_view::npos) {
            if (work == 0) {
                return static_cast<std::uint32_t>(entry);
            }
            entry = run_end;
            from = end;
            continue;
        }
        // Found in the entries' order: stepping to the entry goes over each at most once.
        while (entry + 1 < count && begin_of(entry + 1) <= at) {
            ++entry;
        }
        on_hit(entry, at);
        ++entry;
        if (work < hit_work) {
            work = 0;
            return static_cast<std::uint32_t>(entry);
        }
        work -= hit_work;
        from = entry < count ? begin_of(entry) : text.size();
    }
    return static_cast<std::uint32_t>(count);
}

std::uint32_t DescriptionIndex::findInLines(const std::string& needle, std::vector<Match>& hits,
                                            std::size_t hit_work, std::size_t& work) const {
    return findByEntry(
        TextFinder(needle, byte_counts), folded,
        [this](std::size_t entry) { return entries[entry].folded_begin; },
        [&hits, &needle](std::size_t entry, std::size_t at) {
            hits.push_back(Match{static_cast<std::uint32_t>(entry), static_cast<std::uint32_t>(at),
                                 static_cast<std::uint32_t>(needle.size())});
        },
        hit_work, work);
}

std::uint32_t DescriptionIndex::findInNames(const std::string& needle,
                                            std::vector<std::uint32_t>& hits, std::size_t hit_work,
                                            std::size_t& work) const {
    return findByEntry(
        TextFinder(needle, name_byte_counts), folded_names,
        [this](std::size_t entry) { return entries[entry].folded_name_begin; },
        [&hits](std::size_t entry, std::size_t) {
            hits.push_back(static_cast<std::uint32_t>(entry));
        },
        hit_work, work);
}

std::vector<std::string_view> DescriptionIndex::wordsOf(std::string_view typed) {
    static constexpr std::string_view ideographic_space = "\xE3\x80\x80";
    std::vector<std::string_view> words;
    std::size_t begin = 0;
    for (std::size_t at = 0; at <= typed.size();) {
        const bool end = at == typed.size();
        const std::size_t blank = end                                        ? 0
                                  : typed[at] == ' '                         ? 1
                                  : typed.substr(at, 3) == ideographic_space ? 3
                                                                             : 0;
        if (end || blank > 0) {
            if (at > begin) {
                words.push_back(typed.substr(begin, at - begin));
            }
            if (end) {
                break;
            }
            at += blank;
            begin = at;
        } else {
            ++at;
        }
    }
    return words;
}

DescriptionIndex::Found DescriptionIndex::findWords(std::string_view typed,
                                                    std::size_t work) const {
    const std::vector<std::string_view> words = wordsOf(typed);
    if (words.size() < 2) {
        return find(typed, work);
    }
    // Half for the typed text whole, the rest and what it left for the words.
    std::size_t whole_work = work / 2;
    std::vector<Match> whole;
    std::size_t looked_at = entries.size();
    const std::u32string characters = decodeUtf8(typed);
    if (characters.size() >= min_typed_characters) {
        looked_at = findInLines(foldedNeedle(characters), whole, 0, whole_work);
    }
    std::vector<Match> every;
    looked_at =
        std::min<std::size_t>(looked_at, findEveryWord(words, every, work - work / 2 + whole_work));
    // Both in name order; where an entry holds the text whole, that line is the one shown.
    Found found;
    found.whole = looked_at == entries.size();
    auto w = whole.begin();
    auto v = every.begin();
    while (true) {
        const std::size_t next_whole = w != whole.end() ? w->entry : looked_at;
        const std::size_t next_every = v != every.end() ? v->entry : looked_at;
        const std::size_t entry = std::min(next_whole, next_every);
        if (entry >= looked_at) {
            break;
        }
        found.matches.push_back(next_whole == entry ? *w : *v);
        w += next_whole == entry;
        v += next_every == entry;
    }
    return found;
}

std::uint32_t DescriptionIndex::findEveryWord(const std::vector<std::string_view>& words,
                                              std::vector<Match>& found, std::size_t work) const {
    std::vector<WordHits> hits(words.size());
    std::size_t looked_at = entries.size();
    for (const std::string_view word : words) {
        if (decodeUtf8(word).size() < min_typed_characters) {
            // Nothing to find, and nothing missed.
            return static_cast<std::uint32_t>(entries.size());
        }
    }
    for (std::size_t k = 0; k < words.size() && looked_at > 0; ++k) {
        const std::string needle = foldedNeedle(decodeUtf8(words[k]));
        // Each word gets its share of what is left, so that where the work runs out every word
        // has reached about as far, and the entries before that place are still listed.
        const std::size_t share = work / (words.size() - k);
        // Names are a small share of the text, but may be made slow too: they get at most half.
        std::size_t names_left = share / 2;
        WordHits& word = hits[k];
        looked_at = std::min<std::size_t>(
            looked_at, findInNames(needle, word.in_names, word_hit_work, names_left));
        std::size_t lines_left = share - share / 2 + names_left;
        looked_at = std::min<std::size_t>(
            looked_at, findInLines(needle, word.in_lines, word_hit_work, lines_left));
        work -= share - lines_left;
        std::size_t lines_cursor = 0;
        for (const std::uint32_t entry : word.in_names) {
            word.entries += !reaches(word.in_lines, lines_cursor, entry,
                                     [](const Match& match) { return match.entry; });
        }
        word.entries += word.in_lines.size();
    }
    if (looked_at == 0) {
        return 0;
    }
    // Rarest first: the entries its hits name are the only ones to try, and its line is shown.
    std::vector<std::size_t> order(words.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&hits](std::size_t a, std::size_t b) {
        return hits[a].entries < hits[b].entries;
    });
    std::vector<std::size_t> line_cursors(words.size());
    std::vector<std::size_t> name_cursors(words.size());
    const auto entry_of_match = [](const Match& match) { return match.entry; };
    const auto entry_itself = [](std::uint32_t entry) { return entry; };
    const WordHits& rarest = hits[order.front()];
    std::size_t rarest_line = 0;
    std::size_t rarest_name = 0;
    while (true) {
        // The rarest word's next entry, from its lines or its name, whichever comes first.
        const std::uint32_t from_lines = rarest_line < rarest.in_lines.size()
                                             ? rarest.in_lines[rarest_line].entry
                                             : static_cast<std::uint32_t>(looked_at);
        const std::uint32_t from_names = rarest_name < rarest.in_names.size()
                                             ? rarest.in_names[rarest_name]
                                             : static_cast<std::uint32_t>(looked_at);
        const std::uint32_t entry = std::min(from_lines, from_names);
        if (entry >= looked_at) {
            break;
        }
        rarest_line += from_lines == entry;
        rarest_name += from_names == entry;
        std::optional<Match> shown;
        bool every = true;
        for (const std::size_t k : order) {
            const bool in_lines = reaches(hits[k].in_lines, line_cursors[k], entry, entry_of_match);
            if (in_lines && !shown) {
                shown = hits[k].in_lines[line_cursors[k]];
            }
            if (!in_lines && !reaches(hits[k].in_names, name_cursors[k], entry, entry_itself)) {
                every = false;
                break;
            }
        }
        if (every) {
            found.push_back(shown ? *shown : Match{entry, entries[entry].folded_begin, 0});
        }
    }
    return static_cast<std::uint32_t>(looked_at);
}

std::string_view DescriptionIndex::name(std::uint32_t entry) const {
    const Entry& e = entries[entry];
    return std::string_view(names_text).substr(e.name_begin, e.name_size);
}

DescriptionIndex::MatchedLine DescriptionIndex::line(const Match& match) const {
    const std::string_view all = folded;
    // Every line ends in a line feed, so the one before the match ends the line before it.
    const std::size_t previous = all.rfind('\n', match.begin);
    const std::size_t begin = previous == std::string_view::npos ? 0 : previous + 1;
    const std::size_t end = all.find('\n', match.begin);
    MatchedLine found;
    found.match_begin = countCodePoints(all.substr(begin, match.begin - begin));
    found.match_length = countCodePoints(all.substr(match.begin, match.size));
    const auto kept = std::lower_bound(
        written.begin(), written.end(), begin,
        [](const Written& line, std::size_t position) { return line.folded_begin < position; });
    if (kept != written.end() && kept->folded_begin == begin) {
        const std::string_view text = std::string_view(written_text).substr(kept->text_begin);
        found.text = text.substr(0, text.find('\n'));
    } else {
        found.text = all.substr(begin, end - begin);
    }
    return found;
}

std::optional<std::uint32_t> DescriptionIndex::entryNamed(std::string_view wanted) const {
    const auto at = std::lower_bound(
        entries.begin(), entries.end(), wanted, [this](const Entry& e, std::string_view name) {
            return std::string_view(names_text).substr(e.name_begin, e.name_size) < name;
        });
    const auto entry = static_cast<std::uint32_t>(at - entries.begin());
    if (at == entries.end() || name(entry) != wanted) {
        return std::nullopt;
    }
    return entry;
}

std::size_t DescriptionIndex::heldBytes() const {
    return folded.size() + written_text.size() + written.size() * sizeof(Written);
}

std::size_t DescriptionIndex::memoryBytes() const {
    return names_text.capacity() + folded_names.capacity() + folded.capacity() +
           written_text.capacity() + written.capacity() * sizeof(Written) +
           entries.capacity() * sizeof(Entry);
}

}  // namespace namesearch
