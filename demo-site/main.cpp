// A stand-in for the succulent-encyclopedia website, so that the program can be tried and tested
// without reaching the real one: serves the files of a directory on 127.0.0.1 as the site serves
// its pages and pictures.
//
// Usage: Halvorin-demo-site PORT [ROOT_DIR]

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr const char* host = "127.0.0.1";
constexpr const char* default_root = "resources/demo-site";
// The crawler follows the absolute URLs it finds on the pages, so the pages name the site through
// this placeholder and learn the real address, port included, only when served.
constexpr const char* site_placeholder = "{{SITE}}";
constexpr const char* first_list_page = "/duorou/list_1_1.html";
constexpr int usage_status = 2;
// Short, so that a stop is not held up for long by a client that keeps its connection open.
constexpr time_t keep_alive_seconds = 1;

volatile std::sig_atomic_t stop_requested = 0;

void requestStop(int) {
    stop_requested = 1;
}

struct Options {
    int port = 0;
    std::string root = default_root;
};

std::optional<int> parsePort(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    const int port = std::stoi(text);
    if (port > 65535) {
        return std::nullopt;
    }
    return port;
}

std::optional<Options> parseArguments(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        return std::nullopt;
    }
    const std::optional<int> port = parsePort(argv[1]);
    if (!port) {
        return std::nullopt;
    }
    Options options;
    options.port = *port;
    if (argc == 3) {
        options.root = argv[2];
    }
    return options;
}

// Only a path made of plain names can be served. An empty, "." or ".." segment, a backslash (a
// separator on Windows), a colon (a drive or stream there) or a NUL could each reach outside the
// root on some platform, so such a path is refused whole rather than cleaned up.
std::optional<fs::path> fileUnderRoot(const fs::path& root, const std::string& url_path) {
    if (url_path.size() < 2 || url_path.front() != '/' ||
        url_path.find_first_of(std::string("\\:\0", 3)) != std::string::npos) {
        return std::nullopt;
    }
    fs::path file = root;
    std::size_t start = 1;
    while (true) {
        const std::size_t end = url_path.find('/', start);
        const std::string segment = url_path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return std::nullopt;
        }
        file /= segment;
        if (end == std::string::npos) {
            return file;
        }
        start = end + 1;
    }
}

std::string contentType(const fs::path& file) {
    // The crawler decodes pages as GBK whatever the header says; a browser has to be told.
    static const std::map<std::string, std::string> types{
        {".html", "text/html; charset=gbk"},
        {".jpg", "image/jpeg"},
        {".png", "image/png"},
        {".gif", "image/gif"},
        {".css", "text/css"},
    };
    const auto found = types.find(file.extension().string());
    return found != types.end() ? found->second : "application/octet-stream";
}

std::optional<std::string> readWholeFile(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return content;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

void serveFile(const fs::path& root, const std::string& site, const httplib::Request& request,
               httplib::Response& response) {
    const std::optional<fs::path> file = fileUnderRoot(root, request.path);
    if (!file) {
        response.status = 403;
        response.set_content("refused\n", "text/plain");
        return;
    }
    std::optional<std::string> content = readWholeFile(*file);
    if (!content) {
        response.status = 404;
        response.set_content("not found\n", "text/plain");
        return;
    }
    if (file->extension() == ".html") {
        replaceAll(*content, site_placeholder, site);
    }
    response.set_content(*content, contentType(*file));
}

// httplib's default on POSIX systems is SO_REUSEPORT, which would let a second server bind the
// same port and take a share of the requests; SO_REUSEADDR alone still allows a quick restart.
void exclusivePort(socket_t sock) {
#ifdef _WIN32
    httplib::default_socket_options(sock);
#else
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
#endif
}

// Binds before anything is printed, so that the printed address is one that already accepts
// connections; a port of 0 takes any free one.
int bindServer(httplib::Server& server, int port) {
    if (port == 0) {
        return server.bind_to_any_port(host);
    }
    return server.bind_to_port(host, port) ? port : -1;
}

// A signal handler may only set a flag; this turns the flag into a stop of the server. Stopping
// only a running server covers a signal that arrives before it has started listening.
void stopWhenSignalled(httplib::Server& server, const std::atomic<bool>& finished) {
    while (!finished) {
        if (stop_requested != 0 && server.is_running()) {
            server.stop();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int serve(const Options& options) {
    std::error_code error;
    if (!fs::is_directory(options.root, error)) {
        std::cerr << "Halvorin-demo-site: not a directory: " << options.root << '\n';
        return 1;
    }
    httplib::Server server;
    server.set_socket_options(exclusivePort);
    server.set_keep_alive_timeout(keep_alive_seconds);
    const int port = bindServer(server, options.port);
    if (port < 0) {
        std::cerr << "Halvorin-demo-site: cannot listen on " << host << ':' << options.port << '\n';
        return 1;
    }
    const std::string site = "http://" + std::string(host) + ':' + std::to_string(port);
    const fs::path root = options.root;
    // The pages link "home" to the site's root, which the copy does not have; the list is nearest.
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(first_list_page);
    });
    server.Get(".*", [root, site](const httplib::Request& request, httplib::Response& response) {
        serveFile(root, site, request, response);
    });

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::cout << "serving " << options.root << " on " << site << std::endl;

    std::atomic<bool> finished{false};
    std::thread stopper(stopWhenSignalled, std::ref(server), std::cref(finished));
    const bool listened = server.listen_after_bind();
    finished = true;
    stopper.join();
    return listened || stop_requested != 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        std::cerr << "usage: Halvorin-demo-site PORT [ROOT_DIR]\n"
                  << "  serves ROOT_DIR (default " << default_root << ") on http://" << host
                  << ":PORT; a PORT of 0 picks a free one\n";
        return usage_status;
    }
    return serve(*options);
}
