#pragma once

#include <string_view>

namespace entrystore {

// Whether Windows can hold a file or directory named `name` (UTF-8, without separators) as it is:
// not a device name such as "CON" or "com1.txt", not ending in a dot or blank (Windows drops
// those, so the entry would land under another name), and none of < > " | ? * or control
// characters. Compiled on every platform so the rule is tested everywhere; only Windows builds
// apply it.
bool isWindowsFileName(std::string_view name);

}  // namespace entrystore
