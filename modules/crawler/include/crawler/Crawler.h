#pragma once

#include <string>
#include <vector>

namespace crawler {

// One update's walk over the site's list pages, as the window drives it: next() crawls one page
// and returns false, or returns true when no page is left. Every failure throws and ends the walk.
class Crawler {
public:
    virtual ~Crawler() = default;

    virtual bool next() = 0;
    virtual const std::vector<std::string>& pageUrls() const = 0;
    // -1 before the first next(), then the index of the page the last next() crawled.
    virtual long pagePointer() const = 0;
};

}  // namespace crawler
