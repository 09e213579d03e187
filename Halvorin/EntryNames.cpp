#include "EntryNames.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

using entrystore::EntryStore;

std::vector<std::string> listEntryNames(const EntryStore& store, std::size_t limit) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entry(store.dataDir(), error);
    for (; !error && entry != fs::directory_iterator() && names.size() < limit;
         entry.increment(error)) {
        std::string name = entry->path().filename().u8string();
        if (store.hasEntry(name)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}
