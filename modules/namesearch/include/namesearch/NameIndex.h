#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // directory can't make the index grow without end. No file system allows a longer name.
    static constexpr std::size_t kMaxNames = 100'000;
    static constexpr std::size_t kMaxNameBytes = 1'024;

    NameIndex() = default;
    explicit NameIndex(std::vector<std::string> names);

    // At most `limit` names, by rank and then by name; none for empty typed text.
    std::vector<std::string> propose(std::string_view typed, std::size_t limit) const;

    std::size_t size() const { return entries_.size(); }
    // Heap bytes the index holds.
    std::size_t memoryBytes() const;

private:
    struct Entry {
        std::uint32_t text_begin;
        std::uint32_t units_begin;
        std::uint16_t text_size;
        std::uint16_t units_size;
        // Letters a reading of the name can start with at some character: a typed text whose first
        // letter is missing here can't match through readings.
        std::uint32_t letters;
        bool has_traditional;
    };
    struct Query;

    void add(const std::string& name);
    int rankOf(const Entry& entry, const Query& query, int cutoff) const;
    static bool canMatchReadings(const Entry& entry, const Query& query, std::u32string_view name);
    std::u32string_view units(const Entry& entry) const;

    // Every name's bytes one after the other, and its characters with letters folded to lower case.
    std::string text_;
    std::u32string units_;
    // In code point order of the names.
    std::vector<Entry> entries_;
};
