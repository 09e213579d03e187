#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestServer.h"
#include "crawler/SucculentCrawler.h"

// A plant as the local site lists it. Its detail page and picture are served under its id.
struct SitePlant {
    std::string id;
    std::string title;
};

// A local copy of the website's shape: numbered list pages, a detail page and a picture per plant,
// and a data directory to crawl into. Pauses are recorded instead of slept.
class SiteFixture {
public:
    SiteFixture();

    void servePages(const std::vector<std::vector<SitePlant>>& pages);
    void serveListPage(int number, int page_count, const std::vector<SitePlant>& plants);
    void servePlant(const SitePlant& plant);

    static std::string listPage(int page_count, const std::vector<SitePlant>& plants);
    static std::string detailPage(const std::string& tag);
    static std::string pictureOf(const std::string& id) { return "picture bytes of " + id; }
    std::string listUrl(int number) const;
    std::string pictureUrl(const std::string& id) const;

    crawler::CrawlerSettings settings();
    std::vector<std::string> requestedPaths() const;

    TestServer server;
    TempDir root;
    std::filesystem::path data_dir;
    std::vector<double> pauses;
};
