#pragma once

#include <string>
#include <vector>

namespace entrystore {

// What is stored for each plant. `intro` holds the eleven description lines, each starting with its
// label.
struct EntryRecord {
    std::string name;
    std::string picture_url;
    std::vector<std::string> intro;
};

}  // namespace entrystore
