#include "crawler/HtmlDocument.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "CostlyPages.h"
#include "crawler/CrawlError.h"

namespace crawler {

namespace {

TEST(HtmlDocumentTest, RejectsAPageWithoutContent) {
    // An ideographic space or a no-break space counts as blank just as ASCII whitespace does, so a
    // check for an empty string or for ASCII blanks alone would fail here.
    for (const char* text : {"", " \r\n\t", "\u3000\u00A0 ", "<!-- nothing but a comment -->"}) {
        EXPECT_THROW(HtmlDocument::parse(text), CrawlError) << '"' << text << '"';
    }
}

TEST(HtmlDocumentTest, IgnoresTheCharacterSetThePageDeclares) {
    // The text is decoded before parsing; a declaration of GBK must not make the parser decode the
    // UTF-8 again, nor one of UTF-8 change anything.
    const char* heads[] = {
        "",
        R"(<meta http-equiv="Content-Type" content="text/html; charset=gbk" />)",
        R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />)",
        R"(<meta charset="gbk">)",
        R"(<meta charset="utf-8">)",
    };
    // The paragraph needs non-ASCII text: ASCII bytes mean the same in GBK and UTF-8, so a second
    // decoding would go unnoticed with them.
    for (const char* head : heads) {
        const std::string page =
            std::string("<html><head>") + head + "</head><body><p>姬秋丽 5～35℃</p></body></html>";
        EXPECT_EQ(HtmlDocument::parse(page).firstString("//p/text()"), "姬秋丽 5～35℃") << head;
    }
}

TEST(HtmlDocumentTest, AddsNoTbodyAndKeepsWhitespaceOnlyText) {
    const HtmlDocument page = HtmlDocument::parse(
        "<div id='box'>\n<a>x</a></div>"
        "<table class='t'><tr><td> </td><td><img src='4.gif'>\t</td></tr></table>"
        "<span>\u00A0</span><div id='after-img'><img src='a.gif'> </div>");

    // The path steps straight from table to tr, so it stops matching if the parser puts a tbody
    // between them, as browsers do.
    EXPECT_EQ(page.select("//table/tr").size(), 1u);
    EXPECT_TRUE(page.select("//tbody").empty());

    struct Case {
        const char* xpath;
        const char* text;
    };
    const Case cases[] = {
        {"//div[@id='box']/text()", "\n"},
        {"//td[1]/text()", " "},
        {"//td[2]/text()", "\t"},
        {"//span/text()", "\u00A0"},
        {"//div[@id='after-img']/text()", " "},
    };
    // Each expected text is a complete text node made of whitespace. A parse option that drops
    // blank nodes would turn these results into nullopt.
    for (const Case& c : cases) {
        EXPECT_EQ(page.firstString(c.xpath), c.text) << c.xpath;
    }
}

TEST(HtmlDocumentTest, RecoversFromBrokenMarkup) {
    const HtmlDocument page = HtmlDocument::parse(
        "<div class='a'><p>one<p>two</b></div></span><td>cell<div class='b'>&nbsp;&amp;<i>x");
    // The second p closes the first, and the stray end tags are passed over. The text of the last
    // div ends at the i element, so the x is not part of it.
    EXPECT_EQ(page.select("//p").size(), 2u);
    EXPECT_EQ(page.firstString("//div[@class='b']/text()"), "\u00A0&");
}

TEST(HtmlDocumentTest, SelectsInDocumentOrderFromTheGivenNode) {
    const HtmlDocument page = HtmlDocument::parse(
        "<ul id='u1'><li><a href='/1' title='first'>1</a><a href='/1b'>1b</a></li>"
        "<li><a href='/2'>2</a></li></ul><ul id='u2'><li><a href='/3'>3</a></li></ul>");

    const std::vector<xmlNodePtr> lists = page.select("//ul");
    ASSERT_EQ(lists.size(), 2u);
    const std::vector<xmlNodePtr> links = page.select("li/a", lists[0]);
    // Both items of the first list contribute, in the order /1, /1b, /2, which makes links[2] the
    // link to /2.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(page.firstString("@href", links[2]), "/2");

    EXPECT_EQ(page.firstString("li/a/@href", lists[1]), "/3");
    EXPECT_EQ(page.firstString("//a/@href", lists[1]), "/1") << "an absolute path ignores the node";
    EXPECT_EQ(page.firstString("li/a/@title", lists[0]), "first");
    // The first li holds two links, so its string value joins "1" and "1b"; the second li adds
    // nothing.
    EXPECT_EQ(page.firstString("li", lists[0]), "11b") << "an element's string value";
    EXPECT_EQ(page.firstString("li/a/@title", lists[1]), std::nullopt);
    // A valid expression that yields a number has no nodes to return, so the result is empty; only
    // an expression that cannot be compiled throws.
    EXPECT_TRUE(page.select("count(//a)").empty());
    EXPECT_THROW(page.select("//a["), std::invalid_argument);
}

TEST(HtmlDocumentTest, GivesAnAttributeWithoutValueAsEmpty) {
    const HtmlDocument page = HtmlDocument::parse("<a title href='/x'>x</a>");
    // The empty string differs from the nullopt of a missing attribute, so callers can tell the
    // two apart.
    EXPECT_EQ(page.firstString("//a/@title"), "");
}

// `count` attributes, written in one of the ways that the count before parsing must follow as
// libxml2 does.
struct AttributeForm {
    const char* what;
    std::function<std::string(std::size_t count)> tag;
};

std::string repeated(std::size_t count, const std::function<std::string(std::size_t)>& one) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += one(i);
    }
    return text;
}

std::string name(std::size_t i) {
    return "a" + std::to_string(i);
}

TEST(HtmlDocumentTest, ParsesTagsOfUpTo256AttributesAsBeforeAndRefusesMore) {
    const AttributeForm forms[] = {
        {"bare names", [](std::size_t n) { return divOfAttributes(n); }},
        {"quoted values holding markup, without blanks between",
         [](std::size_t n) {
             return "<div " +
                    repeated(n,
                             [](std::size_t i) {
                                 return name(i) + (i % 2 ? "='<!-- <script>'" : "=\"x>y\"");
                             }) +
                    ">";
         }},
        {"names past 100 characters, which the parser splits",
         [](std::size_t n) {
             // Each name is two attributes: its first 100 characters and the rest. An odd count
             // ends on a short one.
             std::string tag = "<div" + repeated(n / 2, [](std::size_t i) {
                                   const std::string digits = std::to_string(1'000'000'000 + i);
                                   return " b" + digits + std::string(89, 'q') + "c" + digits;
                               });
             return tag + (n % 2 ? " odd>" : ">");
         }},
        {"after a comment, a script and a style that hold a tag with an open quote",
         [](std::size_t n) {
             return "<!-- <a title=\" --><script>if (a<b) x = '<a title=\"';</script>"
                    "<style>p { content: \"<a title=\\\"\" }</style>" +
                    divOfAttributes(n);
         }},
        {"after an end tag, a document type and a processing instruction that hold one",
         [](std::size_t n) {
             return "<p>x</p><!DOCTYPE html SYSTEM \"<a title='\"><?php echo '<a title=\"' ?>"
                    "</p <a title=\">" +
                    divOfAttributes(n);
         }},
    };
    for (const AttributeForm& form : forms) {
        const std::string at_bound = "<html><body>" + form.tag(256) + "</body></html>";
        ASSERT_NO_THROW(HtmlDocument::parse(at_bound)) << form.what;
        EXPECT_EQ(HtmlDocument::parse(at_bound).select("//div/@*").size(), 256u) << form.what;
        // Refused by the count before parsing, not left to the parser's own check of each tag.
        try {
            HtmlDocument::parse("<html><body>" + form.tag(257) + "</body></html>");
            ADD_FAILURE() << form.what;
        } catch (const CrawlError& error) {
            EXPECT_NE(std::string(error.what()).find("attributes"), std::string::npos)
                << form.what << ": " << error.what();
        }
    }
}

TEST(HtmlDocumentTest, RefusesMarkupWhoseReadingDependsOnWhatIsOpen) {
    // Whether libxml2 reads on as script after these depends on the elements open around it, which
    // no count before parsing follows; no page of the site holds them.
    for (const char* page : {"<div><script></div><p a b>x</p></script></div>",
                             "<script>x</scripts><p>x</p>", "<?中 x><p>x</p>"}) {
        EXPECT_THROW(HtmlDocument::parse(page), CrawlError) << page;
    }
    // What pages hold parses: empty scripts, comparisons in scripts, a document type with its
    // identifiers.
    const HtmlDocument page = HtmlDocument::parse(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
        "<html><head><script src='x.js'></script><SCRIPT>if (a<b && c>d) f('</p>');</SCRIPT>"
        "<style></style></head><body><p id='p'>x</p></body></html>");
    EXPECT_EQ(page.firstString("//p/@id"), "p");
}

TEST(HtmlDocumentTest, StopsAParseThatSpendsItsBudget) {
    const std::string page = repeated(2000, [](std::size_t) { return std::string("<p>x</p>"); });
    EXPECT_NO_THROW(HtmlDocument::parse(page));
    EXPECT_THROW(HtmlDocument::parse(page, std::chrono::nanoseconds(0)), CrawlError);
}

}  // namespace

}  // namespace crawler
