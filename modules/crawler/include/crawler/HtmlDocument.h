#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// libxml2's own, declared as its headers do, which stay out of this one.
struct _xmlDoc;
struct _xmlNode;
struct _xmlXPathContext;
using xmlNodePtr = _xmlNode*;

namespace crawler {

// A leniently parsed HTML page. Parsing recovers from markup errors, never touches the network and
// ignores any character set the page declares: the text given is already decoded. The tree holds
// only the page's own elements (no implied tbody) and keeps whitespace-only text.
class HtmlDocument {
public:
    // Fails with CrawlError when the text is empty or only whitespace, as there is no page to read;
    // when it holds more tags and attributes than any page of the site (100,000), as its tree
    // would take hundreds of MB; when one of its tags holds more than 256 attributes, as the
    // parser's work grows with their square; and when parsing it takes more of the thread's
    // processor time than `most_work`, whatever made it costly.
    static HtmlDocument parse(std::string_view utf8_text,
                              std::chrono::nanoseconds most_work = std::chrono::milliseconds(500));

    // Nodes matched by an XPath 1.0 expression, in document order; `context` of nullptr means the
    // document. An expression that does not select nodes gives an empty list.
    std::vector<xmlNodePtr> select(const char* xpath, xmlNodePtr context = nullptr) const;

    // The string value of the first node matched (an attribute's value, a text node's content), if
    // any.
    std::optional<std::string> firstString(const char* xpath, xmlNodePtr context = nullptr) const;

private:
    struct DocFree {
        void operator()(_xmlDoc* doc) const;
    };
    struct XPathContextFree {
        void operator()(_xmlXPathContext* context) const;
    };
    explicit HtmlDocument(_xmlDoc* doc);
    // Owned per page rather than kept per thread: on mingw-w64 a thread_local with a destructor is
    // destroyed after its thread's storage is freed, which crashes the crawler's thread at its end.
    std::unique_ptr<_xmlDoc, DocFree> document;
    std::unique_ptr<_xmlXPathContext, XPathContextFree> evaluation;
};

}  // namespace crawler
