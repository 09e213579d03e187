/*
 * Runs the fetcher against servers on the loopback interface and checks both what it sends and
 * what it accepts. TestServer records the requests it gets and suits most cases; RawServer shows a
 * request's head untouched and sends handwritten responses where an HTTP library would interfere.
 * Refusals are checked through crawlErrorOf(), often together with the number of requests that
 * reached the server, which tells a refusal made beforehand from a failed exchange. Handlers run
 * on the server's threads, so what they share with a test goes through a promise, an atomic or a
 * Gate.
 */
#include "crawler/Fetcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "Compression.h"
#include "RawServer.h"
#include "TestServer.h"
#include "crawler/CrawlError.h"

namespace crawler {

namespace {

using namespace std::chrono_literals;

constexpr std::size_t mib = 1024 * 1024;

// Holds a server handler back until the test is done with it. Handlers share ownership, and a
// GateOpener declared after the server opens it before the server joins its worker threads.
class Gate {
public:
    // Returns at once when the gate is already open. The limit keeps a handler from waiting
    // forever if nobody opens it, and the predicate guards against spurious wakeups.
    void waitAtMost(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait_for(lock, limit, [this] { return is_open; });
    }
    void open() {
        {
            // The lock ends before the notification, so a woken handler doesn't run straight into
            // a mutex that is still held.
            std::lock_guard<std::mutex> lock(mutex);
            is_open = true;
        }
        opened.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    // Guarded by `mutex`. It is never set back, so a gate serves one test.
    bool is_open = false;
};

struct GateOpener {
    std::shared_ptr<Gate> gate;
    // Runs on each way out of the test, a failed assertion's early return included, so the server
    // doesn't have to sit out the handler's full wait.
    ~GateOpener() { gate->open(); }
};

// The message of the CrawlError that `fetch` throws; a test failure when it throws nothing.
template <typename Fetch>
std::string crawlErrorOf(Fetch fetch) {
    // Just CrawlError counts as the expected failure; another exception passes through and fails
    // the test.
    try {
        fetch();
    } catch (const CrawlError& error) {
        return error.what();
    }
    ADD_FAILURE() << "the fetch did not fail";
    return {};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string lowered(std::string text) {
    // Changes ASCII letters alone, independent of the locale, which is enough for header names.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The header lines after the request line of a request head, in arrival order. The heads come from
// a RawServer: cpp-httplib files headers sorted by name and drops those with empty values, which
// would hide both things checked with them.
std::vector<std::string> headerLinesOf(const std::string& head) {
    std::istringstream in(head);
    std::vector<std::string> lines;
    std::string line;
    // Drops the request line, which is no header.
    std::getline(in, line);
    while (std::getline(in, line)) {
        // getline() splits at '\n', so the '\r' of each line end is still there. Once it is
        // removed, the blank line that closes the head is empty and ends the loop.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

void redirect(TestServer& server, const std::string& from, std::string to) {
    // The handler keeps its own copy of the target, since it runs long after this call has
    // returned.
    server.on(from, [to = std::move(to)](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(to);
    });
}

class FetcherTest : public ::testing::Test {
protected:
    // A proxy set in a developer's environment would take the loopback requests elsewhere.
    static void SetUpTestSuite() {
        // HTTP_PROXY is not in the list because libcurl reads that variable in lower case only.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
            unsetEnvironmentVariable(name);
        }
    }

    std::string url(const std::string& path) const { return server.root() + path; }

    // A fresh server for each test, so recorded requests and handlers don't carry over from one
    // test to the next.
    TestServer server;
    const HeaderSet headers{{"user-agent", "TestAgent/1.0"},
                            {"referer", "http://www.example.com/"}};
};

// The head is split into the three headers libcurl adds by itself and the rest. The rest must
// equal the given headers in order and spelling, so an additional header that slipped in would
// show up as a surplus line.
TEST_F(FetcherTest, SendsExactlyTheGivenHeadersInOrderBesidesThoseLibcurlAdds) {
    struct Case {
        HeaderSet given;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {headers, {"user-agent: TestAgent/1.0", "referer: http://www.example.com/"}},
        {HeaderSet{{"referer", "http://www.example.com/"}, {"User-Agent", "UA"}},
         {"referer: http://www.example.com/", "User-Agent: UA"}},
        // libcurl reads "name:" as "remove this header"; an empty value must still go out.
        {HeaderSet{{"user-agent", "UA"}, {"referer", ""}}, {"user-agent: UA", "referer:"}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        // Carries the head from the server's thread to the test. It is declared before the server,
        // so it is still there while the handler can run.
        std::promise<std::string> head;
        RawServer raw([&head](RawServer::Socket socket, const std::string& request_head) {
            head.set_value(request_head);
            RawServer::sendAll(
                socket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        });

        EXPECT_EQ(Fetcher().fetchBytes(raw.root() + "/page.html", c.given), "ok");

        std::vector<std::string> own_lines;
        std::vector<std::string> added_names;
        for (const std::string& line : headerLinesOf(head.get_future().get())) {
            // Names are compared in lower case, but the line itself is kept as it arrived, so the
            // case of a given name is checked too.
            const std::string name = lowered(line.substr(0, line.find(':')));
            if (name == "host" || name == "accept" || name == "accept-encoding") {
                added_names.push_back(name);
            } else {
                own_lines.push_back(line);
            }
        }
        EXPECT_EQ(own_lines, c.lines);
        // Which headers are added matters here, not the order libcurl puts them in.
        std::sort(added_names.begin(), added_names.end());
        EXPECT_EQ(added_names, (std::vector<std::string>{"accept", "accept-encoding", "host"}));
    }
}

// The set holds "referer" and is given "Referer". Names have to match regardless of case, or both
// lines would be sent.
TEST_F(FetcherTest, AReplacedReferrerGoesOutAlone) {
    server.serve("/detail.html", "detail");
    HeaderSet detail_headers = headers;
    detail_headers.set("Referer", url("/duorou/list_1_2.html"));

    Fetcher().fetchBytes(url("/detail.html"), detail_headers);

    const RecordedRequest sent = server.requests().at(0);
    EXPECT_EQ(sent.headerCount("referer"), 1);
    EXPECT_EQ(sent.header("referer"), url("/duorou/list_1_2.html"));
}

// Each of these would change the request's meaning if it were written out: a colon, semicolon or
// blank in the name, no name at all, or a line break that starts a second header.
TEST_F(FetcherTest, HeadersThatCouldNotBeSentAsGivenFailBeforeAnyRequest) {
    server.serve("/page.html", "body");
    const std::vector<HeaderSet::Entry> bad_headers = {{"", "value"},
                                                       {"user agent", "UA"},
                                                       {"referer:", "x"},
                                                       {"user;agent", "UA"},
                                                       {"referer", "a\r\nX-Injected: 1"}};

    for (const HeaderSet::Entry& header : bad_headers) {
        SCOPED_TRACE("header \"" + header.first + "\": \"" + header.second + "\"");
        // The set is built inside the lambda, so it makes no difference whether building it or
        // fetching with it refuses the header.
        crawlErrorOf([&] { Fetcher().fetchBytes(url("/page.html"), HeaderSet{header}); });
    }
    EXPECT_TRUE(server.requests().empty());
}

// Both requests are checked, because the headers must be neither lost nor doubled on the second
// hop.
TEST_F(FetcherTest, FollowsARedirectWithTheSameHeaders) {
    redirect(server, "/old.html", "/new.html");
    server.serve("/new.html", "moved here");

    EXPECT_EQ(Fetcher().fetchBytes(url("/old.html"), headers), "moved here");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/new.html");
    for (const RecordedRequest& sent : requests) {
        SCOPED_TRACE(sent.path);
        EXPECT_EQ(sent.headerCount("user-agent"), 1);
        EXPECT_EQ(sent.headerCount("referer"), 1);
        EXPECT_EQ(sent.header("user-agent"), "TestAgent/1.0");
        EXPECT_EQ(sent.header("referer"), "http://www.example.com/");
    }
}

// One fetcher makes both fetches, since a new one could hold no cookie anyway. The recorded
// requests are the login, the landing page reached by its redirect, which carries the cookie, and
// the landing page fetched directly, which must not.
TEST_F(FetcherTest, CookiesFromARedirectLastOnlyForThatFetch) {
    server.on("/login", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "session=42; Path=/");
        response.set_redirect("/landing.html");
    });
    server.serve("/landing.html", "landed");
    const Fetcher fetcher;

    fetcher.fetchBytes(url("/login"), headers);
    fetcher.fetchBytes(url("/landing.html"), headers);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].header("cookie"), "session=42");
    EXPECT_EQ(requests[2].headerCount("cookie"), 0);
}

// Starting at /hop/n takes n redirects and n + 1 requests. With a limit of 3, /hop/3 arrives after
// 4 requests; /hop/4 also makes 4, and its fourth redirect is the one refused. The loop stops at
// the default limit in the same way.
TEST_F(FetcherTest, RedirectsAreFollowedUpToTheLimit) {
    for (int hop = 1; hop <= 11; ++hop) {
        redirect(server, "/hop/" + std::to_string(hop), "/hop/" + std::to_string(hop - 1));
    }
    server.serve("/hop/0", "arrived");
    redirect(server, "/loop", "/loop");
    struct Case {
        std::string start;
        long max_redirects;
        bool arrives;
        // Requests the server sees, the first one included.
        std::size_t requests;
    };
    const Case cases[] = {
        {"/hop/3", 3, true, 4},
        {"/hop/4", 3, false, 4},
        {"/hop/10", FetchLimits{}.max_redirects, true, 11},
        {"/hop/11", FetchLimits{}.max_redirects, false, 11},
        {"/loop", FetchLimits{}.max_redirects, false, 11},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " with at most " + std::to_string(c.max_redirects) + " redirects");
        // The cases share one server, so its record has to start empty for the count to be this
        // case's own.
        server.clearRequests();
        FetchLimits limits;
        limits.max_redirects = c.max_redirects;
        const Fetcher fetcher(limits);
        if (c.arrives) {
            EXPECT_EQ(fetcher.fetchBytes(url(c.start), headers), "arrived");
        } else {
            crawlErrorOf([&] { fetcher.fetchBytes(url(c.start), headers); });
        }
        EXPECT_EQ(server.requests().size(), c.requests);
    }
}

TEST_F(FetcherTest, RedirectsToSchemesOtherThanHttpAreRefused) {
    // Leaves the host and port of the running test server, so the network targets below name an
    // address where something does listen.
    const std::string host = server.root().substr(std::string("http://").size());
    const std::vector<std::pair<std::string, std::string>> targets = {
        {"file", "file:///etc/hostname"},
        {"ftp", "ftp://" + host + "/pub/"},
        {"gopher", "gopher://" + host + "/"},
        {"dict", "dict://" + host + "/d:word"},
    };

    for (const auto& [scheme, target] : targets) {
        SCOPED_TRACE(target);
        server.clearRequests();
        redirect(server, "/elsewhere", target);

        const std::string message =
            crawlErrorOf([&] { Fetcher().fetchBytes(url("/elsewhere"), headers); });

        // Refused before connecting, so libcurl names the scheme rather than a failed exchange.
        EXPECT_TRUE(contains(message, '"' + scheme + '"')) << message;
        // The one request is for the page that redirects.
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

// Covers missing schemes, missing or malformed hosts, a port above 65535 and schemes other than
// http and https. Several of them contain the test server's own address, so a fetcher that guessed
// the missing part would reach it and be caught by the check at the end.
TEST_F(FetcherTest, UrlsThatAreNotAbsoluteHttpFailWithoutARequest) {
    const std::string host = server.root().substr(std::string("http://").size());
    const std::string not_fetched[] = {
        "",
        "   ",
        "/duorou/list_1_1.html",
        "duorou/list_1_1.html",
        "//" + host + "/page.html",
        host + "/page.html",
        "http://",
        "http:///page.html",
        "http://127.0.0.1:99999/page.html",
        "http://exa mple.com/page.html",
        "file:///etc/hostname",
        "ftp://" + host + "/page.html",
        "gopher://" + host + "/",
        "mailto:someone@example.com",
        "javascript:void(0)",
    };

    for (const std::string& address : not_fetched) {
        SCOPED_TRACE('"' + address + '"');
        crawlErrorOf([&] { Fetcher().fetchBytes(address, headers); });
    }
    EXPECT_TRUE(server.requests().empty());
}

// Existing escapes stay as they are, even in their letter case: "/%e7%8e%89 露.html" keeps
// "%e7%8e%89" while the new escapes use capitals. A '%' without two hex digits after it is encoded
// itself, so "%4." becomes "%254.". Reserved characters are left alone because encoding them would
// change what the URL means.
TEST_F(FetcherTest, UrlsAreSentPercentEncodedWithoutFragment) {
    struct Case {
        std::string address;
        std::string sent;
    };
    const Case cases[] = {
        {"/a b.html", "/a%20b.html"},
        {"/多肉/玉露.jpg", "/%E5%A4%9A%E8%82%89/%E7%8E%89%E9%9C%B2.jpg"},
        {"/a%20b.html", "/a%20b.html"},
        {"/%e7%8e%89 露.html", "/%e7%8e%89%20%E9%9C%B2.html"},
        {"/page.html#intro", "/page.html"},
        {"/page.html#玉 露", "/page.html"},
        {"/show?name=玉 露&page=2", "/show?name=%E7%8E%89%20%E9%9C%B2&page=2"},
        {"/odd\"<>\\^`{|}.html", "/odd%22%3C%3E%5C%5E%60%7B%7C%7D.html"},
        {"/tab\there", "/tab%09here"},
        {"/100%.html", "/100%25.html"},
        {"/%zz%4.html", "/%25zz%254.html"},
        {"/keep/[]@!$&'()*+,;=:~-._/", "/keep/[]@!$&'()*+,;=:~-._/"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        server.clearRequests();
        // The page is served under the encoded address alone, so a URL sent in another form would
        // not find it.
        server.serve(c.sent, "found");

        EXPECT_EQ(Fetcher().fetchBytes(url(c.address), headers), "found");
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].path, c.sent);
    }
}

// Links copied out of a page's markup can carry blanks and line breaks around them, and a scheme
// may be written in capitals. Both addresses must lead to the same plain request.
TEST_F(FetcherTest, SurroundingBlanksAndSchemeCaseDoNotMatter) {
    const std::string host = server.root().substr(std::string("http://").size());
    server.serve("/page.html", "found");

    for (const std::string& address :
         {" \t" + url("/page.html") + " \r\n", "HTTP://" + host + "/page.html"}) {
        SCOPED_TRACE('"' + address + '"');
        server.clearRequests();
        EXPECT_EQ(Fetcher().fetchBytes(address, headers), "found");
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].path, "/page.html");
    }
}

// 203 and 299 show that the whole range counts, not just 200. 300 is answered without a Location
// header, so there is nowhere to go and the status itself decides.
TEST_F(FetcherTest, OnlyA2xxFinalStatusSucceeds) {
    struct Case {
        int status;
        bool succeeds;
    };
    // 204 brings no body, which no request of the crawler can use.
    const Case cases[] = {{200, true},  {203, true},  {204, false}, {299, true},  {300, false},
                          {304, false}, {400, false}, {404, false}, {500, false}, {503, false}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string path = "/status/" + std::to_string(c.status);
        // The status is copied into the handler, which stays registered on the fixture's server
        // after this loop is over.
        server.on(path, [status = c.status](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            // Responses with these two statuses have no body by definition.
            if (status != 204 && status != 304) {
                response.set_content("page for " + std::to_string(status), "text/plain");
            }
        });
        if (c.succeeds) {
            EXPECT_EQ(Fetcher().fetchBytes(url(path), headers),
                      "page for " + std::to_string(c.status));
        } else {
            crawlErrorOf([&] { Fetcher().fetchBytes(url(path), headers); });
        }
    }
    // An unknown path on the server answers 404 too.
    crawlErrorOf([&] { Fetcher().fetchBytes(url("/missing.jpg"), headers); });
}

// Answers written by hand: cpp-httplib sends neither an empty 200 nor two lengths. A body that is
// empty, or whose length the response gives two ways, is not one to store.
TEST_F(FetcherTest, AnEmptyBodyOrConflictingLengthsFailTheRequest) {
    struct Case {
        const char* what;
        std::string response;
        std::optional<std::string> body;  // nullopt: the request fails
    };
    // Stops short of the blank line that ends the head, so each case can add its own length
    // headers first. Closing the connection marks the end of a body that has no length.
    const std::string ok = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    const std::string ten = "0123456789";
    // Lengths are compared as numbers: "10" and "010" agree, and so do equal values listed in one
    // line. 10 and 5 conflict in either order, even where one of them fits the ten bytes that are
    // sent.
    const std::vector<Case> cases = {
        {"204", "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", std::nullopt},
        {"length 0", ok + "Content-Length: 0\r\n\r\n", std::nullopt},
        {"no length, nothing before the close", ok + "\r\n", std::nullopt},
        {"empty chunked", ok + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", std::nullopt},
        {"no length, a body to the close", ok + "\r\n" + ten, ten},
        {"10 then 5", ok + "Content-Length: 10\r\nContent-Length: 5\r\n\r\n" + ten, std::nullopt},
        {"5 then 10", ok + "Content-Length: 5\r\nContent-Length: 10\r\n\r\n" + ten, std::nullopt},
        {"10, 5 in one line", ok + "Content-Length: 10, 5\r\n\r\n" + ten, std::nullopt},
        {"10 twice", ok + "Content-Length: 10\r\ncontent-length: 10\r\n\r\n" + ten, ten},
        {"10, 10 in one line", ok + "Content-Length: 10,10\r\n\r\n" + ten, ten},
        {"10 and 010", ok + "Content-Length: 10\r\nContent-Length: 010\r\n\r\n" + ten, ten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing the case by reference is fine, since the server is gone at the end of the same
        // loop round.
        RawServer raw([&c](RawServer::Socket socket, const std::string&) {
            RawServer::sendAll(socket, c.response);
        });
        const std::string picture = raw.root() + "/show.jpg";
        if (c.body) {
            EXPECT_EQ(Fetcher().fetchBytes(picture, headers), *c.body);
        } else {
            crawlErrorOf([&] { Fetcher().fetchBytes(picture, headers); });
        }
    }
}

// The text holds GBK bytes, which must come back undecoded: fetchBytes() undoes the transfer's
// compression and nothing else.
TEST_F(FetcherTest, ACompressedBodyComesBackDecompressed) {
    std::string original;
    for (int i = 0; i < 2000; ++i) {
        original += "\xc4\xe3\xba\xc3 line " + std::to_string(i) + "\n";
    }
    // The numbers are zlib window bits: 15 gives the zlib format that HTTP calls deflate, and
    // adding 16 makes it gzip.
    const std::pair<std::string, int> encodings[] = {{"gzip", 31}, {"deflate", 15}};

    for (const auto& [encoding, window_bits] : encodings) {
        SCOPED_TRACE(encoding);
        const std::string path = "/" + encoding + ".html";
        const std::string body = compressed(original, window_bits);
        // Makes sure that the body really is compressed, or the comparison below would prove
        // nothing.
        ASSERT_LT(body.size(), original.size() / 2);
        // Served as octet-stream, which cpp-httplib never compresses a second time on its own.
        server.on(path, [encoding = encoding, body](const httplib::Request&,
                                                    httplib::Response& response) {
            response.set_header("Content-Encoding", encoding);
            response.set_content(body, "application/octet-stream");
        });

        EXPECT_EQ(Fetcher().fetchBytes(url(path), headers), original);
    }
}

// A body of exactly 1 MiB passes and one byte more fails, so the cap itself is still allowed. The
// third body is under 64 KiB on the wire and 4 MiB once unpacked; a count of received bytes would
// let it through.
TEST_F(FetcherTest, TheBodyCapCountsDecompressedBytes) {
    FetchLimits limits;
    limits.max_body_bytes = 1 * mib;
    const Fetcher fetcher(limits);
    server.serve("/at-cap.bin", std::string(mib, 'a'), "application/octet-stream");
    server.serve("/over-cap.bin", std::string(mib + 1, 'a'), "application/octet-stream");
    const std::string bomb = compressed(std::string(4 * mib, '\0'), 31);
    ASSERT_LT(bomb.size(), 64u * 1024);
    server.on("/bomb.bin", [&bomb](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Encoding", "gzip");
        response.set_content(bomb, "application/octet-stream");
    });

    EXPECT_EQ(fetcher.fetchBytes(url("/at-cap.bin"), headers).size(), mib);
    for (const char* path : {"/over-cap.bin", "/bomb.bin"}) {
        SCOPED_TRACE(path);
        const std::string message = crawlErrorOf([&] { fetcher.fetchBytes(url(path), headers); });
        EXPECT_TRUE(contains(message, "larger than")) << message;
    }
}

TEST_F(FetcherTest, AnEndlessBodyFailsAtTheCapWhileTheServerIsStillSending) {
    // Ends by itself well past the cap, so a fetcher that ignored the cap would return a body.
    constexpr std::size_t server_gives_up_after = 256 * mib;
    // Shared with the handler, which can still be adding to it on a server thread after the fetch
    // has failed.
    auto sent = std::make_shared<std::atomic<std::size_t>>(0);
    server.on("/endless", [sent](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [sent](std::size_t, httplib::DataSink& sink) {
                                                  // One buffer serves each call of the provider, so
                                                  // the server's sending costs no new memory.
                                                  static const std::string chunk(64 * 1024, 'x');
                                                  if (*sent >= server_gives_up_after) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  // The write fails once the client has closed the
                                                  // connection, and returning false ends the response.
                                                  if (!sink.write(chunk.data(), chunk.size())) {
                                                      return false;
                                                  }
                                                  *sent += chunk.size();
                                                  return true;
                                              });
    });
    FetchLimits limits;
    limits.max_body_bytes = 1 * mib;

    const std::string message =
        crawlErrorOf([&] { Fetcher(limits).fetchBytes(url("/endless"), headers); });

    EXPECT_TRUE(contains(message, "larger than")) << message;
    // The fetch stopped reading soon after the cap; what the server got out beyond it sat in socket
    // buffers, not in the fetcher.
    EXPECT_LT(sent->load(), server_gives_up_after / 4);
}

// The server accepts the request but holds its answer back for up to 10 seconds, far beyond the
// 300 ms allowed. A fetcher without the timeout would get "too late" as a normal body, and the
// missing error would fail the test.
TEST_F(FetcherTest, AServerThatNeverAnswersFailsAtTheTotalTimeout) {
    auto gate = std::make_shared<Gate>();
    GateOpener opener{gate};
    server.on("/stalled", [gate](const httplib::Request&, httplib::Response& response) {
        gate->waitAtMost(10s);
        response.set_content("too late", "text/plain");
    });
    FetchLimits limits;
    limits.total_timeout = 300ms;

    crawlErrorOf([&] { Fetcher(limits).fetchBytes(url("/stalled"), headers); });
}

// Here the response starts normally and then goes quiet, which a check for a missing answer would
// not notice. The limit asks for 100 bytes per second and gives up after a second below that.
TEST_F(FetcherTest, ABodyThatStopsFlowingFailsAtTheLowSpeedLimit) {
    auto gate = std::make_shared<Gate>();
    GateOpener opener{gate};
    server.on("/trickle", [gate](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [gate](std::size_t offset, httplib::DataSink& sink) {
                                                  // The provider is called again with the offset
                                                  // reached so far. The first call sends 11 bytes, the
                                                  // next one waits at the gate.
                                                  if (offset == 0) {
                                                      return sink.write("first bytes", 11);
                                                  }
                                                  gate->waitAtMost(10s);
                                                  sink.done();
                                                  return true;
                                              });
    });
    FetchLimits limits;
    // The total timeout keeps its default, so that the stall is left to these two settings.
    limits.low_speed_bytes_per_second = 100;
    limits.low_speed_time = 1s;

    crawlErrorOf([&] { Fetcher(limits).fetchBytes(url("/trickle"), headers); });
}

TEST_F(FetcherTest, ARefusedConnectionFails) {
    std::string closed_root;
    {
        // Starting a server and destroying it again yields an address with a port that was free a
        // moment ago, where nobody listens any more.
        TestServer gone;
        closed_root = gone.root();
    }

    crawlErrorOf([&] { Fetcher().fetchBytes(closed_root + "/page.html", headers); });
}

// The four bytes are "你好" in GBK and are not valid UTF-8. Both the response header and the meta
// element claim UTF-8, and neither may influence the decoding. The meta element itself comes
// through unchanged.
TEST_F(FetcherTest, FetchTextDecodesGbkWhateverTheServerDeclares) {
    server.serve("/page.html", "<meta charset=\"utf-8\">\xc4\xe3\xba\xc3",
                 "text/html; charset=utf-8");

    EXPECT_EQ(Fetcher().fetchText(url("/page.html"), headers), "<meta charset=\"utf-8\">你好");
}

}  // namespace

}  // namespace crawler
