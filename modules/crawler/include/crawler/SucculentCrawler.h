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
#include "entrystore/DataDirLock.h"
#include "entrystore/EntryRecord.h"
#include "entrystore/EntryStore.h"

namespace crawler {

// The most list pages a site may claim. No real site has this many; a larger count is a broken or
// hostile page, refused before its URLs are built, since building them alone would exhaust memory.
// The window's status line has room for progress counts up to it.
inline constexpr long long max_page_count = 100'000;

// Where and how a crawl runs. The defaults are the program's; tests point it at a local server,
// make it deterministic and take the pauses out.
struct CrawlerSettings {
    // Scheme, host and optional port, without a trailing slash.
    std::string site_root = defaultSiteRoot();
    std::filesystem::path savedir = entrystore::EntryStore::defaultDataDir();
    // How much room the data directory's disk has left, asked before each entry is stored.
    entrystore::DiskSpaceQuery disk_space = entrystore::queryDiskSpace;
    FetchLimits fetch_limits;
    // Called after every item with a pause drawn from [0, 1) seconds.
    std::function<void(std::chrono::duration<double>)> pause = sleepFor;
    // Seeds the random source; unset draws a seed from the system.
    std::optional<std::uint32_t> seed;
    // Asked, from the crawling thread, before each list page and each item. Once it answers true
    // the crawl ends as if no page were left: the entry being stored is always stored whole.
    std::function<bool()> stop_requested = [] { return false; };

    static std::string defaultSiteRoot();
    static void sleepFor(std::chrono::duration<double> duration);
};

// Walks the site's list pages one per next() call, storing every plant listed there. Constructing
// it reads the page count. Every failure throws (CrawlError, or std::filesystem::filesystem_error
// from storing) and ends the current step; entries stored before it stay.
//
// A crawler is the data directory's one writer: it holds the directory's DataDirLock for its whole
// life, so a second update, in this process or another, can't start while it exists.
class SucculentCrawler {
public:
    // Takes the lock first; throws CrawlError, before any request, while another writer holds it.
    explicit SucculentCrawler(CrawlerSettings settings = {});
    // Goes on with a lock the caller already took on `settings.savedir`, as the window does on
    // the click, so that a busy data directory starts nothing at all.
    SucculentCrawler(CrawlerSettings settings, entrystore::DataDirLock writer_lock);

    // Crawls the next list page and returns false, or returns true when no page is left or a stop
    // was requested.
    bool next();

    const std::vector<std::string> referer_list;
    const std::vector<std::string> ua_list;

    const std::vector<std::string>& pageUrls() const { return page_urls; }
    long pagePointer() const { return page_pointer; }

private:
    std::vector<std::string> getAllPageUrls();
    void saveItem(const entrystore::EntryRecord& record);
    HeaderSet randomHeaders();
    HtmlDocument fetchPage(const std::string& url, const HeaderSet& headers) const;
    bool stopRequested() const;

    entrystore::DataDirLock writer_lock;
    CrawlerSettings settings;
    Fetcher fetcher;
    std::mt19937 random;
    std::vector<std::string> page_urls;
    long page_pointer = -1;
    std::filesystem::path savedir;
    entrystore::EntryStore store;
};

}  // namespace crawler
