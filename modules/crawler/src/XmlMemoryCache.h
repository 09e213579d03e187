#pragma once

// Building a page's tree makes hundreds or thousands of small allocations that are all released
// together when the page has been read, a pattern the C library's allocator serves slowly once more
// than a few blocks of one size are released. Once XmlMemoryCache.cpp is linked in, libxml2
// allocates through functions that keep such blocks per thread for the next page; they are
// installed while the program loads.
//
// Whether they are in use (not where the C library can't tell a block's size, nor under
// AddressSanitizer, which must see every release).
bool xmlMemoryCacheInstalled();
