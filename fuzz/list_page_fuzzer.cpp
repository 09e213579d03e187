// Arbitrary bytes as a list page: the page count and the items, read from the same parsed page as
// the crawler does. CrawlError is the readers' way to refuse a page.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "crawler/CrawlError.h"
#include "crawler/GbkDecoder.h"
#include "crawler/HtmlDocument.h"
#include "crawler/ListPage.h"

using crawler::CrawlError;
using crawler::decodeGbk;
using crawler::HtmlDocument;
using crawler::ListItem;
using crawler::readListItems;
using crawler::readPageCount;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<HtmlDocument> page;
    try {
        page.emplace(HtmlDocument::parse(decodeGbk(fuzz::asBytes(data, size))));
    } catch (const CrawlError&) {
        return 0;
    }

    try {
        (void)readPageCount(*page);
    } catch (const CrawlError&) {
    }

    std::vector<ListItem> items;
    try {
        items = readListItems(*page);
    } catch (const CrawlError&) {
        return 0;
    }
    for (const ListItem& item : items) {
        // Titles become directory names and record texts.
        FUZZ_CHECK(item.name.find_first_of("/\\") == std::string::npos);
        FUZZ_CHECK(fuzz::isWellFormedUtf8(item.name));
        FUZZ_CHECK(fuzz::isWellFormedUtf8(item.picture_url));
        FUZZ_CHECK(fuzz::isWellFormedUtf8(item.detail_url));
    }
    return 0;
}
