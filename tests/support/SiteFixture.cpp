/*
 * Builds the HTML of a small plant site and registers it with the local test server. servePages()
 * goes through the list pages and, for each plant on them, adds a detail page and a picture under
 * the plant's id. settings() then points a crawler at that server and at a data directory inside
 * the fixture's temporary one, so the fixture has to outlive whatever uses those settings.
 */
#include "SiteFixture.h"

SiteFixture::SiteFixture() : data_dir(root / "resources" / "succulents") {
    // Only the parent is made; data_dir itself does not exist until something creates it.
    std::filesystem::create_directories(root / "resources");
}

std::string SiteFixture::listUrl(int number) const {
    return server.root() + "/duorou/list_1_" + std::to_string(number) + ".html";
}

std::string SiteFixture::pictureUrl(const std::string& id) const {
    return server.root() + "/pictures/" + id + ".jpg";
}

// Being static, this knows no server address, so links carry a {{ROOT}} placeholder that
// serveListPage() fills in. Titles and ids go into the HTML unescaped.
std::string SiteFixture::listPage(int page_count, const std::vector<SitePlant>& plants) {
    std::string html = "<html><head><title>list</title></head><body><ul>\n";
    for (const SitePlant& plant : plants) {
        html += "<li><span class=\"tImgUlImg\"><a href=\"{{ROOT}}/plants/" + plant.id +
                ".html\" title=\"" + plant.title + "\"><img src=\"{{ROOT}}/pictures/" + plant.id +
                ".jpg\"></a></span></li>\n";
    }
    html += "</ul><div><span class=\"pageinfo\">pages <strong>" + std::to_string(page_count) +
            "</strong></span></div></body></html>";
    return html;
}

// Only the second cell of the second row varies, taking the tag; everything else is the same for
// each plant.
std::string SiteFixture::detailPage(const std::string& tag) {
    return "<html><body><div class=\"cbRight\"><div class=\"mainBox\">"
           "<div>title</div><div><table class=\"tTable\">"
           "<tr><td>head</td></tr>"
           "<tr><td>a</td><td>" +
           tag +
           "</td><td>b</td><td><img src=\"/i/x3.gif\"></td></tr>"
           "<tr><td>c</td><td>spring</td><td>d</td><td> 5 - 30 C </td></tr>"
           "<tr><td>e</td><td><img src=\"/i/4.gif\"></td><td>f</td><td><img "
           "src=\"/i/w2.gif\"></td></tr>"
           "</table><div>more</div></div></div></div>"
           "<div class=\"pt5\"><span>sun notes</span></div>"
           "<div class=\"pt5\"><span>water notes</span></div>"
           "<div class=\"pt5\">unused</div><div class=\"pt5\">genus</div>"
           "<div class=\"pt5\">name</div><div class=\"pt5\">Latin name</div></body></html>";
}

void SiteFixture::serveListPage(int number, int page_count, const std::vector<SitePlant>& plants) {
    std::string html = listPage(page_count, plants);
    // The search resumes at the start of the inserted address, which holds no placeholder, so it
    // cannot loop on its own output. The 8 is the length of "{{ROOT}}".
    for (std::size_t at = html.find("{{ROOT}}"); at != std::string::npos;
         at = html.find("{{ROOT}}", at)) {
        html.replace(at, 8, server.root());
    }
    server.serve("/duorou/list_1_" + std::to_string(number) + ".html", html);
}

void SiteFixture::servePlant(const SitePlant& plant) {
    server.serve("/plants/" + plant.id + ".html", detailPage("about " + plant.id));
    // The body is plain text in spite of its image type, so it will not decode as a picture.
    server.serve("/pictures/" + plant.id + ".jpg", pictureOf(plant.id), "image/jpeg");
}

void SiteFixture::servePages(const std::vector<std::vector<SitePlant>>& pages) {
    const int count = static_cast<int>(pages.size());
    // Gives an empty site a first page too, one that reports 0 pages. When there are pages, the
    // loop registers page 1 again and replaces this route with the same content.
    serveListPage(1, count, pages.empty() ? std::vector<SitePlant>{} : pages[0]);
    for (int number = 1; number <= count; ++number) {
        serveListPage(number, count, pages[static_cast<std::size_t>(number - 1)]);
        for (const SitePlant& plant : pages[static_cast<std::size_t>(number - 1)]) {
            servePlant(plant);
        }
    }
}

crawler::CrawlerSettings SiteFixture::settings() {
    crawler::CrawlerSettings settings;
    settings.site_root = server.root();
    settings.savedir = data_dir;
    settings.seed = 42;
    // The callback keeps a pointer to this fixture and returns at once, so a crawl does not wait
    // between requests.
    settings.pause = [this](std::chrono::duration<double> pause) {
        pauses.push_back(pause.count());
    };
    settings.fetch_limits.total_timeout = std::chrono::seconds(10);
    return settings;
}

std::vector<std::string> SiteFixture::requestedPaths() const {
    std::vector<std::string> paths;
    for (const RecordedRequest& request : server.requests()) {
        paths.push_back(request.path);
    }
    return paths;
}
