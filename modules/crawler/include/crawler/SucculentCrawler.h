#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "crawler/Crawler.h"
#include "crawler/CrawlerSettings.h"
#include "crawler/Fetcher.h"
#include "crawler/HeaderSet.h"
#include "crawler/HtmlDocument.h"
#include "entrystore/DataDirLock.h"
#include "entrystore/EntryRecord.h"
#include "entrystore/EntryStore.h"

namespace crawler {

// Walks the site's list pages one per next() call, storing every plant listed there. Constructing
// it reads the page count. Every failure throws (CrawlError, or std::filesystem::filesystem_error
// from storing) and ends the current step; entries stored before it stay.
//
// A crawler is the data directory's one writer: it holds the directory's DataDirLock for its whole
// life, so a second update, in this process or another, can't start while it exists.
class SucculentCrawler : public Crawler {
public:
    // Takes the lock first; throws CrawlError, before any request, while another writer holds it.
    explicit SucculentCrawler(CrawlerSettings settings = {});
    // Goes on with a lock the caller already took on `settings.savedir`, as the window does on
    // the click, so that a busy data directory starts nothing at all.
    SucculentCrawler(CrawlerSettings settings, entrystore::DataDirLock writer_lock);

    // Crawls the next list page and returns false, or returns true when no page is left or a stop
    // was requested.
    bool next() override;

    const std::vector<std::string> referer_list;
    const std::vector<std::string> ua_list;

    const std::vector<std::string>& pageUrls() const override { return page_urls; }
    long pagePointer() const override { return page_pointer; }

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
