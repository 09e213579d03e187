#pragma once

#include <string>
#include <string_view>

// The code points of UTF-8 text; each byte that does not start a well-formed sequence reads as
// U+FFFD, so hostile names are indexed rather than refused.
std::u32string decodeUtf8(std::string_view text);
