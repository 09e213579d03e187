#include "crawler/HeaderSet.h"

#include <algorithm>

#include "text/Ascii.h"

using text::asciiLower;

namespace crawler {

namespace {

// HTTP header names are ASCII tokens, so folding ASCII letters is all the case rule needs; the
// locale must not change which names match.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

}  // namespace

HeaderSet::HeaderSet(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
        set(entry.first, entry.second);
    }
}

void HeaderSet::set(std::string name, std::string value) {
    const auto existing =
        std::find_if(header_entries.begin(), header_entries.end(),
                     [&](const Entry& entry) { return sameName(entry.first, name); });
    if (existing == header_entries.end()) {
        header_entries.emplace_back(std::move(name), std::move(value));
    } else {
        *existing = Entry(std::move(name), std::move(value));
    }
}

std::optional<std::string> HeaderSet::get(std::string_view name) const {
    const auto found =
        std::find_if(header_entries.begin(), header_entries.end(),
                     [&](const Entry& entry) { return sameName(entry.first, name); });
    if (found == header_entries.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace crawler
