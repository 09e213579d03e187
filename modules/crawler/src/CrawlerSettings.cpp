/*
 * Supplies the default site root and a pause that blocks the calling thread.
 */
#include "crawler/CrawlerSettings.h"

#include <thread>

namespace crawler {

std::string CrawlerSettings::defaultSiteRoot() {
    return SUCCULENT_SITE_ROOT;
}

void CrawlerSettings::sleepFor(std::chrono::duration<double> duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace crawler
