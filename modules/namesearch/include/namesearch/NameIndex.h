#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace namesearch {

// The collection's names prepared for proposing them while a name is typed. Proposals, best first:
// names that start with the typed text, names that contain it, names whose readings (pinyin
// without tones) start with or contain it in full syllables, then the same by initials, then names
// that match once traditional characters are read as simplified ones. Letters match without case.
// Within a rank, names come in code point order.
//
// Built once per listing of the collection and then only read, so one index may be shared by
// threads.
class NameIndex {
public:
    // Bounds on what a listing may bring in; names past them are left out, so a hostile data
    // directory can't make the index grow without end. The store takes no longer name (the most a
    // Linux file system allows), so the listing never brings one.
    static constexpr std::size_t max_names = 100'000;
    static constexpr std::size_t max_name_bytes = 255;
    // Names that folding changes (capitals, full-width letters, malformed bytes) are kept again
    // folded, up to this much: 100,000 names of 120 bytes, far longer than real ones. Past it, a
    // name is matched as written, or left out if it isn't well-formed UTF-8.
    static constexpr std::size_t max_folded_bytes = 12 * 1024 * 1024;

    NameIndex() = default;
    explicit NameIndex(std::vector<std::string> names);

    // At most `limit` names, by rank and then by name; none for empty typed text.
    std::vector<std::string> propose(std::string_view typed, std::size_t limit) const;

    std::size_t size() const { return entries.size(); }
    // The name at `position` in code point order, as listed: browsing the whole collection reads
    // the names a row at a time, without a proposal.
    std::string_view name(std::size_t position) const;
    // Heap bytes the index holds.
    std::size_t memoryBytes() const;

private:
    struct Entry {
        std::uint32_t text_begin;
        // In `folded_text` where folding changed the name; otherwise the name's own text.
        std::uint32_t folded_begin;
        std::uint16_t text_size;
        std::uint16_t folded_size;
        // Letters a reading of the name can start with at some character: a typed text whose first
        // letter is missing here can't match through readings.
        std::uint32_t letters;
        // The bytes of the folded name, each as a bit (byteBits): a name lacking a bit of the typed
        // text can't hold it, and most names are ruled out by that alone.
        std::uint32_t byte_bits;
        bool folded_apart;
        bool has_traditional;
    };
    struct Query;

    void add(const std::string& name);
    int rankOf(const Entry& entry, const Query& query, int cutoff) const;
    static bool canMatchReadings(const Entry& entry, const Query& query, std::string_view name);
    std::string_view folded(const Entry& entry) const;

    // Every name's bytes one after the other, and, one after the other, the names that folding
    // (letters to lower case, malformed bytes to U+FFFD) changed, as UTF-8: most names are kept
    // once, and matching compares bytes.
    std::string text;
    std::string folded_text;
    // In code point order of the names.
    std::vector<Entry> entries;
    // How often each byte occurs in the names: a keystroke looks first for its rarest byte.
    std::array<std::size_t, 256> byte_counts{};
};

}  // namespace namesearch
