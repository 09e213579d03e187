#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "entrystore/EntryStore.h"

// The names of the collection's entries: what a query would find, so plain files standing in the
// data directory are left out. At most `limit` names are read, whatever the directory holds; none
// when the data directory is missing or unreadable. Reads the whole folder, so not for the GUI
// thread.
std::vector<std::string> listEntryNames(const entrystore::EntryStore& store, std::size_t limit);
