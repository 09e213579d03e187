#include <gtest/gtest.h>

#include <algorithm>

#include "Files.h"
#include "SiteFixture.h"
#include "crawler/CrawlError.h"
#include "crawler/RequestHeaders.h"
#include "entrystore/DataDirLock.h"
#include "entrystore/EntryFiles.h"
#include "entrystore/EntryStore.h"
#include "entrystore/RecordCodec.h"

namespace fs = std::filesystem;

using entrystore::DataDirLock;
using entrystore::decodeRecord;
using entrystore::EntryStore;
using entrystore::RecordValue;

namespace crawler {

namespace {

// Adds crawling and lookup helpers to SiteFixture, which supplies the server, the settings, the
// data directory and the recorded pauses. GoogleTest builds a new object for each test, so request
// and pause counts cover one test only.
class SucculentCrawlerTest : public ::testing::Test, public SiteFixture {
protected:
    // Steps the crawler to the end, counting the pages it crawled.
    static int crawlAll(SucculentCrawler& crawler) {
        int pages = 0;
        // The call that reports the end is not counted: three pages take four calls.
        while (!crawler.next()) {
            ++pages;
        }
        return pages;
    }

    // Sorted, so that tests need not depend on the order in which the store lists its entries. A
    // data directory that does not exist counts as holding none.
    std::vector<std::string> storedNames() const {
        if (!fs::exists(data_dir)) {
            return {};
        }
        std::vector<std::string> names = EntryStore(data_dir).listNames();
        std::sort(names.begin(), names.end());
        return names;
    }

    // Numbers the plants from 1: plants("a", 2) gives a1 titled "Plant a1" and a2 titled "Plant
    // a2". The short form appears in the served paths, the title in the entry name.
    static std::vector<SitePlant> plants(const std::string& prefix, int count) {
        std::vector<SitePlant> list;
        for (int k = 1; k <= count; ++k) {
            list.push_back({prefix + std::to_string(k), "Plant " + prefix + std::to_string(k)});
        }
        return list;
    }
};

TEST_F(SucculentCrawlerTest, WalksEveryPageStoringEachPlantInRequestOrder) {
    servePages({plants("a", 2), plants("b", 2), plants("c", 1)});
    SucculentCrawler crawler(settings());
    EXPECT_EQ(crawler.pageUrls(), (std::vector<std::string>{listUrl(1), listUrl(2), listUrl(3)}));

    EXPECT_EQ(crawlAll(crawler), 3);
    EXPECT_TRUE(crawler.next()) << "further calls keep reporting the end";

    const std::vector<std::string> expected_paths = {
        "/duorou/list_1_1.html",  // the count
        "/duorou/list_1_1.html", "/plants/a1.html",       "/pictures/a1.jpg",
        "/plants/a2.html",       "/pictures/a2.jpg",      "/duorou/list_1_2.html",
        "/plants/b1.html",       "/pictures/b1.jpg",      "/plants/b2.html",
        "/pictures/b2.jpg",      "/duorou/list_1_3.html", "/plants/c1.html",
        "/pictures/c1.jpg"};
    EXPECT_EQ(requestedPaths(), expected_paths);

    const std::vector<std::string> agents = userAgentTable();
    const std::vector<std::string> referers = refererTable();
    for (const RecordedRequest& request : server.requests()) {
        EXPECT_EQ(request.headerCount("referer"), 1) << request.path;
        EXPECT_EQ(request.headerCount("user-agent"), 1) << request.path;
        EXPECT_NE(std::find(agents.begin(), agents.end(), request.header("user-agent")),
                  agents.end());
        const std::string referer = request.header("referer");
        if (request.path.rfind("/plants/", 0) == 0) {
            const char page = request.path[8] == 'a' ? '1' : request.path[8] == 'b' ? '2' : '3';
            EXPECT_EQ(referer, listUrl(page - '0')) << request.path;
        } else {
            EXPECT_NE(std::find(referers.begin(), referers.end(), referer), referers.end())
                << request.path;
        }
    }

    EXPECT_EQ(storedNames(), (std::vector<std::string>{"Plant a1", "Plant a2", "Plant b1",
                                                       "Plant b2", "Plant c1"}));
    const std::optional<RecordValue> record =
        decodeRecord(readFile(data_dir / "Plant b2" / entrystore::record_file_name));
    ASSERT_TRUE(record.has_value());
    ASSERT_EQ(record->items.size(), 3u);
    EXPECT_EQ(record->items[0].text, "Plant b2");
    EXPECT_EQ(record->items[1].text, pictureUrl("b2"));
    ASSERT_EQ(record->items[2].items.size(), 11u);
    EXPECT_EQ(record->items[2].items[0].text, "繁殖: about b2");
    EXPECT_EQ(readFile(data_dir / "Plant b2" / entrystore::picture_file_name), pictureOf("b2"));

    ASSERT_EQ(pauses.size(), 5u);
    for (const double pause : pauses) {
        EXPECT_GE(pause, 0.0);
        EXPECT_LT(pause, 1.0);
    }
}

TEST_F(SucculentCrawlerTest, NoListPagesEndsAtTheFirstStepWithoutARequest) {
    servePages({});
    SucculentCrawler crawler(settings());
    EXPECT_TRUE(crawler.pageUrls().empty());
    EXPECT_TRUE(crawler.next());
    // The single request is the constructor's, for the count.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(SucculentCrawlerTest, UnusablePageCountFailsConstruction) {
    // "100001" is a valid integer that the count reader itself would accept, so its refusal shows
    // that the crawler sets an upper limit of its own.
    for (const char* count : {"many", "100001", "9223372036854775808", ""}) {
        std::string html = listPage(1, {});
        // The ten characters replaced are the opening tag, the 1 and the "<" that begins the
        // closing tag, which is why the new text ends in "<" too.
        html.replace(html.find("<strong>1<"), 10, "<strong>" + std::string(count) + "<");
        server.serve("/duorou/list_1_1.html", html);
        EXPECT_THROW(SucculentCrawler{settings()}, CrawlError) << count;
    }
    server.serve("/duorou/list_1_1.html", "  \n ");
    EXPECT_THROW(SucculentCrawler{settings()}, CrawlError) << "blank page";
}

TEST_F(SucculentCrawlerTest, PageWithOneBrokenItemStoresNothingOfIt) {
    servePages({plants("a", 3)});
    std::string html = listPage(1, plants("a", 3));
    // Searching from the third plant's link finds its own picture; turning that tag into a b
    // element leaves the item without one.
    const std::size_t third = html.find("<img", html.find("a3.html"));
    html.replace(third, 4, "<b");
    // The page is served directly here, so the placeholders, eight characters each, have to be
    // replaced with the server's address by hand.
    for (std::size_t at = html.find("{{ROOT}}"); at != std::string::npos;
         at = html.find("{{ROOT}}")) {
        html.replace(at, 8, server.root());
    }
    server.serve("/duorou/list_1_1.html", html);

    SucculentCrawler crawler(settings());
    EXPECT_THROW(crawler.next(), CrawlError);
    // The two requests are the count and the list page. All items are read before the first is
    // fetched, so the two good plants ahead of the broken one are not stored either.
    EXPECT_EQ(requestedPaths().size(), 2u) << "no detail page or picture requested";
    EXPECT_TRUE(storedNames().empty());
}

TEST_F(SucculentCrawlerTest, FailureMidPageKeepsTheItemsStoredBeforeIt) {
    servePages({plants("a", 6)});
    // Replaces one detail page after the site is set up. The fifth plant then fails before its
    // picture is requested, and the sixth is never reached.
    server.serve("/plants/a5.html", "<html><body><p>no main box</p></body></html>");
    SucculentCrawler crawler(settings());
    EXPECT_THROW(crawler.next(), CrawlError);
    EXPECT_EQ(storedNames(),
              (std::vector<std::string>{"Plant a1", "Plant a2", "Plant a3", "Plant a4"}));
    EXPECT_EQ(requestedPaths().back(), "/plants/a5.html");
}

// A stop asked while a request is answered takes effect at the next check: the entry being stored
// is stored whole, and nothing after it is requested, in this step or any later one.
TEST_F(SucculentCrawlerTest, StopRequestEndsTheCrawlBetweenEntries) {
    struct Case {
        const char* stop_once_served;
        std::vector<std::string> stored;
        const char* last_request;
    };
    const Case cases[] = {
        {"/duorou/list_1_1.html", {}, "/duorou/list_1_1.html"},
        {"/plants/a2.html", {"Plant a1", "Plant a2"}, "/pictures/a2.jpg"},
        {"/duorou/list_1_2.html", {"Plant a1", "Plant a2", "Plant a3"}, "/duorou/list_1_2.html"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stop_once_served);
        fs::remove_all(data_dir);
        server.clearRequests();
        servePages({plants("a", 3), plants("b", 1)});
        CrawlerSettings stoppable = settings();
        stoppable.stop_requested = [this, &test] {
            const std::vector<std::string> paths = requestedPaths();
            return std::find(paths.begin(), paths.end(), test.stop_once_served) != paths.end();
        };
        SucculentCrawler crawler(stoppable);
        while (!crawler.next()) {
        }
        EXPECT_EQ(storedNames(), test.stored);
        for (const std::string& name : test.stored) {
            const std::string id = name.substr(name.find(' ') + 1);
            EXPECT_EQ(readFile(data_dir / name / entrystore::picture_file_name), pictureOf(id));
            EXPECT_TRUE(
                decodeRecord(readFile(data_dir / name / entrystore::record_file_name)).has_value())
                << name;
        }
        EXPECT_EQ(requestedPaths().back(), test.last_request);
        const std::size_t requests = server.requests().size();
        EXPECT_TRUE(crawler.next());
        EXPECT_EQ(server.requests().size(), requests);
    }
}

TEST_F(SucculentCrawlerTest, TitlesBecomeEntryNamesAndUnacceptableOnesAreSkipped) {
    // 86 characters of three bytes: longer than a file system takes in one name.
    std::string overlong;
    // 86 times 3 is 258 bytes, just over the usual limit of 255; 85 characters would still fit.
    for (int k = 0; k < 86; ++k) {
        overlong += "玉";
    }
    const std::vector<SitePlant> listed = {{"slash", "Aloe/vera\\white"},
                                           {"dot", "."},
                                           {"dots", ".."},
                                           {"long", overlong},
                                           {"plain", "Echeveria"}};
    servePages({listed});
    SucculentCrawler crawler(settings());
    EXPECT_EQ(crawlAll(crawler), 1);
    // Separators are replaced and the plant is kept, whereas ".", ".." and the overlong name are
    // skipped without ending the step, so the plant listed after them is still stored.
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"Aloe-vera-white", "Echeveria"}));
    EXPECT_EQ(pauses.size(), 5u) << "a skipped item still pauses";
    const std::vector<std::string> paths = requestedPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/pictures/dot.jpg"), 1)
        << "the picture is fetched before the name is refused";
    std::vector<fs::path> written;
    // Walks the whole temporary root and not just the data directory, so a file written through
    // ".." would raise the count.
    for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
        written.push_back(fs::relative(entry.path(), root.path()));
    }
    EXPECT_EQ(written.size(), 9u)
        << "resources, the data directory, its lock file, two entries of two files";
}

TEST_F(SucculentCrawlerTest, HoldsTheDataDirectoryForItsWholeLifeAndNeverShares) {
    servePages({plants("a", 1)});
    {
        // Holds the lock until the end of the block, so the crawler's constructor finds the
        // directory taken.
        const std::optional<DataDirLock> other_writer = DataDirLock::tryAcquire(data_dir);
        ASSERT_TRUE(other_writer.has_value());
        EXPECT_THROW(SucculentCrawler crawler(settings()), CrawlError);
        EXPECT_TRUE(server.requests().empty()) << "refused before the first request";
    }
    {
        SucculentCrawler crawler(settings());
        EXPECT_FALSE(DataDirLock::tryAcquire(data_dir).has_value());
        crawlAll(crawler);
        EXPECT_FALSE(DataDirLock::tryAcquire(data_dir).has_value()) << "held past the last page";
    }
    // Succeeds only because the crawler was destroyed at the end of the block above; reaching the
    // last page does not release the lock.
    EXPECT_TRUE(DataDirLock::tryAcquire(data_dir).has_value());
    EXPECT_EQ(storedNames(), std::vector<std::string>{"Plant a1"});
}

TEST_F(SucculentCrawlerTest, FailedPictureRequestLeavesTheStoredEntryUntouched) {
    servePages({plants("a", 1)});
    {
        SucculentCrawler crawler(settings());
        crawlAll(crawler);
    }
    const std::string picture = readFile(data_dir / "Plant a1" / entrystore::picture_file_name);
    const std::string record = readFile(data_dir / "Plant a1" / entrystore::record_file_name);

    server.serve("/plants/a1.html", detailPage("changed"));
    server.on("/pictures/a1.jpg", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("not found", "text/html");
    });
    SucculentCrawler crawler(settings());
    EXPECT_THROW(crawler.next(), CrawlError);
    EXPECT_EQ(readFile(data_dir / "Plant a1" / entrystore::picture_file_name), picture);
    EXPECT_EQ(readFile(data_dir / "Plant a1" / entrystore::record_file_name), record);
}

TEST_F(SucculentCrawlerTest, StorageFailureEndsTheStep) {
    servePages({plants("a", 2)});
    fs::create_directories(data_dir);
    writeFile(data_dir / "Plant a2", "a plain file where the entry directory belongs");
    SucculentCrawler crawler(settings());
    EXPECT_THROW(crawler.next(), fs::filesystem_error);
    EXPECT_TRUE(fs::exists(data_dir / "Plant a1" / entrystore::record_file_name));
}

}  // namespace

}  // namespace crawler
