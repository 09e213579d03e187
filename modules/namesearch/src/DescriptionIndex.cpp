#include "namesearch/DescriptionIndex.h"

#include <algorithm>
#include <functional>

#include "TextFinder.h"
#include "TextFold.h"
#include "namesearch/HanReadings.h"
#include "text/Utf8.h"

using text::appendUtf8;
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

std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u;
    }));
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
    names_text.shrink_to_fit();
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
    entries.push_back(Entry{static_cast<std::uint32_t>(names_text.size()),
                            static_cast<std::uint32_t>(folded_begin),
                            static_cast<std::uint16_t>(name.size())});
    names_text += name;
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
    std::string needle;
    for (const char32_t character : characters) {
        appendUtf8(needle, asFolded(character));
    }
    const TextFinder finder(needle, byte_counts);
    std::uint32_t entry = 0;
    for (std::size_t from = 0; from < folded.size();) {
        const std::size_t at = finder.in(folded, from, work);
        if (at == std::string_view::npos) {
            found.whole = work > 0;
            break;
        }
        // Found in folded order, which is name order: the entry is this one or a later one, and
        // stepping to it goes over each entry at most once in the whole search.
        while (entry + 1 < entries.size() && entries[entry + 1].folded_begin <= at) {
            ++entry;
        }
        found.matches.push_back(Match{entry, static_cast<std::uint32_t>(at),
                                      static_cast<std::uint32_t>(needle.size())});
        from = foldedEnd(entry);
    }
    return found;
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
    found.match_begin = codePoints(all.substr(begin, match.begin - begin));
    found.match_length = codePoints(all.substr(match.begin, match.size));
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

std::size_t DescriptionIndex::foldedEnd(std::uint32_t entry) const {
    return entry + 1 < entries.size() ? entries[entry + 1].folded_begin : folded.size();
}

std::size_t DescriptionIndex::memoryBytes() const {
    return names_text.capacity() + folded.capacity() + written_text.capacity() +
           written.capacity() * sizeof(Written) + entries.capacity() * sizeof(Entry);
}

}  // namespace namesearch
