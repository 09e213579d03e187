#include "crawler/Fetcher.h"

#include <algorithm>
#include <climits>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "CurlHandle.h"
#include "UrlNormalizer.h"
#include "crawler/CrawlError.h"
#include "crawler/GbkDecoder.h"
#include "text/Ascii.h"

namespace crawler {

namespace {

// Collects the decoded body and refuses the chunk that would take it past the cap, so the whole
// body never sits in memory when it is too large.
struct BodySink {
    std::size_t cap = 0;
    std::string body;
    bool over_cap = false;
    bool out_of_memory = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<BodySink*>(user);
    const std::size_t length = size * count;
    if (length > sink.cap - sink.body.size()) {
        sink.over_cap = true;
        return CURL_WRITEFUNC_ERROR;
    }
    try {
        const std::size_t needed = sink.body.size() + length;
        if (needed > sink.body.capacity()) {
            // Grow geometrically as usual, but never reserve past the cap.
            sink.body.reserve(std::min(sink.cap, std::max(needed, 2 * sink.body.capacity())));
        }
        sink.body.append(data, length);
    } catch (const std::bad_alloc&) {
        sink.out_of_memory = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return length;
}

// libcurl takes longs, which are 32 bits on Windows. A zero would mean "no limit" to libcurl, and
// every fetch must end, so the smallest value is 1.
long clampedLong(long long value) {
    return static_cast<long>(std::clamp<long long>(value, 1, LONG_MAX));
}

// An HTTP token character. Anything else, ':' and ';' above all, would change how libcurl reads the
// header line.
bool isHeaderNameChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

curl::HeaderList headerLines(const HeaderSet& headers) {
    curl::HeaderList list;
    for (const auto& [name, value] : headers.entries()) {
        if (name.empty() || !std::all_of(name.begin(), name.end(), isHeaderNameChar)) {
            throw CrawlError("not a header name: \"" + name + "\"");
        }
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            throw CrawlError("header " + name + " has a line break or NUL in its value");
        }
        // "Name:" with nothing after it tells libcurl to drop the header; "Name;" sends it empty.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* extended = curl_slist_append(list.get(), line.c_str());
        if (extended == nullptr) {
            throw CrawlError("cannot build the request headers");
        }
        list.release();
        list.reset(extended);
    }
    return list;
}

// A Content-Length value as a number's digits without leading zeros, so that equal lengths compare
// equal however they are written; nullopt for anything but digits.
std::optional<std::string_view> lengthDigits(std::string_view value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty() && blank(value.front())) {
        value.remove_prefix(1);
    }
    while (!value.empty() && blank(value.back())) {
        value.remove_suffix(1);
    }
    if (value.empty() || !std::all_of(value.begin(), value.end(), text::isDigit)) {
        return std::nullopt;
    }
    const std::size_t first_significant = value.find_first_not_of('0');
    return first_significant == std::string_view::npos ? "0" : value.substr(first_significant);
}

// HTTP/1.1 allows a length to be repeated, in several header lines or in one comma list, only when
// every value is the same. libcurl takes whichever line came last, so a response that states two
// lengths would be cut to one of them, and which is the picture nobody can tell. A value that is
// not a number counts as another length.
bool statesConflictingLengths(CURL* handle) {
    // A copy: the next curl_easy_header call may reuse what the last one pointed to.
    std::optional<std::string> length;
    curl_header* header = nullptr;
    for (std::size_t index = 0;
         curl_easy_header(handle, "Content-Length", index, CURLH_HEADER, -1, &header) == CURLHE_OK;
         ++index) {
        std::string_view values = header->value;
        for (std::size_t comma = 0; comma != std::string_view::npos;) {
            comma = values.find(',');
            const std::optional<std::string_view> digits = lengthDigits(values.substr(0, comma));
            if (!digits || (length && *length != *digits)) {
                return true;
            }
            length = std::string(*digits);
            values.remove_prefix(comma == std::string_view::npos ? values.size() : comma + 1);
        }
    }
    return false;
}

template <typename Value>
void setOption(CURL* handle, CURLoption option, Value value) {
    const CURLcode result = curl_easy_setopt(handle, option, value);
    if (result != CURLE_OK) {
        throw CrawlError(std::string("cannot set up the request: ") + curl_easy_strerror(result));
    }
}

}  // namespace

Fetcher::Fetcher(FetchLimits limits) : fetch_limits(limits) {}

std::string Fetcher::fetchBytes(const std::string& url, const HeaderSet& headers) const {
    return fetchWithin(url, headers, fetch_limits.max_body_bytes);
}

std::string Fetcher::fetchWithin(const std::string& url, const HeaderSet& headers,
                                 std::size_t most_bytes) const {
    const std::string target = normalizeUrl(url);
    // Declared before the handle so that they outlive it.
    BodySink sink;
    sink.cap = most_bytes;
    char error_text[CURL_ERROR_SIZE] = {};
    const curl::HeaderList header_lines = headerLines(headers);
    const curl::Easy easy = curl::makeEasy();
    CURL* const handle = easy.get();

    setOption(handle, CURLOPT_ERRORBUFFER, error_text);
    setOption(handle, CURLOPT_URL, target.c_str());
    setOption(handle, CURLOPT_HTTPGET, 1L);
    setOption(handle, CURLOPT_HTTPHEADER, header_lines.get());
    setOption(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    setOption(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setOption(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // libcurl reads -1 as "no limit".
    setOption(handle, CURLOPT_MAXREDIRS, std::max(0L, fetch_limits.max_redirects));
    // An empty list asks for every encoding this libcurl can undo, and has it undone.
    setOption(handle, CURLOPT_ACCEPT_ENCODING, "");
    // Turns on the cookie engine for this handle only: cookies from a redirect response go with the
    // rest of this fetch and die with the handle.
    setOption(handle, CURLOPT_COOKIEFILE, "");
    // Error statuses end the transfer before their body is read; 1xx and 3xx finals are checked
    // below.
    setOption(handle, CURLOPT_FAILONERROR, 1L);
    setOption(handle, CURLOPT_CONNECTTIMEOUT_MS, clampedLong(fetch_limits.connect_timeout.count()));
    setOption(handle, CURLOPT_TIMEOUT_MS, clampedLong(fetch_limits.total_timeout.count()));
    setOption(handle, CURLOPT_LOW_SPEED_LIMIT,
              clampedLong(fetch_limits.low_speed_bytes_per_second));
    setOption(handle, CURLOPT_LOW_SPEED_TIME, clampedLong(fetch_limits.low_speed_time.count()));
    // Fetches run on a worker thread; time-outs must not rely on SIGALRM.
    setOption(handle, CURLOPT_NOSIGNAL, 1L);
    setOption(handle, CURLOPT_WRITEFUNCTION, appendBody);
    setOption(handle, CURLOPT_WRITEDATA, static_cast<void*>(&sink));

    const CURLcode result = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);

    const std::string prefix = "GET " + target + ": ";
    if (sink.over_cap) {
        throw CrawlError(prefix + "body larger than " + std::to_string(most_bytes) + " bytes");
    }
    if (sink.out_of_memory) {
        throw CrawlError(prefix + "out of memory for the body");
    }
    if (result == CURLE_HTTP_RETURNED_ERROR) {
        throw CrawlError(prefix + "HTTP status " + std::to_string(status));
    }
    if (result != CURLE_OK) {
        throw CrawlError(prefix +
                         (error_text[0] != '\0' ? error_text : curl_easy_strerror(result)));
    }
    if (status < 200 || status > 299) {
        throw CrawlError(prefix + "HTTP status " + std::to_string(status));
    }
    if (statesConflictingLengths(handle)) {
        throw CrawlError(prefix + "conflicting Content-Length headers");
    }
    // A 204 or an empty body: stored, it would replace a picture with nothing.
    if (sink.body.empty()) {
        throw CrawlError(prefix + "HTTP status " + std::to_string(status) + " with an empty body");
    }
    return std::move(sink.body);
}

std::string Fetcher::fetchText(const std::string& url, const HeaderSet& headers) const {
    return decodeGbk(fetchWithin(url, headers, fetch_limits.max_page_bytes));
}

}  // namespace crawler
