#include "crawler/ListPage.h"

#include <libxml/tree.h>

#include <algorithm>

#include "PageText.h"
#include "crawler/CrawlError.h"

namespace crawler {

long long readPageCount(const HtmlDocument& page) {
    const std::vector<xmlNodePtr> counts = page.select(R"(//span[@class="pageinfo"]/strong)");
    if (counts.empty()) {
        throw CrawlError("the list page shows no page count");
    }
    // Only the character data before the first child node is the count: a count that starts
    // with an element or a comment is no count at all.
    const xmlNode* first = counts.front()->children;
    if (first == nullptr || first->type != XML_TEXT_NODE || first->content == nullptr) {
        throw CrawlError("the page count is not an integer: it has no text of its own");
    }
    return readInteger(reinterpret_cast<const char*>(first->content), "the page count");
}

namespace {

// A list page shows a few dozen plants.
constexpr std::size_t most_listed_plants = 1000;

}  // namespace

std::vector<ListItem> readListItems(const HtmlDocument& page) {
    const std::vector<xmlNodePtr> spans = page.select(R"(//span[@class="tImgUlImg"])");
    if (spans.size() > most_listed_plants) {
        throw CrawlError("the list page names " + std::to_string(spans.size()) +
                         " plants, more than any list page of the site");
    }
    std::vector<ListItem> items;
    for (xmlNodePtr span : spans) {
        std::optional<std::string> title = page.firstString("a/@title", span);
        std::optional<std::string> picture = page.firstString("a/img/@src", span);
        std::optional<std::string> detail = page.firstString("a/@href", span);
        if (!title || !picture || !detail) {
            throw CrawlError("plant " + std::to_string(items.size() + 1) +
                             " on the list page lacks its " +
                             (!title     ? "title"
                              : !picture ? "picture"
                                         : "link"));
        }
        // Titles become directory names, where a slash of either kind would mean a subdirectory.
        std::replace(title->begin(), title->end(), '/', '-');
        std::replace(title->begin(), title->end(), '\\', '-');
        items.push_back({std::move(*title), std::move(*picture), std::move(*detail)});
    }
    return items;
}

}  // namespace crawler
