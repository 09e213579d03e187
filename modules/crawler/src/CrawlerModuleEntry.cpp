// Built into the crawler module alone: the factory it hands out, through the one function it
// exports.
#include <cstring>
#include <utility>

#include "crawler/CrawlerFactory.h"
#include "crawler/SucculentCrawler.h"

using entrystore::DataDirLock;

namespace {

class SucculentCrawlerFactory final : public crawler::CrawlerFactory {
public:
    std::unique_ptr<crawler::Crawler> make(crawler::CrawlerSettings settings,
                                           std::optional<DataDirLock> writer_lock) const override {
        // A lock the caller holds moves into the crawler, so the directory is never released in
        // between. Without one, the crawler takes the lock itself and throws CrawlError if another
        // writer has it.
        if (writer_lock) {
            return std::make_unique<crawler::SucculentCrawler>(std::move(settings),
                                                               std::move(*writer_lock));
        }
        return std::make_unique<crawler::SucculentCrawler>(std::move(settings));
    }
};

}  // namespace

extern "C" const crawler::CrawlerFactory* halvorinCrawlerFactory(const char* crawler_interface) {
    // Static, so the returned pointer stays valid after the call.
    static const SucculentCrawlerFactory factory;
    // A mismatch gives null, which CrawlerModule::factory() turns into a CrawlerModuleError.
    return std::strcmp(crawler_interface, HALVORIN_CRAWLER_INTERFACE) == 0 ? &factory : nullptr;
}
