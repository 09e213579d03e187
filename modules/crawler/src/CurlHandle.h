#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

#include "crawler/CrawlError.h"

namespace crawler {

namespace curl {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct Free {
    void operator()(char* text) const { curl_free(text); }
};

using Easy = std::unique_ptr<CURL, EasyCleanup>;
using HeaderList = std::unique_ptr<curl_slist, SlistFree>;
using Url = std::unique_ptr<CURLU, UrlCleanup>;
using Text = std::unique_ptr<char, Free>;

// Global set-up runs once per process, before the first easy handle; it is never undone because the
// worker may still be fetching while the program exits.
inline void ensureGlobalInit() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        throw CrawlError(std::string("cannot start libcurl: ") + curl_easy_strerror(result));
    }
}

inline Easy makeEasy() {
    ensureGlobalInit();
    Easy easy(curl_easy_init());
    if (!easy) {
        throw CrawlError("cannot create a libcurl handle");
    }
    return easy;
}

}  // namespace curl

}  // namespace crawler
