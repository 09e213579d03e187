#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

// One request as the server saw it, in arrival order.
struct RecordedRequest {
    std::string path;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;

    // The first value of a header, compared without regard to case; empty when absent.
    std::string header(const std::string& name) const;
    int headerCount(const std::string& name) const;
};

// An HTTP server on 127.0.0.1 at an ephemeral port, running on its own thread for the life of the
// object. Routes may be added while it runs; an unknown path answers 404.
class TestServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // "http://127.0.0.1:<port>", without a trailing slash.
    std::string root() const;

    void on(const std::string& path, Handler handler);
    void serve(const std::string& path, std::string body, std::string content_type = "text/html");

    std::vector<RecordedRequest> requests() const;
    void clearRequests();

private:
    httplib::Server server;
    int bound_port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, Handler> routes;
    std::vector<RecordedRequest> recorded;
};
