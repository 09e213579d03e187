/*
 * Turns a URL as found on a page into the exact string to request, or throws. The text is trimmed,
 * cut at the fragment and percent-encoded, and the result is then parsed by libcurl to check its
 * scheme and host. The check comes last, so what is checked is what is returned.
 */
#include "UrlNormalizer.h"

#include "CurlHandle.h"
#include "crawler/CrawlError.h"
#include "text/Ascii.h"

using text::asciiLower;
using text::isHexDigit;

namespace crawler {

namespace {

// Bytes that can't appear raw in a request line: controls, blanks, everything outside ASCII, and
// the ASCII characters that RFC 3986 never allows unencoded. Reserved delimiters such as '/', '?',
// '&', '[' and ']' keep their meaning and stay as they are.
bool mustEncode(unsigned char byte) {
    if (byte <= 0x20 || byte >= 0x7f) {
        return true;
    }
    switch (byte) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}':
            return true;
        default:
            return false;
    }
}

// The cast matters where char is signed: the UTF-8 byte 0xE7 would be negative there and pass for
// a blank.
bool isBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view trimmed(std::string_view url) {
    while (!url.empty() && isBlankOrControl(url.front())) {
        url.remove_prefix(1);
    }
    while (!url.empty() && isBlankOrControl(url.back())) {
        url.remove_suffix(1);
    }
    return url;
}

std::string percentEncoded(std::string_view url) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto byte = static_cast<unsigned char>(url[i]);
        // Both digits must lie inside the text: "%20" is kept as it is, while the '%' in
        // "100%.html" or "%zz" becomes "%25".
        const bool escape_follows =
            byte == '%' && i + 2 < url.size() && isHexDigit(url[i + 1]) && isHexDigit(url[i + 2]);
        if (escape_follows || (byte != '%' && !mustEncode(byte))) {
            out += url[i];
        } else {
            // A '%' that starts no escape is a literal percent sign.
            out += '%';
            // High half first, then low: byte 0xE7 gives "E7".
            out += hex[byte >> 4];
            out += hex[byte & 0x0f];
        }
    }
    return out;
}

[[noreturn]] void refuse(std::string_view url, const char* why) {
    throw CrawlError("cannot fetch \"" + std::string(url) + "\": " + why);
}

// Throws CrawlError unless the URL parses, names http or https and has a host.
void requireAbsoluteHttp(const std::string& url) {
    curl::Url parsed(curl_url());
    if (!parsed) {
        throw CrawlError("cannot create a libcurl URL handle");
    }
    // Without this flag libcurl would reject a scheme it doesn't support right here, and the
    // caller would read "not an absolute URL" instead of the scheme message below.
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
        CURLUE_OK) {
        refuse(url, "not an absolute URL");
    }
    char* scheme_text = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme_text, 0) != CURLUE_OK) {
        refuse(url, "no scheme");
    }
    const curl::Text scheme(scheme_text);
    // Scheme names are case-insensitive; "HTTP://" is as good as "http://".
    std::string name(scheme.get());
    for (char& c : name) {
        c = asciiLower(c);
    }
    if (name != "http" && name != "https") {
        refuse(url, "only http and https are fetched");
    }
    char* host_text = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host_text, 0) != CURLUE_OK) {
        refuse(url, "no host");
    }
    const curl::Text host(host_text);
    if (host.get()[0] == '\0') {
        refuse(url, "no host");
    }
}

}  // namespace

std::string normalizeUrl(std::string_view url) {
    url = trimmed(url);
    // '#' is not among the encoded characters, so a fragment left in place would stay in the
    // result.
    if (const auto hash = url.find('#'); hash != std::string_view::npos) {
        url = url.substr(0, hash);
    }
    std::string normalized = percentEncoded(url);
    requireAbsoluteHttp(normalized);
    return normalized;
}

}  // namespace crawler
