/*
 * Checks the two readers for a list page: readPageCount, which gives the number of pages, and
 * readListItems, which gives name, picture URL and detail URL for each plant. Most cases build a
 * few tags around the detail under test, while one runs a stored page through decoding, parsing
 * and both readers. Markup that does not fit raises CrawlError instead of giving a partial result,
 * but a page without items is valid and gives an empty list.
 */
#include "crawler/ListPage.h"

#include <gtest/gtest.h>

#include <string>

#include "Files.h"
#include "crawler/CrawlError.h"
#include "crawler/GbkDecoder.h"

namespace crawler {

namespace {

// Puts the content, unescaped, into the strong element of a span with class pageinfo, so a case
// can also pass child elements and comments.
HtmlDocument pageWithCount(const std::string& strong_content) {
    return HtmlDocument::parse("<div class='pages'><span class='pageinfo'>共 <strong>" +
                               strong_content + "</strong>页</span></div>");
}

TEST(ListPageTest, ReadsTheFixturePage) {
    // The stored page is in GBK and parse takes UTF-8, so the decoding has to come first.
    const HtmlDocument page =
        HtmlDocument::parse(decodeGbk(readFixture("pages/list_two_items.html")));

    EXPECT_EQ(readPageCount(page), 2);
    const std::vector<ListItem> items = readListItems(page);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "姬秋丽");
    // The placeholder comes back unchanged because the reader returns attribute values as written
    // and resolves no URLs.
    EXPECT_EQ(items[0].picture_url, "{{ROOT}}/uploads/allimg/170301/1-1F301150A1.jpg");
    EXPECT_EQ(items[0].detail_url, "{{ROOT}}/duorou/1020.html");
    EXPECT_EQ(items[1].name, "胧月");
    EXPECT_EQ(items[1].detail_url, "{{ROOT}}/duorou/1021.html");
}

TEST(ListPageTest, ReadsACountWithSignAndSurroundingWhitespace) {
    struct Case {
        const char* content;
        long long count;
    };
    // Zero and negative numbers pass: the reader judges only whether the text is an integer that
    // fits, and leaves the sensible range to its caller. The last case is the largest signed
    // 64-bit value.
    const Case cases[] = {
        {"0", 0},
        {" +7 ", 7},
        {"\n\t12\r\n", 12},
        {"-3", -3},
        {"007", 7},
        {"4<b>5</b>", 4},  // only the text before the first child
        {"9223372036854775807", 9223372036854775807LL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readPageCount(pageWithCount(c.content)), c.count) << '"' << c.content << '"';
    }
}

TEST(ListPageTest, FailsOnACountThatIsNoInteger) {
    // A sign must touch its digits, and exactly one is allowed. With a child element or a comment
    // in front, the text before the first child is empty, so the 3 is not seen. The last number is
    // one above the signed 64-bit maximum and must fail, not wrap around.
    const char* contents[] = {
        "",         " ",           "12a",
        "1.5",      "+",           "--1",
        "- 1",      "1 2",         "1_000",
        "\uFF19",  // a full-width digit
        "0x10",
        "\u00A05",  // a no-break space is no ASCII whitespace
        "<b>3</b>", "<!-- c -->3", "9223372036854775808",
    };
    for (const char* content : contents) {
        EXPECT_THROW(readPageCount(pageWithCount(content)), CrawlError) << '"' << content << '"';
    }
    EXPECT_THROW(readPageCount(HtmlDocument::parse("<span class='pageinfo'>3</span>")), CrawlError);
    // The class is compared as a whole, so a second class name beside pageinfo already prevents
    // the match.
    EXPECT_THROW(readPageCount(HtmlDocument::parse("<span class='pageinfo x'><strong>3</strong>")),
                 CrawlError);
}

TEST(ListPageTest, TakesTheFirstCountOnThePage) {
    const HtmlDocument page = HtmlDocument::parse(
        "<span class='pageinfo'><em>共</em><strong> 5 </strong><strong>9</strong></span>"
        "<span class='pageinfo'><strong>8</strong></span>");
    // The em before it does not matter; 5 wins over the 9 in the same span and the 8 in the next
    // one.
    EXPECT_EQ(readPageCount(page), 5);
}

std::string span(const std::string& inner) {
    return "<span class='tImgUlImg'>" + inner + "</span>";
}

TEST(ListPageTest, ReadsEveryItemInDocumentOrder) {
    // Three spans give two items. The one with the extra class "big" is passed over, and the last,
    // with two links and three pictures, counts once, through its first link and the first picture
    // in it.
    const HtmlDocument page = HtmlDocument::parse(
        "<ul><li>" +
        span("<a href='/d/1.html' title='黑王子/Black\\Prince'><img src='/p/1.jpg'></a>") +
        "</li><li><span class='tImgUlImg big'><a href='/skip' title='skip'><img "
        "src='/s'></a></span>" +
        span("<a href='/d/2.html' title='a//b'><img src='/p/2a.jpg'><img src='/p/2b.jpg'></a>"
             "<a href='/d/2b.html' title='second'><img src='/p/2c.jpg'></a>") +
        "</li></ul>");

    const std::vector<ListItem> items = readListItems(page);
    ASSERT_EQ(items.size(), 2u);
    // Slashes and backslashes each become a hyphen, since the name later serves as a directory
    // name. Runs are not collapsed: "a//b" gives "a--b".
    EXPECT_EQ(items[0].name, "黑王子-Black-Prince");
    EXPECT_EQ(items[0].picture_url, "/p/1.jpg");
    EXPECT_EQ(items[0].detail_url, "/d/1.html");
    EXPECT_EQ(items[1].name, "a--b");
    EXPECT_EQ(items[1].picture_url, "/p/2a.jpg");
    EXPECT_EQ(items[1].detail_url, "/d/2.html");

    EXPECT_TRUE(readListItems(HtmlDocument::parse("<p>no plants here</p>")).empty());
}

TEST(ListPageTest, FailsWhenAnyItemLacksTitlePictureOrLink) {
    const std::string good = span("<a href='/d/1.html' title='one'><img src='/p/1.jpg'></a>");
    const char* broken[] = {
        "<a href='/d/3.html' title='three'></a>",                      // no img
        "<a href='/d/3.html' title='three'></a><img src='/p/3.jpg'>",  // img outside the link
        "<a href='/d/3.html'><img src='/p/3.jpg'></a>",                // no title
        "<a title='three'><img src='/p/3.jpg'></a>",                   // no href
        "<b title='three' href='/d/3.html'><img src='/p/3.jpg'></b>",  // no link at all
    };
    // Two good items come before the broken one, so the exception shows that a single bad item
    // discards the whole page, including what was already read.
    for (const char* third : broken) {
        EXPECT_THROW(readListItems(HtmlDocument::parse(good + good + span(third))), CrawlError)
            << third;
    }
}

}  // namespace

}  // namespace crawler
