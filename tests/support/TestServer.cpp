#include "TestServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

#include "text/Ascii.h"

using text::asciiLower;

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// cpp-httplib files the peer's and its own address among the request headers; the client never sent
// them, so they are left out of the record.
bool addedByServer(const std::string& name) {
    for (const char* added : {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"}) {
        if (name == added) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) {
            return value;
        }
    }
    return {};
}

int RecordedRequest::headerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(headers.begin(), headers.end(), [&](const auto& entry) {
        return sameName(entry.first, name);
    }));
}

TestServer::TestServer() {
    // Every request, whatever its method, is recorded and answered here, so routing never depends
    // on cpp-httplib's pattern matching of the decoded path.
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            RecordedRequest record;
            record.path = request.target;
            // cpp-httplib keeps headers in a map sorted by name without regard to case; repeated
            // names keep their arrival order. The order across different names is lost before we
            // see it.
            for (const auto& [name, value] : request.headers) {
                if (!addedByServer(name)) {
                    record.headers.emplace_back(name, value);
                }
            }
            Handler handler;
            {
                std::lock_guard<std::mutex> lock(mutex);
                recorded.push_back(std::move(record));
                // Routes may be given either as sent (percent-encoded, with or without the query)
                // or decoded, as a test finds more readable.
                const std::string raw_path = request.target.substr(0, request.target.find('?'));
                for (const std::string* key : {&request.target, &raw_path, &request.path}) {
                    if (auto route = routes.find(*key); route != routes.end()) {
                        handler = route->second;
                        break;
                    }
                }
            }
            if (handler) {
                handler(request, response);
            } else {
                response.status = 404;
                response.set_content("not found", "text/plain");
            }
            return httplib::Server::HandlerResponse::Handled;
        });

    bound_port = server.bind_to_any_port("127.0.0.1");
    if (bound_port <= 0) {
        throw std::runtime_error("the test server could not bind to 127.0.0.1");
    }
    auto listener_ended = std::make_shared<std::atomic<bool>>(false);
    thread = std::thread([this, listener_ended] {
        server.listen_after_bind();
        *listener_ended = true;
    });
    // stop() does nothing until the server runs, so the destructor could otherwise hang in join().
    while (!server.is_running()) {
        if (*listener_ended) {
            thread.join();
            throw std::runtime_error("the test server could not listen on 127.0.0.1");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestServer::~TestServer() {
    server.stop();
    thread.join();
}

std::string TestServer::root() const {
    return "http://127.0.0.1:" + std::to_string(bound_port);
}

void TestServer::on(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex);
    routes[path] = std::move(handler);
}

void TestServer::serve(const std::string& path, std::string body, std::string content_type) {
    on(path, [body = std::move(body), content_type = std::move(content_type)](
                 const httplib::Request&, httplib::Response& response) {
        response.set_content(body, content_type);
    });
}

std::vector<RecordedRequest> TestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex);
    return recorded;
}

void TestServer::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex);
    recorded.clear();
}
