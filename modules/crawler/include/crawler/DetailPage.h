#pragma once

#include <string>
#include <vector>

#include "crawler/HtmlDocument.h"

// The eleven description lines of a plant's detail page, each starting with its label. Fails with
// CrawlError when the page lacks what a required line needs.
std::vector<std::string> parseDetailPage(const HtmlDocument& page);
