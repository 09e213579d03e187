#pragma once

#include <string>
#include <vector>

#include "crawler/HtmlDocument.h"

namespace crawler {

// One plant as a list page shows it.
struct ListItem {
    std::string name;         // the title with every "/" and "\" replaced by "-"
    std::string picture_url;  // as found on the page
    std::string detail_url;   // as found on the page
};

// The page count shown on the first list page. Fails with CrawlError when it is not an integer.
long long readPageCount(const HtmlDocument& page);

// Every plant listed on a list page, in document order. Fails with CrawlError, before returning
// any, when one of them lacks its title, picture or link, or when the page names more than a
// thousand.
std::vector<ListItem> readListItems(const HtmlDocument& page);

}  // namespace crawler
