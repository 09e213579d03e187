#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "crawler/Fetcher.h"
#include "crawler/HeaderSet.h"
#include "crawler/HtmlDocument.h"
#include "entrystore/EntryRecord.h"
#include "entrystore/EntryStore.h"

// Where and how a crawl runs. The defaults are the program's; tests point it at a local server,
// make it deterministic and take the pauses out.
struct CrawlerSettings {
    // Scheme, host and optional port, without a trailing slash.
    std::string site_root = defaultSiteRoot();
    std::filesystem::path savedir = "resources/succulents";
    FetchLimits fetch_limits;
    // Called after every item with a pause drawn from [0, 1) seconds.
    std::function<void(std::chrono::duration<double>)> pause = sleepFor;
    // Seeds the random source; unset draws a seed from the system.
    std::optional<std::uint32_t> seed;

    static std::string defaultSiteRoot();
    static void sleepFor(std::chrono::duration<double> duration);
};

// Walks the site's list pages one per next() call, storing every plant listed there. Constructing
// it reads the page count. Every failure throws (CrawlError, or std::filesystem::filesystem_error
// from storing) and ends the current step; entries stored before it stay.
class SucculentCrawler {
public:
    explicit SucculentCrawler(CrawlerSettings settings = {});

    // Crawls the next list page and returns false, or returns true when no page is left.
    bool next();

    const std::vector<std::string> referer_list;
    const std::vector<std::string> ua_list;

    const std::vector<std::string>& pageUrls() const { return page_urls; }
    long pagePointer() const { return page_pointer; }

private:
    std::vector<std::string> getAllPageUrls();
    void saveItem(const EntryRecord& record);
    HeaderSet randomHeaders();
    HtmlDocument fetchPage(const std::string& url, const HeaderSet& headers) const;

    CrawlerSettings settings;
    Fetcher fetcher;
    std::mt19937 random;
    std::vector<std::string> page_urls;
    long page_pointer = -1;
    std::filesystem::path savedir;
    EntryStore store;
};
