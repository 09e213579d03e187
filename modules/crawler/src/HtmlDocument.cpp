#include "crawler/HtmlDocument.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "PageText.h"
#include "crawler/CrawlError.h"

namespace crawler {

namespace {

struct ParserContextFree {
    void operator()(htmlParserCtxt* context) const { htmlFreeParserCtxt(context); }
};
struct XPathObjectFree {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};
struct XPathCompExprFree {
    void operator()(xmlXPathCompExpr* expression) const { xmlXPathFreeCompExpr(expression); }
};
struct XmlCharFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using ParserContextPtr = std::unique_ptr<htmlParserCtxt, ParserContextFree>;
using XPathObjectPtr = std::unique_ptr<xmlXPathObject, XPathObjectFree>;
using XPathCompExprPtr = std::unique_ptr<xmlXPathCompExpr, XPathCompExprFree>;

// The text is UTF-8 already, so the page's own <meta> charset must not switch the decoder.
constexpr int parse_options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                              HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC;

// A page of tens of KB holds a few thousand tags and attributes. Each becomes a node or two of
// over a hundred bytes, so this bounds what the tree may take, whatever fits in a page's bytes.
constexpr std::size_t most_markup_items = 100'000;

// Tags, and words inside tags, which stand for attributes. Quoted values with blanks count more
// than once, which only errs on the safe side.
std::size_t markupItems(std::string_view text) {
    std::size_t items = 0;
    bool in_tag = false;
    bool in_word = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (c == '<') {
            ++items;
            in_tag = true;
            in_word = true;
        } else if (c == '>') {
            in_tag = false;
        } else if (in_tag && !blank && !in_word) {
            ++items;
        }
        in_word = in_tag && !blank;
    }
    return items;
}

// libxml2 wants its globals set up once before it is used from several threads.
void prepareLibrary() {
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialised;
}

}  // namespace

void HtmlDocument::DocFree::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

void HtmlDocument::XPathContextFree::operator()(_xmlXPathContext* context) const {
    xmlXPathFreeContext(context);
}

HtmlDocument::HtmlDocument(_xmlDoc* doc) : document(doc) {}

HtmlDocument HtmlDocument::parse(std::string_view utf8_text) {
    if (isBlank(utf8_text)) {
        throw CrawlError("the page is empty");
    }
    if (utf8_text.size() > static_cast<std::size_t>(INT_MAX)) {
        throw CrawlError("the page is too large to parse");
    }
    if (markupItems(utf8_text) > most_markup_items) {
        throw CrawlError("the page holds more tags and attributes than any page of the site");
    }
    prepareLibrary();
    const ParserContextPtr parser(htmlNewParserCtxt());
    if (!parser) {
        throw CrawlError("no HTML parser could be made");
    }
    HtmlDocument page(htmlCtxtReadMemory(parser.get(), utf8_text.data(),
                                         static_cast<int>(utf8_text.size()), nullptr, "UTF-8",
                                         parse_options));
    if (!page.document) {
        throw CrawlError("the page could not be parsed");
    }
    if (xmlDocGetRootElement(page.document.get()) == nullptr) {
        throw CrawlError("the page has no elements");
    }
    page.evaluation.reset(xmlXPathNewContext(page.document.get()));
    if (!page.evaluation) {
        throw CrawlError("no XPath context could be made");
    }
    return page;
}

std::vector<xmlNodePtr> HtmlDocument::select(const char* xpath, xmlNodePtr context) const {
    const XPathCompExprPtr expression(xmlXPathCompile(reinterpret_cast<const xmlChar*>(xpath)));
    if (!expression) {
        throw std::invalid_argument(std::string("not an XPath expression: ") + xpath);
    }
    evaluation->node = context != nullptr ? context : reinterpret_cast<xmlNodePtr>(document.get());
    XPathObjectPtr result(xmlXPathCompiledEval(expression.get(), evaluation.get()));
    if (!result || result->type != XPATH_NODESET || result->nodesetval == nullptr) {
        return {};
    }
    const xmlNodeSet& nodes = *result->nodesetval;
    return {nodes.nodeTab, nodes.nodeTab + nodes.nodeNr};
}

std::optional<std::string> HtmlDocument::firstString(const char* xpath, xmlNodePtr context) const {
    const std::vector<xmlNodePtr> nodes = select(xpath, context);
    if (nodes.empty()) {
        return std::nullopt;
    }
    xmlNodePtr node = nodes.front();
    if (node->type == XML_TEXT_NODE) {
        return std::string(node->content != nullptr ? reinterpret_cast<const char*>(node->content)
                                                    : "");
    }
    std::unique_ptr<xmlChar, XmlCharFree> content(xmlNodeGetContent(node));
    return std::string(content ? reinterpret_cast<const char*>(content.get()) : "");
}

}  // namespace crawler
