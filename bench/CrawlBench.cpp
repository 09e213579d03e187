#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <httplib.h>

#include "BenchInputs.h"
#include "BenchSite.h"
#include "Compression.h"
#include "crawler/SucculentCrawler.h"

using crawler::CrawlerSettings;
using crawler::SucculentCrawler;

namespace {

// Serves a page gzip-encoded, as a server that compresses its pages sends it. Compressed once,
// beforehand: cpp-httplib would otherwise compress every response itself, with Brotli at its
// slowest setting, and the server's work would swamp the crawler's in the real time. Its type is
// one cpp-httplib leaves alone; the crawler reads every page as GBK whatever the type says.
void servePage(httplib::Response& response, const std::string& compressed) {
    response.set_header("Content-Encoding", "gzip");
    response.set_content(compressed, "application/octet-stream");
}

// The website's shape on 127.0.0.1: one list page of `plants` plants, each with the same detail
// page and picture, served from memory by a thread of its own.
class LoopbackSite {
public:
    LoopbackSite(int plants, std::string detail_page, std::string picture) {
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            throw std::runtime_error("cannot bind to 127.0.0.1");
        }
        const std::string list = gzipped(listPage(plants));
        server.Get("/duorou/list_1_1.html",
                   [list](const httplib::Request&, httplib::Response& response) {
                       servePage(response, list);
                   });
        server.Get(
            R"(/plants/\d+\.html)",
            [detail = gzipped(detail_page)](const httplib::Request&, httplib::Response& response) {
                servePage(response, detail);
            });
        server.Get(
            R"(/pictures/\d+\.jpg)",
            [picture = std::move(picture)](const httplib::Request&, httplib::Response& response) {
                response.set_content(picture, "image/jpeg");
            });
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackSite() {
        server.stop();
        thread.join();
    }
    LoopbackSite(const LoopbackSite&) = delete;
    LoopbackSite& operator=(const LoopbackSite&) = delete;

    std::string root() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    std::string listPage(int plants) const {
        std::string html = "<html><head><title>list</title></head><body><ul>\n";
        for (int plant = 0; plant < plants; ++plant) {
            const std::string id = std::to_string(plant);
            html += "<li><span class=\"tImgUlImg\"><a href=\"" + root() + "/plants/" + id +
                    ".html\" title=\"plant-" + id + "\"><img src=\"" + root() + "/pictures/" + id +
                    ".jpg\"></a></span></li>\n";
        }
        return html +
               "</ul><div><span class=\"pageinfo\">pages <strong>1</strong></span></div>"
               "</body></html>";
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// The crawler's own work for one list page of plants with nothing between the items: the walk
// reads the page count, fetches the list page, and for every plant fetches the 10 KB detail page,
// reads its lines, fetches the 60 KB picture and writes both files of the entry. The crawler runs
// on this thread, so the CPU time is its own; the real time also holds the server and the disk.
void BM_CrawlListPage(benchmark::State& state) {
    const auto plants = static_cast<int>(state.range(0));
    const LoopbackSite site(plants, detailPageOfSize(10 * 1024), typicalJpeg());
    const BenchSite data;
    CrawlerSettings settings;
    settings.site_root = site.root();
    settings.savedir = data.dataDir();
    settings.pause = [](std::chrono::duration<double>) {};
    settings.seed = 7;
    for (auto _ : state) {
        SucculentCrawler crawler(settings);
        if (crawler.next()) {
            state.SkipWithError("the list page was not crawled");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * plants);
}
BENCHMARK(BM_CrawlListPage)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
