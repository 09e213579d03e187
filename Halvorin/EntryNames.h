#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "entrystore/EntryStore.h"

// The entries alone, folders only, where EntryStore::listNames lists plain files too: what a query
// would find. At most `limit` names are read, whatever the directory holds; none when the data
// directory is missing or unreadable. Reads the whole folder, so not for the GUI thread.
std::vector<std::string> listEntryNames(const entrystore::EntryStore& store, std::size_t limit);
