#pragma once

#include <string_view>

namespace crawler {

// Text rules shared by the page readers. Texts are UTF-8 as the decoder and the parser give them.

// True when the text is empty or every code point in it is Unicode White_Space.
bool isBlank(std::string_view text);

// The text without the Unicode White_Space code points (U+00A0 and U+3000 among them) at either
// end.
std::string_view trimWhitespace(std::string_view text);

// Reads a base-10 integer the way the site's numbers are written: ASCII whitespace around it, an
// optional sign, then ASCII digits only. Throws CrawlError naming `what` when the text is anything
// else or does not fit.
long long readInteger(std::string_view text, const char* what);

}  // namespace crawler
