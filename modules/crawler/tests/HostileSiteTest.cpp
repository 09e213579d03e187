// A site that misbehaves, one way per row. Whatever it does, the
// update must end cleanly (a CrawlError or a filesystem_error from construction or from next()),
// the entries stored by an earlier update must keep their bytes, nothing may appear outside the
// data directory or half-written inside it, and the process must go on to run a normal update.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "Compression.h"
#include "CostlyPages.h"
#include "Files.h"
#include "RawServer.h"
#include "SiteFixture.h"
#include "crawler/CrawlError.h"
#include "entrystore/EntryFiles.h"
#include "entrystore/EntryStore.h"
#include "entrystore/RecordCodec.h"

namespace fs = std::filesystem;

namespace crawler {

namespace {

using namespace std::chrono_literals;
using entrystore::encodeRecord;
using entrystore::EntryRecord;
using entrystore::EntryStore;

constexpr std::size_t mib = 1024 * 1024;

// crawl() picks one of these by which call threw and what type it threw, not by the message text.
// A row names the value it expects, and the test compares the two.
enum class Outcome {
    construction_fails,  // CrawlError from the constructor
    step_fails,          // CrawlError from next()
    step_fails_on_disk,  // std::filesystem::filesystem_error from next()
    completes,           // next() returned true
};

const char* describe(Outcome outcome) {
    switch (outcome) {
        case Outcome::construction_fails:
            return "construction fails";
        case Outcome::step_fails:
            return "the step fails";
        case Outcome::step_fails_on_disk:
            return "the step fails on the file system";
        case Outcome::completes:
            return "the update completes";
    }
    // Reached only by a value outside the four enumerators. The switch has no default label, so a
    // compiler that checks enum switches can report an enumerator added without a case.
    return "?";
}

// Every directory and file under `root`, by relative path; a file maps to its bytes.
std::map<std::string, std::string> treeOf(const fs::path& root) {
    // The root itself gets no key, and an empty root gives an empty map. Whole files are held in
    // memory, so two snapshots can be compared byte for byte after the disk has changed.
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The keys use the platform's own separators, as does fs::path::string() in
        // expectTreeKeptWith(). The lookups there depend on both sides being spelled alike.
        const std::string relative = fs::relative(entry.path(), root).string();
        tree[relative] = entry.is_directory() ? "<directory>" : readFile(entry.path());
    }
    return tree;
}

// The order matters: retitle() and serveRecordOf() reach "a2" as index 1, and the checks on a3
// assume that it is visited after a2.
std::vector<SitePlant> listedPlants() {
    return {{"a1", "Plant a1"}, {"a2", "Plant a2"}, {"a3", "Plant a3"}};
}

// The site of the table: one list page of three plants. Rows turn the second plant, "a2", or the
// list page itself hostile; "a2" is already stored when they do.
class HostileSite : public SiteFixture {
public:
    // Puts back the members that shape the served pages, and the user's stop. It leaves `limits`,
    // `disk_space` and `raw` alone, so a caller that wants a fully ordinary site resets those
    // three itself, as the end of the test does. The members are set before serveList(), which
    // reads them.
    void serveBaseline() {
        stop_requested = nullptr;
        plants = listedPlants();
        page_count = "1";
        picture_urls.clear();
        servePages({plants});
        serveList();
    }

    // Serves list page 1 from `plants`, `page_count` and `picture_urls`.
    void serveList() {
        std::string html = listPage(1, plants);
        // The 10 characters replaced are "<strong>1<", the page total of a one-page list. With a
        // page_count of "-5" the text becomes "<strong>-5<". The pattern has to be in the page:
        // otherwise find() gives npos and replace() throws std::out_of_range.
        html.replace(html.find("<strong>1<"), 10, "<strong>" + page_count + "<");
        // "{{ROOT}}" is 8 characters long. The search resumes at the spot just filled in, so the
        // loop ends because the server's root does not itself contain the placeholder.
        for (std::size_t at = html.find("{{ROOT}}"); at != std::string::npos;
             at = html.find("{{ROOT}}", at)) {
            html.replace(at, 8, server.root());
        }
        // Runs after the placeholders are filled in, since it looks for the picture's URL in the
        // finished text. Each id must belong to a listed plant, or the failed find() makes
        // replace() throw.
        for (const auto& [id, url] : picture_urls) {
            const std::string served = pictureUrl(id);
            html.replace(html.find(served), served.size(), url);
        }
        server.serve("/duorou/list_1_1.html", html);
    }

    // The target is moved into the handler, which outlives this call. Giving the same path as
    // `from` and `to` makes a redirect that leads back to itself.
    void redirect(const std::string& from, std::string to) {
        server.on(from, [to = std::move(to)](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(to);
        });
    }

    void serveGzipBomb(const std::string& path, std::size_t inflated_size) {
        // Compressed once, here, and shared by pointer, so copies of the handler do not copy the
        // body. The inflated string is a temporary: it takes inflated_size bytes during this call
        // and is gone before the crawl starts.
        auto bomb = std::make_shared<std::string>(gzipped(std::string(inflated_size, '\0')));
        server.on(path, [bomb](const httplib::Request&, httplib::Response& response) {
            // Declares the body as gzip, so what the client has to bound is the inflated size and
            // not the few bytes that cross the wire.
            response.set_header("Content-Encoding", "gzip");
            // Not a type cpp-httplib would compress a second time on its own.
            response.set_content(*bomb, "application/octet-stream");
        });
    }

    // Has the raw server answer the picture request of "a2".
    void answerPictureByHand(RawServer::Answer answer) {
        // The raw server has to exist before its root can be written into a2's URL, and the list
        // page is served again last so that the crawl sees that URL. Requests that reach this
        // server are not in the log of `server`, so requested() cannot find them.
        raw = std::make_unique<RawServer>(std::move(answer));
        picture_urls["a2"] = raw->root() + "/pictures/a2.jpg";
        serveList();
    }

    // Changes only the list page. The detail page and the picture stay at the paths of id "a2", so
    // the crawl meets the same plant under another name. The title goes into the HTML as it is,
    // which lets a row pass a character reference such as "&#0;".
    void retitle(const std::string& title) {
        plants[1].title = title;
        serveList();
    }

    // Builds the settings afresh for each crawl from the members' current values, so a row only
    // has to set a member before crawl() runs. A total timeout already under 10 seconds is kept.
    CrawlerSettings crawlerSettings() {
        CrawlerSettings crawl = settings();
        crawl.fetch_limits = limits;
        // A row whose failure never comes fails in seconds rather than at the one-minute default.
        crawl.fetch_limits.total_timeout = std::min(crawl.fetch_limits.total_timeout, 10'000ms);
        // An empty std::function tests false, and then the value that settings() supplied stays in
        // place. The same holds for the stop below.
        if (disk_space) {
            crawl.disk_space = disk_space;
        }
        if (stop_requested) {
            crawl.stop_requested = stop_requested;
        }
        return crawl;
    }

    // What serveList() lists, in order. A change here reaches the crawl only once serveList() has
    // run again.
    std::vector<SitePlant> plants;
    // Text rather than a number, so that a row can serve totals such as "-5" or "2147483648"
    // exactly as written.
    std::string page_count;
    // Plant id to the URL the list page gives for its picture. A plant without an entry keeps its
    // usual URL.
    std::map<std::string, std::string> picture_urls;
    FetchLimits limits;
    // Unset asks the real disk.
    entrystore::DiskSpaceQuery disk_space;
    // The user's stop, for the rows that ask for one.
    std::function<bool()> stop_requested;
    // Null unless a row answers the picture by hand. It must stay alive through the crawl that
    // follows, because the list page points at it.
    std::unique_ptr<RawServer> raw;
    // Outside the crawl's root: where a redirect to file: points.
    TempDir elsewhere;
};

// The message is empty when the update completes. The page count is the number of list URLs the
// constructor made, and stays 0 when construction fails.
struct RunResult {
    Outcome outcome = Outcome::completes;
    std::string message;
    std::size_t page_count = 0;
};

struct HostileRow {
    // Also the test's name in GoogleTest, so it has to be unique among the rows and made of
    // letters, digits and underscores only.
    std::string name;
    // What must hold besides the checks every row makes.
    std::string holds;
    // Called after an ordinary crawl has stored a1, a2 and a3, and before the request log is
    // cleared. It may therefore read the store, and requests it caused would not be counted.
    std::function<void(HostileSite&)> arrange;
    Outcome outcome;
    // Entries the row adds beside those stored before it; each must hold both files.
    std::vector<std::string> new_entries = {};
    // Further checks of the row, run after the hostile update; may be empty.
    std::function<void(HostileSite&, const RunResult&)> also = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileRow. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const HostileRow& row, std::ostream* out) {
    *out << row.name;
}

// Replaces the first occurrence only. If `from` is missing, replace() throws std::out_of_range, so
// a row whose pattern no longer matches the fixture's page fails instead of serving an ordinary
// page.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Appends whole 5-byte tags while they fit, so the result may be up to 4 bytes short: 300,000
// bytes give exactly 60,000 tags. None is closed, which puts each div inside the one before.
std::string nestedDivs(std::size_t bytes) {
    std::string divs;
    divs.reserve(bytes);
    while (divs.size() + 5 <= bytes) {
        divs += "<div>";
    }
    return divs;
}

// Looks at the requests since the last clearRequests(), which the test calls just before the
// hostile crawl. The path must match exactly.
bool requested(const HostileSite& site, const std::string& path) {
    for (const RecordedRequest& request : site.server.requests()) {
        if (request.path == path) {
            return true;
        }
    }
    return false;
}

// A skipped item is not a failure: the walk goes on to the next one.
void wentOnToA3(HostileSite& site, const RunResult&) {
    EXPECT_TRUE(requested(site, "/pictures/a3.jpg"));
}

// The step ends at a2's page: nothing after it is fetched.
void wentNoFurtherThanA2(HostileSite& site, const RunResult&) {
    EXPECT_FALSE(requested(site, "/pictures/a2.jpg"));
    EXPECT_FALSE(requested(site, "/plants/a3.html"));
}

// The detail page of a2 with a sunlight note of `note_bytes` once decoded: "日" (two bytes in GBK,
// three in UTF-8) as often as it fits, and ASCII for the rest.
std::string detailPageWithNote(std::size_t note_bytes) {
    std::string note;
    note.reserve(note_bytes);
    for (std::size_t k = 0; k < note_bytes / 3; ++k) {
        // Written as escapes so that the page carries GBK bytes whatever encoding this source file
        // is read in. For note_bytes of 10 the loop adds three characters, 6 bytes, and one 'x'
        // follows: 7 bytes served, 10 once decoded to UTF-8.
        note += "\xC8\xD5";
    }
    note.append(note_bytes % 3, 'x');
    return replacedOnce(SiteFixture::detailPage("about a2"), "sun notes", note);
}

// a2 listed as `name`, its detail page making a record of `record_bytes` exactly.
void serveRecordOf(HostileSite& site, const std::string& name, std::size_t record_bytes) {
    // Takes the intro lines from the entry that the baseline crawl stored, so it works only after
    // that crawl. It must run before retitle(), because the plant's current title is the key of
    // the stored entry.
    const std::optional<std::vector<std::string>> intro =
        EntryStore(site.data_dir).loadRecord(site.plants[1].title);
    // ASSERT_TRUE returns from this function only. The row is marked failed, but the test goes on
    // to crawl the site without the prepared page.
    ASSERT_TRUE(intro);
    site.retitle(name);
    EntryRecord record{name, site.pictureUrl("a2"), *intro};
    // Leaves the sunlight line with its label and no note. The encoded size of this record is then
    // all that the note does not account for, and the difference to record_bytes is the note's
    // length: a bare record of 400 bytes and a target of 1,000 ask for a note of 600. The target
    // must not be below the bare size, since the subtraction is unsigned.
    record.intro[6] = "日照说明: ";
    site.server.serve("/plants/a2.html",
                      detailPageWithNote(record_bytes - encodeRecord(record).size()));
}

std::vector<HostileRow> hostileRows() {
    // Stops before the blank line that ends the headers, so each row adds its own Content-Length
    // lines and then "\r\n\r\n".
    const std::string head_of_picture =
        "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n";
    return {
        {"SlowSiteStoppedByTheUser",
         "a stop asked while a2's slow page is answered ends the update once a2 is stored whole",
         [](HostileSite& site) {
             // Set on the server's thread and read by the crawl, hence atomic. The handler and the
             // stop callback both outlive this lambda, so they share ownership of the flag.
             auto stop = std::make_shared<std::atomic<bool>>(false);
             site.server.on(
                 "/plants/a2.html", [stop](const httplib::Request&, httplib::Response& response) {
                     *stop = true;
                     // The flag is already set when the pause begins, so the stop is asked while
                     // the crawl is still waiting for this page, not between two plants.
                     std::this_thread::sleep_for(300ms);
                     response.set_content(SiteFixture::detailPage("about a2"), "text/html");
                 });
             site.stop_requested = [stop] { return stop->load(); };
         },
         Outcome::completes,
         {},
         [](HostileSite& site, const RunResult&) {
             // The picture comes after the page during which the stop was asked, so this request
             // shows that a2 was carried through. The missing request for a3 shows that the stop
             // was then obeyed.
             EXPECT_TRUE(requested(site, "/pictures/a2.jpg"));
             EXPECT_FALSE(requested(site, "/plants/a3.html"));
         }},
        {"RedirectLoop", "the picture request gives up at the redirect limit",
         [](HostileSite& site) { site.redirect("/pictures/a2.jpg", "/pictures/a2.jpg"); },
         Outcome::step_fails},
        {"RedirectToFile", "the local file is never read into the entry",
         [](HostileSite& site) {
             // Written while the row is arranged, so the snapshot of `elsewhere` taken afterwards
             // includes it and the later comparison covers its bytes.
             writeFile(site.elsewhere / "secret.jpg", "a local file, not the picture");
             site.redirect("/pictures/a2.jpg",
                           "file://" + (site.elsewhere / "secret.jpg").string());
         },
         Outcome::step_fails},
        {"RedirectToFtp",
         "no request leaves for the other scheme",
         [](HostileSite& site) {
             const std::string host = site.server.root().substr(7);
             site.redirect("/plants/a2.html", "ftp://" + host + "/plants/a2.html");
         },
         Outcome::step_fails,
         {},
         [](HostileSite& site, const RunResult&) {
             // The redirected page is the last request in the log, so neither a2's picture nor
             // a3's page was asked for after it.
             EXPECT_EQ(site.server.requests().back().path, "/plants/a2.html");
         }},
        {"RedirectToGopher",
         "the page count is never read",
         [](HostileSite& site) {
             const std::string host = site.server.root().substr(7);
             site.redirect("/duorou/list_1_1.html", "gopher://" + host + "/1");
         },
         Outcome::construction_fails,
         {},
         [](HostileSite& site, const RunResult&) { EXPECT_EQ(site.server.requests().size(), 1u); }},
        {"GzipBombSmallCap", "4 MiB inflated from a few KB stop at a 1 MiB cap",
         [](HostileSite& site) {
             // crawlerSettings() copies `limits` at each crawl, so the smaller cap applies to this
             // row's crawl and is gone once the test resets the member.
             site.limits.max_body_bytes = 1 * mib;
             site.serveGzipBomb("/pictures/a2.jpg", 4 * mib);
         },
         Outcome::step_fails},
        {"GzipBombDefaultCap", "64 MiB inflated from ~64 KB stop at the default 32 MiB cap",
         [](HostileSite& site) { site.serveGzipBomb("/pictures/a2.jpg", 64 * mib); },
         Outcome::step_fails},
        {"ContentLengthLies", "a body cut short of its declared length is no picture",
         [head_of_picture](HostileSite& site) {
             site.answerPictureByHand(
                 [head_of_picture](RawServer::Socket socket, const std::string&) {
                     // 1,000 of the 300,000 declared bytes are sent. The status and the type are
                     // those of a good picture, so the missing length is the only sign of trouble.
                     RawServer::sendAll(socket, head_of_picture + "Content-Length: 300000\r\n\r\n" +
                                                    std::string(1000, 'j'));
                 });
         },
         Outcome::step_fails},
        {"DripBelowLowSpeed", "a body at 50 B/s fails the 100 B/s floor within its 1 s window",
         [](HostileSite& site) {
             site.limits.low_speed_bytes_per_second = 100;
             site.limits.low_speed_time = 1s;
             site.server.on("/pictures/a2.jpg",
                            [](const httplib::Request&, httplib::Response& response) {
                                response.set_chunked_content_provider(
                                    "image/jpeg", [](std::size_t offset, httplib::DataSink& sink) {
                                        // At 10 bytes every 200 ms the body would need 1,000
                                        // writes, or about 200 seconds, to get here. The row
                                        // expects the speed floor to end the transfer long before,
                                        // and the 10-second total timeout bounds it in any case.
                                        if (offset >= 10'000) {
                                            sink.done();
                                            return true;
                                        }
                                        std::this_thread::sleep_for(200ms);
                                        return sink.write("0123456789", 10);
                                    });
                            });
         },
         Outcome::step_fails},
        {"ResetMidBody", "a connection reset after 64 KB of 200 KB is no picture",
         [head_of_picture](HostileSite& site) {
             site.answerPictureByHand(
                 [head_of_picture](RawServer::Socket socket, const std::string&) {
                     RawServer::sendAll(socket, head_of_picture + "Content-Length: 200000\r\n\r\n" +
                                                    std::string(64 * 1024, 'j'));
                     // Makes the close that follows a reset instead of an orderly end, which is
                     // how this row differs from ContentLengthLies. By then 65,536 of the 200,000
                     // declared bytes have been sent.
                     RawServer::resetOnClose(socket);
                 });
         },
         Outcome::step_fails},
        {"PageCount2Pow31", "no list of 2^31 URLs is built",
         [](HostileSite& site) {
             // One more than 2,147,483,647, the largest value of a signed 32-bit integer.
             site.page_count = "2147483648";
             site.serveList();
         },
         Outcome::construction_fails},
        {"PageCountMinus5",
         "no list page: next() reports the end at once, without a request",
         [](HostileSite& site) {
             site.page_count = "-5";
             site.serveList();
         },
         Outcome::completes,
         {},
         [](HostileSite& site, const RunResult& result) {
             // Construction succeeds here with an empty list of page URLs, so the first call of
             // next() returns true and the outcome is a completed update.
             EXPECT_EQ(result.page_count, 0u);
             EXPECT_EQ(site.server.requests().size(), 1u) << "the page count only";
         }},
        // libxml2 stops building the tree at its nesting limit (256 without HTML_PARSE_HUGE), so
        // the depth costs neither stack nor memory, and what follows the nesting is cut off.
        {"NestedDivsBeforeMainBox", "60,000 nested divs hide the main box behind the limit",
         [](HostileSite& site) {
             // The nesting stands ahead of everything the crawler reads, so the cut-off tree lacks
             // the main box and the step fails. In the next row the same nesting follows the
             // content, and the update completes.
             const std::string page = SiteFixture::detailPage("about a2");
             site.server.serve("/plants/a2.html",
                               replacedOnce(page, "<body>", "<body>" + nestedDivs(300'000)));
         },
         Outcome::step_fails},
        {"NestedDivsAfterContent", "60,000 nested divs after the content change nothing",
         [](HostileSite& site) {
             const std::string page = SiteFixture::detailPage("about a2");
             site.server.serve("/plants/a2.html",
                               replacedOnce(page, "</body>", nestedDivs(300'000) + "</body>"));
         },
         Outcome::completes},
        // Pages are tens of KB; what a larger one would take parsed is never spent.
        {"DetailPageOfTwoMebibytes",
         "a page past the page cap fails though a picture may be larger",
         [](HostileSite& site) {
             // The filler is plain text within the body and adds no tags, so it is the byte count
             // alone that makes this page fail.
             const std::string page = SiteFixture::detailPage("about a2");
             site.server.serve(
                 "/plants/a2.html",
                 replacedOnce(page, "</body>", std::string(2 * mib, 'x') + "</body>"));
         },
         Outcome::step_fails,
         {},
         wentNoFurtherThanA2},
        {"DetailPageOfParagraphs",
         "300,000 paragraphs within the page cap are never parsed",
         [](HostileSite& site) {
             std::string paragraphs;
             // 300,000 tags of 3 bytes come to 900,000 bytes. The page stays under the byte cap,
             // so the refusal has to come from the number of elements.
             for (int i = 0; i < 300'000; ++i) {
                 paragraphs += "<p>";
             }
             const std::string page = SiteFixture::detailPage("about a2");
             site.server.serve("/plants/a2.html",
                               replacedOnce(page, "</body>", paragraphs + "</body>"));
         },
         Outcome::step_fails,
         {},
         wentNoFurtherThanA2},
        // libxml2's work on a tag grows with the square of its attributes: this one took a minute.
        {"DivOf99000Attributes",
         "a div of 99,000 attributes in an 880 KB page is never parsed",
         [](HostileSite& site) {
             const std::string page = SiteFixture::detailPage("about a2");
             site.server.serve("/plants/a2.html",
                               replacedOnce(page, "</body>", divOfAttributes(99'000) + "</body>"));
         },
         Outcome::step_fails,
         {},
         wentNoFurtherThanA2},
        {"DivsOf256AttributesUpToTheItemCap",
         "the costliest page the parse bounds let through is read like any other",
         [](HostileSite& site) {
             // Passes the same 99,000 as the row above, but with 256 attributes to a div instead
             // of all on one. That moves the expected outcome from a failed step to a completed
             // update.
             const std::string page = SiteFixture::detailPage("about a2");
             site.server.serve(
                 "/plants/a2.html",
                 replacedOnce(page, "</body>", divsOfAttributes(256, 99'000) + "</body>"));
         },
         Outcome::completes},
        {"ListPageOf1001Plants",
         "no plant of a list page naming over a thousand is fetched",
         [](HostileSite& site) {
             // Adds 998 plants to the three of the baseline, 1,001 in all. Only the list page is
             // served again: the added plants get no pages here, and none is to be requested.
             for (int i = 4; i <= 1001; ++i) {
                 site.plants.push_back({"a" + std::to_string(i), "Plant a" + std::to_string(i)});
             }
             site.serveList();
         },
         Outcome::step_fails,
         {},
         [](HostileSite& site, const RunResult&) {
             // List page 1 is fetched twice, once by the constructor for the page count and once
             // by the step for its plants. A third request would mean that a plant was fetched.
             EXPECT_EQ(site.server.requests().size(), 2u) << "the page count and the list page";
         }},
        {"RatingX99999999999", "a rating beyond 50 symbols is refused, not built",
         [](HostileSite& site) {
             // The number in the image's name is the rating. Eleven nines do not fit in 32 bits,
             // so the row tries the reading of the number as well as the limit on symbols.
             const std::string page = SiteFixture::detailPage("about a2");
             site.server.serve("/plants/a2.html",
                               replacedOnce(page, "/i/x3.gif", "/i/x99999999999.gif"));
         },
         Outcome::step_fails},
        {"TitleDotDot",
         "refused name: skipped, the walk goes on to a3",
         [](HostileSite& site) { site.retitle(".."); },
         Outcome::completes,
         {},
         wentOnToA3},
        {"TitleClimbingPath",
         "the slashes become dashes: stored inside the data directory",
         [](HostileSite& site) { site.retitle("a/../../b"); },
         Outcome::completes,
         {"a-..-..-b"}},
#ifdef _WIN32
        {"TitleCon",
         "a device name on Windows: skipped, the walk goes on",
         [](HostileSite& site) { site.retitle("con"); },
         Outcome::completes,
         {},
         wentOnToA3},
#else
        {"TitleCon",
         "an ordinary name on this system: stored",
         [](HostileSite& site) { site.retitle("con"); },
         Outcome::completes,
         {"con"}},
#endif
        {"TitleDrive",
         "refused name (':' names a drive or stream on Windows): skipped",
         [](HostileSite& site) { site.retitle("C:"); },
         Outcome::completes,
         {},
         wentOnToA3},
        {"Title300Bytes",
         "longer than a file system takes: skipped, and the walk goes on",
         [](HostileSite& site) { site.retitle(std::string(300, 'n')); },
         Outcome::completes,
         {},
         wentOnToA3},
        // libxml2 ends an attribute value at a character reference to NUL, so the name is what
        // stands before it and never holds a NUL. ("Nul" itself would be a device name on Windows.)
        {"TitleNulEscape",
         "stored under the text before the escape",
         [](HostileSite& site) { site.retitle("Nuo&#0;Name"); },
         Outcome::completes,
         {"Nuo"}},

        // Records the store can read back, the disk's free-space floor, pictures that are none.
        {"RecordAtTheStoreBound",
         "the largest record the store takes is stored and reads back",
         [](HostileSite& site) { serveRecordOf(site, "a2-large", EntryStore::max_record_bytes); },
         Outcome::completes,
         {"a2-large"},
         [](HostileSite& site, const RunResult&) {
             // Encodes the record again from what was read back. A size equal to the bound shows
             // both that the store returned it whole and that serveRecordOf() hit the bound
             // exactly, not a byte below it.
             const auto intro = EntryStore(site.data_dir).loadRecord("a2-large");
             ASSERT_TRUE(intro);
             EXPECT_EQ(encodeRecord({"a2-large", site.pictureUrl("a2"), *intro}).size(),
                       EntryStore::max_record_bytes);
         }},
        {"RecordOneByteBeyondTheStoreBound",
         "skipped, the stored a2 is kept whole and the walk goes on to a3",
         [](HostileSite& site) {
             // Keeps the title a2 already has, so the oversized record is meant for an existing
             // entry. expectTreeKeptWith() then shows that the earlier files were not touched.
             serveRecordOf(site, site.plants[1].title, EntryStore::max_record_bytes + 1);
         },
         Outcome::completes,
         {},
         wentOnToA3},
        {"GbkNoteFillingThePageCap",
         "a page at the page cap of two-byte characters makes a record the store skips",
         [](HostileSite& site) {
             const std::size_t page_cap = site.limits.max_page_bytes;
             // The 9 is the length of "sun notes", the text the note replaces, so `rest` is the
             // size of the page without any note.
             const std::size_t rest = SiteFixture::detailPage("about a2").size() - 9;
             // Half the spare bytes is the number of two-byte characters that fit, and each
             // becomes three bytes in UTF-8. With 1,001 bytes to spare, 500 characters are served
             // in 1,000 bytes and decode to 1,500. The page thus ends at the cap or one byte below
             // it, while the note is half as large again.
             site.server.serve("/plants/a2.html", detailPageWithNote((page_cap - rest) / 2 * 3));
         },
         Outcome::completes,
         {},
         wentOnToA3},
        {"DiskAtItsFloor", "a 64 KiB picture with 32 KiB free above the floor is not written",
         [](HostileSite& site) {
             constexpr std::uintmax_t gib = std::uintmax_t{1} << 30;
             // Reports the same free space at every call: 1 GiB, the floor for this disk, and 32
             // KiB more. Writing 64 KiB would leave 32 KiB less than the floor.
             site.disk_space = [](const fs::path&) {
                 return entrystore::DiskSpace{100 * gib, gib + 32 * 1024};
             };
             site.server.serve("/pictures/a2.jpg", std::string(64 * 1024, 'p'), "image/jpeg");
         },
         Outcome::step_fails_on_disk},
        {"PictureStatus204", "a 204 brings no picture",
         [](HostileSite& site) {
             site.answerPictureByHand([](RawServer::Socket socket, const std::string&) {
                 RawServer::sendAll(socket, "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
             });
         },
         Outcome::step_fails},
        {"PictureEmptyBody", "a 200 of no bytes is no picture",
         [head_of_picture](HostileSite& site) {
             site.answerPictureByHand(
                 [head_of_picture](RawServer::Socket socket, const std::string&) {
                     // Declared and actual length agree at 0, so the transfer itself is sound and
                     // the picture has to be refused for being empty.
                     RawServer::sendAll(socket, head_of_picture + "Content-Length: 0\r\n\r\n");
                 });
         },
         Outcome::step_fails},
        {"PictureOfTwoLengths", "9,720 bytes said to be 9,720 and then 4,860 are no picture",
         [head_of_picture](HostileSite& site) {
             site.answerPictureByHand(
                 [head_of_picture](RawServer::Socket socket, const std::string&) {
                     // The body matches the first length. A client that took the first header and
                     // ignored the second would see a complete picture, so the row passes only if
                     // the contradiction itself is refused.
                     RawServer::sendAll(socket, head_of_picture +
                                                    "Content-Length: 9720\r\nContent-Length: "
                                                    "4860\r\n\r\n" +
                                                    std::string(9720, 'j'));
                 });
         },
         Outcome::step_fails},
    };
}

// GoogleTest makes a new object for each row, so the servers, directories and settings of one row
// do not reach the next. The test body is itself the HostileSite it hands to the row's functions.
class HostileSiteTest : public ::testing::TestWithParam<HostileRow>, public HostileSite {
protected:
    // A proxy set in a developer's environment would take the loopback requests elsewhere.
    static void SetUpTestSuite() {
        // Runs once, before the first row, and changes the environment of the whole process. The
        // names are listed in both cases because environment variables are case-sensitive on POSIX
        // systems.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
            unsetEnvironmentVariable(name);
        }
    }

    // Only the two exception types of a clean failure are caught; anything else fails the test.
    RunResult crawl() {
        RunResult result;
        // Optional, so that construction can sit in its own try block while the object lives on
        // for the walk. It is destroyed when crawl() returns, before the caller takes its snapshot
        // of the tree.
        std::optional<SucculentCrawler> crawler;
        try {
            crawler.emplace(crawlerSettings());
        } catch (const CrawlError& error) {
            return {Outcome::construction_fails, error.what(), 0};
        }
        // Read before the walk, so that a failed step also reports how many list pages there were.
        result.page_count = crawler->pageUrls().size();
        try {
            // next() returns false while there is more to do and true at the end. The first
            // exception ends the walk, as no step is tried again.
            while (!crawler->next()) {
            }
        } catch (const CrawlError& error) {
            return {Outcome::step_fails, error.what(), result.page_count};
        } catch (const fs::filesystem_error& error) {
            return {Outcome::step_fails_on_disk, error.what(), result.page_count};
        }
        return result;
    }

    // What the root must hold: what it held before the row, byte for byte, and the row's new
    // entries, each a directory with its two files.
    void expectTreeKeptWith(const std::map<std::string, std::string>& before,
                            const std::vector<std::string>& new_entries) {
        // Works by elimination: the new entries are struck from the snapshot first, then what was
        // there before, and what remains should not exist. For a row that adds "Nuo" to the 12
        // stored paths, 15 are found, 3 and then 12 are struck, and none is left. A temporary file
        // left behind would show up here.
        std::map<std::string, std::string> after = treeOf(root.path());
        for (const std::string& name : new_entries) {
            const fs::path dir = fs::path("resources") / "succulents" / name;
            for (const fs::path& path :
                 {dir, dir / entrystore::picture_file_name, dir / entrystore::record_file_name}) {
                // erase() returns the number of keys removed, so 1 means the path existed. For new
                // entries only presence is checked, not content.
                EXPECT_EQ(after.erase(path.string()), 1u) << path << " was not written";
            }
        }
        for (const auto& [path, bytes] : before) {
            auto found = after.find(path);
            if (found == after.end()) {
                ADD_FAILURE() << path << " was lost";
                continue;
            }
            // Compares inside EXPECT_TRUE, so a mismatch reports the path and does not print the
            // binary contents of both files.
            EXPECT_TRUE(found->second == bytes) << path << " changed";
            after.erase(found);
        }
        for (const auto& [path, bytes] : after) {
            ADD_FAILURE() << path << " appeared";
        }
    }
};

// Each row goes through three crawls of one data directory: an ordinary one that fills it, the
// hostile one, and an ordinary one again. The snapshot taken after the first is the measure for
// the other two.
TEST_P(HostileSiteTest, EndsCleanlyAndKeepsWhatWasStored) {
    const HostileRow& row = GetParam();
    SCOPED_TRACE(row.name + ": " + describe(row.outcome) + "; " + row.holds);
    serveBaseline();
    // An assertion rather than an expectation, because without a complete first crawl there would
    // be no stored entries for the hostile one to endanger.
    ASSERT_EQ(crawl().outcome, Outcome::completes);
    const std::map<std::string, std::string> stored = treeOf(root.path());
    ASSERT_EQ(stored.size(), 3u + 3u * 3u)
        << "resources, the data directory, its lock file, three entries";

    row.arrange(*this);
    // Taken after arrange(), which may itself put files there, so any later difference comes from
    // the crawl.
    const std::map<std::string, std::string> outside = treeOf(elsewhere.path());
    // Drops the requests of the first crawl, which fetched every plant. Otherwise requested()
    // would find a3's page in every row.
    server.clearRequests();
    const RunResult result = crawl();

    EXPECT_EQ(result.outcome, row.outcome) << describe(result.outcome) << ": " << result.message;
    // Puts the error text into GoogleTest's XML or JSON report, also for rows that pass.
    RecordProperty("message", result.message);
    expectTreeKeptWith(stored, row.new_entries);
    EXPECT_EQ(treeOf(elsewhere.path()), outside);
    // The hostile answer concerns the list page or a2, both of which come before a3 in the walk. A
    // request for a3 would mean that the failure did not end the step.
    if (row.outcome == Outcome::step_fails || row.outcome == Outcome::step_fails_on_disk) {
        EXPECT_FALSE(requested(*this, "/plants/a3.html")) << "the step went on after the failure";
    }
    if (row.also) {
        // Has to run before the closing crawl, whose requests would be added to the same log.
        row.also(*this, result);
    }

    // The process is still fit for work: the same site, behaving again, is crawled whole.
    raw.reset();
    // serveBaseline() does not touch the limits or the disk query, so a small cap or a full disk
    // would otherwise last into the closing crawl.
    limits = FetchLimits{};
    disk_space = {};
    serveBaseline();
    const RunResult again = crawl();
    EXPECT_EQ(again.outcome, Outcome::completes) << again.message;
    // The row's new entries are expected once more: an ordinary update keeps an entry such as
    // "a-..-..-b" although the site no longer lists that name.
    expectTreeKeptWith(stored, row.new_entries);
}

// hostileRows() is called when the tests are registered, before any fixture exists. That is why
// the rows hold functions taking the site as an argument, to be run later by the test.
INSTANTIATE_TEST_SUITE_P(Rows, HostileSiteTest, ::testing::ValuesIn(hostileRows()),
                         [](const ::testing::TestParamInfo<HostileRow>& row) {
                             return row.param.name;
                         });

}  // namespace

}  // namespace crawler
