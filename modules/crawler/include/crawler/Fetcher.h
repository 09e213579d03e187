#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "crawler/HeaderSet.h"

namespace crawler {

// Bounds on one fetch. The defaults are the program's; tests shorten them.
struct FetchLimits {
    std::chrono::milliseconds connect_timeout{15'000};
    std::chrono::milliseconds total_timeout{60'000};
    // A transfer slower than this many bytes per second for low_speed_time is abandoned.
    long low_speed_bytes_per_second = 100;
    std::chrono::seconds low_speed_time{20};
    // Counted after decompression, so a small compressed body can't inflate past it. Pictures may
    // be this large.
    std::size_t max_body_bytes = 32u * 1024 * 1024;
    // The same for pages, which are tens of KB. Parsing takes up to about sixty times a page's size
    // in memory, so this is what keeps a parsed page within tens of MB.
    std::size_t max_page_bytes = 1024 * 1024;
    long max_redirects = 10;
};

// HTTP(S) GET requests that stand alone: a fresh connection, no cookies kept, exactly the given
// headers besides what the client adds itself. Every failure, including a final status outside
// 200-299, an empty body and a response stating two different lengths, throws CrawlError.
class Fetcher {
public:
    explicit Fetcher(FetchLimits limits = {});

    // A body of at most max_body_bytes.
    std::string fetchBytes(const std::string& url, const HeaderSet& headers) const;
    // A body of at most max_page_bytes, decoded from GBK, whatever the server or the page declares.
    std::string fetchText(const std::string& url, const HeaderSet& headers) const;

private:
    std::string fetchWithin(const std::string& url, const HeaderSet& headers,
                            std::size_t most_bytes) const;

    FetchLimits fetch_limits;
};

}  // namespace crawler
