#pragma once

#include <string>
#include <string_view>

namespace crawler {

// Makes a URL found on a page fit to send: characters that may not stand in a URL are
// percent-encoded from their bytes (UTF-8 for non-ASCII text), existing %XX escapes are kept, and
// the fragment is dropped. Throws CrawlError unless the result is an absolute http or https URL
// with a host.
std::string normalizeUrl(std::string_view url);

}  // namespace crawler
