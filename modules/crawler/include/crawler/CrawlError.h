#pragma once

#include <stdexcept>

namespace crawler {

// Anything that ends a crawl: a failed request, a page without the expected elements, a value that
// can't be read. Nothing is retried, so one type is enough for the caller to stop on.
class CrawlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace crawler
