#pragma once

#include <string>
#include <string_view>

namespace crawler {

// Decodes GBK bytes to UTF-8. Every byte that does not begin a valid GBK character becomes U+FFFD
// and decoding goes on at the next byte, so a valid lead byte with a bad trail byte gives U+FFFD
// followed by the trail byte read on its own. Never fails on its input; throws CrawlError only when
// the system has no GBK converter to build its table from.
std::string decodeGbk(std::string_view bytes);

}  // namespace crawler
