// One whole update of the site given into the data directory given, without pauses: the process
// that the kill test starts and kills at random moments.
#include <cstdio>
#include <exception>

#include "crawler/SucculentCrawler.h"

using crawler::CrawlerSettings;
using crawler::SucculentCrawler;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SITE_ROOT DATA_DIR\n", argv[0]);
        return 2;
    }
    CrawlerSettings settings;
    settings.site_root = argv[1];
    settings.savedir = argv[2];
    settings.pause = [](std::chrono::duration<double>) {};
    try {
        SucculentCrawler crawler(settings);
        while (!crawler.next()) {
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crawl_child: %s\n", error.what());
        return 1;
    }
    return 0;
}
