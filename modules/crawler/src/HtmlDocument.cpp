#include "crawler/HtmlDocument.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "MarkupCount.h"
#include "PageText.h"
#include "crawler/CrawlError.h"
#include "workbudget/WorkBudget.h"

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

// libxml2 checks each attribute of a tag against those before it and appends it to the end of the
// element's list, so one tag costs the square of its attributes; a page's cost grows with this
// bound times its size (BM_ParseCostliestPageWithinBounds). The site's tags hold a handful.
constexpr std::size_t most_attributes_per_tag = 256;

// The parser checks the budget every so many of its events: reading the thread's clock costs a
// system call, and no event between two checks can cost much once the bounds above hold.
constexpr unsigned events_between_checks = 256;

// Passes each of the parser's events on to libxml2's own tree builder, and stops the parser once
// it has spent its budget. Every event makes a node, so every costly page has many of them.
class BudgetWatch {
public:
    BudgetWatch(htmlParserCtxt& parser, std::chrono::nanoseconds allowed)
        : budget(allowed), tree_builder(*parser.sax) {
        parser._private = this;
        htmlSAXHandler& handlers = *parser.sax;
        handlers.startElement = [](void* context, const xmlChar* name, const xmlChar** attributes) {
            BudgetWatch& watch = of(context);
            if (tooManyAttributes(attributes)) {
                watch.missed_by_count = true;
                watch.stop(context);
                return;
            }
            watch.tree_builder.startElement(context, name, attributes);
            watch.count(context);
        };
        handlers.endElement = [](void* context, const xmlChar* name) {
            BudgetWatch& watch = of(context);
            watch.tree_builder.endElement(context, name);
            watch.count(context);
        };
        handlers.characters = [](void* context, const xmlChar* text, int length) {
            BudgetWatch& watch = of(context);
            watch.tree_builder.characters(context, text, length);
            watch.count(context);
        };
        handlers.cdataBlock = [](void* context, const xmlChar* text, int length) {
            BudgetWatch& watch = of(context);
            watch.tree_builder.cdataBlock(context, text, length);
            watch.count(context);
        };
        handlers.comment = [](void* context, const xmlChar* text) {
            BudgetWatch& watch = of(context);
            watch.tree_builder.comment(context, text);
            watch.count(context);
        };
        handlers.processingInstruction = [](void* context, const xmlChar* target,
                                            const xmlChar* data) {
            BudgetWatch& watch = of(context);
            watch.tree_builder.processingInstruction(context, target, data);
            watch.count(context);
        };
    }

    bool stopped() const { return stopped_parser; }
    // A tag of more attributes than the bound reached the parser: the count before parsing
    // missed it. Its own message, so that the fuzzers tell it from a spent budget.
    bool missedByCount() const { return missed_by_count; }

private:
    static BudgetWatch& of(void* context) {
        return *static_cast<BudgetWatch*>(static_cast<htmlParserCtxt*>(context)->_private);
    }

    // The count before parsing bounds the attributes of every tag; should it ever miss one, the
    // tree builder, whose work grows with their square, is still spared it.
    static bool tooManyAttributes(const xmlChar** attributes) {
        std::size_t names = 0;
        while (attributes != nullptr && attributes[2 * names] != nullptr) {
            if (++names > most_attributes_per_tag) {
                return true;
            }
        }
        return false;
    }

    void count(void* context) {
        if (++events % events_between_checks == 0 && budget.spent()) {
            stop(context);
        }
    }

    void stop(void* context) {
        stopped_parser = true;
        xmlStopParser(static_cast<htmlParserCtxt*>(context));
    }

    workbudget::WorkBudget budget;
    // libxml2's own handlers, which build the tree.
    htmlSAXHandler tree_builder;
    unsigned events = 0;
    bool stopped_parser = false;
    bool missed_by_count = false;
};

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

HtmlDocument HtmlDocument::parse(std::string_view utf8_text, std::chrono::nanoseconds most_work) {
    if (isBlank(utf8_text)) {
        throw CrawlError("the page is empty");
    }
    if (utf8_text.size() > static_cast<std::size_t>(INT_MAX)) {
        throw CrawlError("the page is too large to parse");
    }
    const MarkupCount markup = countMarkup(utf8_text);
    if (markup.items > most_markup_items) {
        throw CrawlError("the page holds more tags and attributes than any page of the site");
    }
    if (markup.unclear) {
        throw CrawlError("the page holds markup that no page of the site holds");
    }
    if (markup.most_attributes > most_attributes_per_tag) {
        throw CrawlError("a tag of the page holds more attributes than any tag of the site");
    }
    prepareLibrary();
    const ParserContextPtr parser(htmlNewParserCtxt());
    if (!parser) {
        throw CrawlError("no HTML parser could be made");
    }
    BudgetWatch watch(*parser, most_work);
    HtmlDocument page(htmlCtxtReadMemory(parser.get(), utf8_text.data(),
                                         static_cast<int>(utf8_text.size()), nullptr, "UTF-8",
                                         parse_options));
    if (watch.missedByCount()) {
        throw CrawlError("a tag of the page holds more attributes than its count before parsing");
    }
    if (watch.stopped()) {
        throw CrawlError("the page costs more to parse than any page of the site");
    }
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
