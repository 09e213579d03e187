#pragma once

#include <memory>
#include <optional>

#include "crawler/Crawler.h"
#include "crawler/CrawlerSettings.h"
#include "entrystore/DataDirLock.h"

namespace crawler {

// Makes the crawler of an update. The crawler module hands one out, so that the window reaches the
// crawler, and the network and HTML libraries behind it, only through this and Crawler.
class CrawlerFactory {
public:
    // Constructing the crawler sends its first request. Without a lock it takes one on
    // settings.savedir itself. Throws what SucculentCrawler's construction throws.
    virtual std::unique_ptr<Crawler> make(
        CrawlerSettings settings, std::optional<entrystore::DataDirLock> writer_lock) const = 0;

protected:
    ~CrawlerFactory() = default;
};

// The one function the crawler module exports, by this name. It hands out its factory only to a
// program of its own build, which names its build's crawler interface; to another it gives null.
using CrawlerFactoryEntry = const CrawlerFactory* (*)(const char* crawler_interface);
inline constexpr const char* crawler_factory_entry = "halvorinCrawlerFactory";

}  // namespace crawler
