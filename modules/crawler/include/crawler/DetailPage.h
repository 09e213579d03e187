#pragma once

#include <string>
#include <vector>

#include "crawler/HtmlDocument.h"

namespace crawler {

// The eleven description lines of a plant's detail page, each starting with its label. Fails with
// CrawlError when the page lacks what a required line needs.
std::vector<std::string> parseDetailPage(const HtmlDocument& page);

}  // namespace crawler
