// Runs an update of 2,000 items (100 list pages of 20, small pages and pictures, no pauses) against
// the local test server, samples the resident set size after every item, and fails when it grows
// by 10 MB or more after the first 100 items. A program rather than a test because the update takes
// up to half a minute: every save waits for the disk. Run it from tests/robustness/flat-memory.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SiteFixture.h"

using crawler::CrawlerSettings;
using crawler::SucculentCrawler;

namespace {

constexpr int page_count = 100;
constexpr int per_page = 20;
constexpr int warm_up_items = 100;
constexpr long allowed_growth_kib = 10 * 1024;

// The resident set size in KiB, from /proc/self/status.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

int run() {
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
        unsetEnvironmentVariable(name);
    }
    SiteFixture site;
    std::vector<std::vector<SitePlant>> pages(page_count);
    for (int k = 0; k < page_count * per_page; ++k) {
        const std::string id = std::to_string(k);
        pages[static_cast<std::size_t>(k / per_page)].push_back({id, "Plant " + id});
    }
    site.servePages(pages);

    CrawlerSettings settings = site.settings();
    std::vector<long> resident;  // after each item
    resident.reserve(page_count * per_page);
    settings.pause = [&site, &resident](std::chrono::duration<double>) {
        resident.push_back(residentKiB());
        // The test server's record of requests would otherwise grow with every item.
        site.server.clearRequests();
    };
    const auto started = std::chrono::steady_clock::now();
    SucculentCrawler crawler(settings);
    while (!crawler.next()) {
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);

    if (resident.size() != static_cast<std::size_t>(page_count * per_page)) {
        std::fprintf(stderr, "flat_memory: %zu items crawled, not %d\n", resident.size(),
                     page_count * per_page);
        return 1;
    }
    const long baseline = resident[warm_up_items - 1];
    const long peak = *std::max_element(resident.begin() + warm_up_items, resident.end());
    std::printf(
        "flat_memory: %zu items in %.1f s; VmRSS after item 1: %ld KiB, 100: %ld KiB, "
        "500: %ld KiB, 1000: %ld KiB, 2000: %ld KiB; peak after item 100: %ld KiB, growth "
        "%ld KiB (limit %ld KiB)\n",
        resident.size(), seconds.count(), resident.front(), baseline, resident[499], resident[999],
        resident.back(), peak, peak - baseline, allowed_growth_kib);
    if (peak - baseline >= allowed_growth_kib) {
        std::fprintf(stderr, "flat_memory: resident memory grew by %ld KiB after item %d\n",
                     peak - baseline, warm_up_items);
        return 1;
    }
    return 0;
}

}  // namespace

int main() {
    try {
        return run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flat_memory: %s\n", error.what());
        return 1;
    }
}
