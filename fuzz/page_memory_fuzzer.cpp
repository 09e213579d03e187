// Any bytes, repeated to the largest page the fetcher lets through, as a list page and as a detail
// page: what parsing and reading such a page holds at once and how long it takes. scripts/fuzz.sh
// runs it under a memory and a time limit, so a page that stays within the page cap but swells or
// dwells in the parser is a finding. So is a tag that the count of attributes before parsing
// missed, which the parser's own check still refuses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "crawler/CrawlError.h"
#include "crawler/DetailPage.h"
#include "crawler/Fetcher.h"
#include "crawler/GbkDecoder.h"
#include "crawler/HtmlDocument.h"
#include "crawler/ListPage.h"

using crawler::CrawlError;
using crawler::decodeGbk;
using crawler::FetchLimits;
using crawler::HtmlDocument;
using crawler::parseDetailPage;
using crawler::readListItems;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t page_bytes = FetchLimits{}.max_page_bytes;
    std::string page;
    page.reserve(page_bytes);
    while (page.size() < page_bytes) {
        page.append(fuzz::asBytes(data, size).substr(0, page_bytes - page.size()));
    }
    try {
        const HtmlDocument document = HtmlDocument::parse(decodeGbk(page));
        try {
            readListItems(document);
        } catch (const CrawlError&) {
        }
        parseDetailPage(document);
    } catch (const CrawlError& error) {
        if (std::string_view(error.what()).find("count before parsing") != std::string_view::npos) {
            std::abort();
        }
    }
    return 0;
}
