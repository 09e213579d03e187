#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "crawler/Fetcher.h"
#include "entrystore/EntryStore.h"

namespace crawler {

// Where and how a crawl runs. The defaults are the program's; tests point it at a local server,
// make it deterministic and take the pauses out.
struct CrawlerSettings {
    // Scheme, host and optional port, without a trailing slash.
    std::string site_root = defaultSiteRoot();
    std::filesystem::path savedir = entrystore::EntryStore::defaultDataDir();
    FetchLimits fetch_limits;
    // Called after every item with a pause drawn from [0, 1) seconds.
    std::function<void(std::chrono::duration<double>)> pause = sleepFor;
    // Seeds the random source; unset draws a seed from the system.
    std::optional<std::uint32_t> seed;

    static std::string defaultSiteRoot();
    static void sleepFor(std::chrono::duration<double> duration);
};

}  // namespace crawler
