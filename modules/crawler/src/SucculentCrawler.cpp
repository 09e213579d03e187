/*
 * Walks the site's list pages, one per call to next(), and hands each listed item's name,
 * description and picture to the store. Construction already does network work: it takes the data
 * directory's lock, fetches list page 1 for the page count and builds the list URLs from it. Page
 * and picture requests share one fetcher and one random generator, which also draws their headers.
 */
#include "crawler/SucculentCrawler.h"

#include <optional>
#include <utility>

#include "crawler/CrawlError.h"
#include "crawler/DetailPage.h"
#include "crawler/ListPage.h"
#include "crawler/RequestHeaders.h"

using entrystore::DataDirLock;
using entrystore::EntryRecord;

namespace crawler {

namespace {

DataDirLock lockDataDir(const std::filesystem::path& data_dir) {
    std::optional<DataDirLock> lock = DataDirLock::tryAcquire(data_dir);
    if (!lock) {
        throw CrawlError("another update is writing into " + data_dir.u8string());
    }
    return std::move(*lock);
}

}  // namespace

// The lock is taken before the first request. The settings are copied, not moved, because the
// second argument reads savedir and argument order is unspecified.
SucculentCrawler::SucculentCrawler(CrawlerSettings crawler_settings)
    : SucculentCrawler(crawler_settings, lockDataDir(crawler_settings.savedir)) {}

// Members are initialised in the order the class declares them, not in this list's order.
// getAllPageUrls() uses settings, fetcher, random and both tables, so page_urls must be declared
// after them.
SucculentCrawler::SucculentCrawler(CrawlerSettings crawler_settings, DataDirLock lock)
    : referer_list(refererTable()),
      ua_list(userAgentTable()),
      writer_lock(std::move(lock)),
      settings(std::move(crawler_settings)),
      fetcher(settings.fetch_limits),
      random(settings.seed ? *settings.seed : std::random_device{}()),
      page_urls(getAllPageUrls()),
      savedir(settings.savedir),
      store(savedir, settings.disk_space) {}

// Returns true once the walk is over or a stop was requested, false after a finished page. The
// pointer moves first, so a call after an exception goes on with the following page.
bool SucculentCrawler::next() {
    ++page_pointer;
    if (page_pointer >= static_cast<long>(page_urls.size()) || stopRequested()) {
        return true;
    }
    const std::string& page_url = page_urls[static_cast<std::size_t>(page_pointer)];
    // Every item is gathered before the first is fetched, so a page with one broken item stores
    // nothing at all.
    const std::vector<ListItem> succulent_list =
        readListItems(fetchPage(page_url, randomHeaders()));
    std::uniform_real_distribution<double> pause_seconds(0.0, 1.0);
    for (const ListItem& item : succulent_list) {
        if (stopRequested()) {
            return true;
        }
        HeaderSet headers = randomHeaders();
        headers.set("Referer", page_url);
        const std::vector<std::string> intro = parseDetailPage(fetchPage(item.detail_url, headers));
        saveItem({item.name, item.picture_url, intro});
        settings.pause(std::chrono::duration<double>(pause_seconds(random)));
    }
    return false;
}

std::vector<std::string> SucculentCrawler::getAllPageUrls() {
    auto listPageUrl = [this](long long page) {
        return settings.site_root + "/duorou/list_1_" + std::to_string(page) + ".html";
    };
    const long long count = readPageCount(fetchPage(listPageUrl(1), randomHeaders()));
    // Checked before the loop, so an absurd count can't fill memory with URLs.
    if (count > max_page_count) {
        throw CrawlError("the site claims " + std::to_string(count) + " list pages");
    }
    std::vector<std::string> urls;
    for (long long page = 1; page <= count; ++page) {
        urls.push_back(listPageUrl(page));
    }
    return urls;
}

void SucculentCrawler::saveItem(const EntryRecord& record) {
    // Fetched before the store is touched: a failed download leaves no entry without its picture.
    const std::string picture = fetcher.fetchBytes(record.picture_url, randomHeaders());
    // What the store refuses, a name it can't hold or a record too large to read back, is skipped,
    // not a failure: the walk goes on with the next item.
    store.saveEntry(record, picture);
}

HeaderSet SucculentCrawler::randomHeaders() {
    return drawHeaders(ua_list, referer_list, random);
}

HtmlDocument SucculentCrawler::fetchPage(const std::string& url, const HeaderSet& headers) const {
    return HtmlDocument::parse(fetcher.fetchText(url, headers));
}

bool SucculentCrawler::stopRequested() const {
    return settings.stop_requested && settings.stop_requested();
}

}  // namespace crawler
