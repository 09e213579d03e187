#pragma once

#include <cstddef>
#include <string_view>

namespace crawler {

// What a page's markup would cost the parser, counted before it sees the page.
struct MarkupCount {
    // Tags, and words inside tags, which stand for attributes. Quoted values with blanks count
    // more than once, which only errs on the safe side.
    std::size_t items = 0;
    // The most attributes any one start tag holds, as libxml2's HTML parser reads them (names of
    // at most 100 characters, quoted and bare values, the raw text of script and style left out),
    // or more: every try at an attribute counts, a repeated or malformed one too.
    std::size_t most_attributes = 0;
    // Markup whose reading by the parser the count does not follow (a script whose body begins
    // with another element's end tag, a processing instruction named in Chinese), which no page of
    // the site holds: where the count is not sure, the page is not parsed.
    bool unclear = false;
};

MarkupCount countMarkup(std::string_view text);

}  // namespace crawler
