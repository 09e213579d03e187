#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace crawler {

// Request headers in the order they were added. Names compare without regard to case, so setting
// "Referer" over "referer" replaces that entry in place instead of sending two referrers.
class HeaderSet {
public:
    using Entry = std::pair<std::string, std::string>;

    HeaderSet() = default;
    HeaderSet(std::initializer_list<Entry> entries);

    void set(std::string name, std::string value);
    std::optional<std::string> get(std::string_view name) const;
    const std::vector<Entry>& entries() const { return header_entries; }

private:
    std::vector<Entry> header_entries;
};

}  // namespace crawler
