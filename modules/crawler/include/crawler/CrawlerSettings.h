#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "crawler/Fetcher.h"
#include "entrystore/DiskSpace.h"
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

}  // namespace crawler
