/*
 * Checks the eleven lines that parseDetailPage() makes from a plant's detail page. Fixture pages
 * are read as raw bytes, decoded from GBK and parsed, while small pages built in the code go
 * straight to the parser as UTF-8. The expected order is fixed: six lines from the table rows,
 * then five from the text blocks, so tests can pick a line by index. Some tests compare whole
 * results, others break one detail of a good page and expect a CrawlError.
 */
#include "crawler/DetailPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Files.h"
#include "crawler/CrawlError.h"
#include "crawler/GbkDecoder.h"

namespace crawler {

namespace {

using Lines = std::vector<std::string>;

// Takes a fixture through decoding, parsing and reading in one go. The decoding has to come first,
// since the parser is given UTF-8 in these tests.
Lines readFixturePage(const std::string& name) {
    return parseDetailPage(HtmlDocument::parse(decodeGbk(readFixture("pages/" + name))));
}

std::string repeated(const char* symbol, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += symbol;
    }
    return out;
}

// Written as escapes so that the exact code points are visible. An editor could add a variation
// selector to a pasted symbol without anyone noticing.
const char* const star = "\u2B50";
const char* const sun = "\u2600";
const char* const drop = "\U0001F4A7";

const Lines full_page_lines = {
    "繁殖: 叶插、砍头",
    "易活度: ⭐⭐⭐⭐",
    "季节: 春秋型",
    "温度: 5～35℃",
    "日照: ☀☀☀",
    "浇水量: 💧💧",
    "日照说明: 喜欢阳光充足的环境，夏季高温时需适当遮阴。",
    "浇水说明: 干透浇透，夏季和冬季控制浇水。",
    "大类/属: 景天科 风车草属",
    "中文种名: 姬秋丽",
    "英文学名: Graptopetalum mendozae",
};

TEST(DetailPageTest, ReadsEveryLineOfAFullPage) {
    const Lines lines = readFixturePage("detail_full.html");
    EXPECT_EQ(lines, full_page_lines);
    // The symbols are single code points, with no variation selector after the sun.
    EXPECT_EQ(lines[1], std::string("易活度: ") + repeated(star, 4));
    EXPECT_EQ(lines[4], std::string("日照: ") + repeated(sun, 3));
    EXPECT_EQ(lines[5], std::string("浇水量: ") + repeated(drop, 2));
}

// The decoded text is UTF-8 whatever the page's meta element says, so the parser must not act on
// that element. The same bytes are read with the declaration replaced three ways and once removed,
// and the result may not change.
TEST(DetailPageTest, ReadsThePageTheSameWhateverCharacterSetItDeclares) {
    const std::string bytes = readFixture("pages/detail_full.html");
    const std::string declared =
        R"(<meta http-equiv="Content-Type" content="text/html; charset=gbk" />)";
    const std::size_t at = bytes.find(declared);
    // Stops here if the fixture no longer holds the declaration; replace() with npos as its
    // position would throw instead of explaining itself.
    ASSERT_NE(at, std::string::npos);
    for (const char* meta :
         {R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />)",
          R"(<meta charset="utf-8" />)", R"(<meta charset="gbk" />)", ""}) {
        std::string page = bytes;
        page.replace(at, declared.size(), meta);
        EXPECT_EQ(parseDetailPage(HtmlDocument::parse(decodeGbk(page))), full_page_lines) << meta;
    }
}

// Each fixture differs from a common small page in one area. The two helpers fill in the lines
// that stay the same, so a case spells out just the half its fixture is about.
TEST(DetailPageTest, FollowsTheRulesEachFixturePageShows) {
    const Lines small_page_blocks = {"日照说明: 全日照", "浇水说明: 少浇水", "大类/属: 番杏科",
                                     "中文种名: 生石花", "英文学名: Lithops"};
    // Takes the six row lines by value and appends the usual five block lines, which makes the
    // full eleven.
    const auto with_blocks = [&](Lines rows) {
        rows.insert(rows.end(), small_page_blocks.begin(), small_page_blocks.end());
        return rows;
    };
    const Lines small_page_rows = {"繁殖: 叶插",    "易活度: ⭐⭐⭐", "季节: 夏型",
                                   "温度: 10～30℃", "日照: ☀☀☀☀",  "浇水量: 💧"};
    // The counterpart for block cases: the usual six row lines come first, then the five given
    // here.
    const auto with_rows = [&](const Lines& blocks) {
        Lines lines = small_page_rows;
        lines.insert(lines.end(), blocks.begin(), blocks.end());
        return lines;
    };

    const std::pair<const char*, Lines> cases[] = {
        // The only row is the header, which is dropped: the row lines keep bare labels.
        {"detail_one_row_table.html",
         with_blocks({"繁殖: ", "易活度: ", "季节: ", "温度: ", "日照: ", "浇水量: "})},
        // A cell with no text gives "未知" (the temperature its bare label); a cell that starts
        // with an element gives the text after it.
        {"detail_cells_first_text.html", with_blocks({"繁殖: 未知", "易活度: ⭐⭐⭐", "季节: 夏型",
                                                      "温度: ", "日照: ☀☀☀☀", "浇水量: 💧"})},
        // A block of child elements only gives "未知"; a line break before the first child is
        // the text; entities arrive decoded.
        {"detail_blocks_first_text.html",
         with_rows({"日照说明: 全日照", "浇水说明: 少浇水", "大类/属: 未知", "中文种名: \n",
                    "英文学名: Lithops\u00A0pseudotruncatella"})},
        // Blocks before and after the main box count; "pt5 clearfix" is no block.
        {"detail_blocks_outside_main_box.html",
         with_rows({"日照说明: 侧栏的日照", "浇水说明: 少浇水", "大类/属: 番杏科",
                    "中文种名: 页脚区块", "英文学名: 多余区块"})},
        // Bytes that are no GBK text reach the line as U+FFFD.
        {"detail_invalid_gbk.html",
         with_blocks({"繁殖: 叶插\uFFFD \uFFFD", "易活度: ⭐⭐⭐", "季节: 夏型", "温度: 10～30℃",
                      "日照: ☀☀☀☀", "浇水量: 💧"})},
    };
    for (const auto& [fixture, expected] : cases) {
        EXPECT_EQ(readFixturePage(fixture), expected) << fixture;
    }
}

// Starts from the full page, which parses, and applies a case's edits, so that the failure comes
// from the edit. The message is checked as well, because a page broken in one place could
// otherwise fail for an unrelated reason and still pass the test.
TEST(DetailPageTest, FailsWhenThePageLacksWhatARequiredLineNeeds) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* message_part;
    };
    const std::string ease_img =
        R"(<img src="/templets/images/rating/x4.gif" width="80" height="16" />)";
    const std::string sun_img =
        R"(<img src="/templets/images/rating/3.gif" width="80" height="16" />)";
    const std::string water_img =
        R"(<img src="/templets/images/rating/s2.gif" width="80" height="16" />)";
    const Case cases[] = {
        {"main box with a second class",
         {{R"(class="mainBox")", R"(class="mainBox wide")"}},
         "main box"},
        {"main box not a child of cbRight",
         {{R"(<div class="cbRight">)", R"(<div class="cbRight"><div class="wrap">)"}},
         "main box"},
        {"no ease picture", {{ease_img, "x4"}}, "rating picture"},
        {"no sunlight picture", {{sun_img, ""}}, "rating picture"},
        {"no watering picture", {{water_img, "<a href=\"s2.gif\">s2</a>"}}, "rating picture"},
        {"ease picture name without a number", {{"x4.gif", "xx.gif"}}, "integer"},
        {"sunlight picture named by a word", {{"rating/3.gif", "rating/sun.gif"}}, "integer"},
        {"watering count beyond the bound", {{"s2.gif", "s51.gif"}}, "beyond"},
        {"sunlight notes without text of their own",
         {{"<span>喜欢阳光充足的环境，夏季高温时需适当遮阴。</span>",
           "<span><b>喜欢阳光</b></span>"}},
         "sunlight notes"},
        {"watering notes without a span",
         {{"<span>干透浇透，夏季和冬季控制浇水。</span>", "干透浇透"}},
         "watering notes"},
        {"no div inside the main box's second div",
         {{R"(<div class="intro">)", R"(<section class="intro">)"},
          {"</div><!-- /intro -->", "</section><!-- /intro -->"}},
         "description section"},
    };
    // Decoded before editing, because the search texts below are UTF-8 and would not match the GBK
    // bytes of the fixture.
    const std::string full = decodeGbk(readFixture("pages/detail_full.html"));
    for (const Case& c : cases) {
        std::string page = full;
        for (const auto& [from, to] : c.edits) {
            const std::size_t at = page.find(from);
            // Each edit must match exactly once. No match would leave the page intact, and a
            // second match would leave it open which place the case is about.
            ASSERT_NE(at, std::string::npos) << c.what << ": no \"" << from << "\"";
            ASSERT_EQ(page.find(from, at + 1), std::string::npos)
                << c.what << ": two \"" << from << "\"";
            page.replace(at, from.size(), to);
        }
        try {
            // Reaching the line after this call means nothing was thrown. An exception of another
            // type is not caught and fails the test.
            parseDetailPage(HtmlDocument::parse(page));
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const CrawlError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

// A small page in the site's layout whose three rows are given.
std::string pageWithRows(const std::string& rows) {
    // Adds the header row, which the reader drops, and two blocks with a span each, because the
    // sunlight and watering notes are required. There are no further blocks, so the last three
    // lines of the result are bare labels.
    return "<div class='cbRight'><div class='mainBox'><div>title</div><div>"
           "<table class='tTable'><tr><td colspan='4'>head</td></tr>" +
           rows +
           "</table><div><div class='pt5'><span>sun</span></div>"
           "<div class='pt5'><span>water</span></div></div></div></div></div>";
}

// The values sit in the second and fourth cells; "a" and "b" stand where a page has its labels.
std::string row(const std::string& second_cell, const std::string& fourth_cell) {
    return "<tr><td>a</td><td>" + second_cell + "</td><td>b</td><td>" + fourth_cell + "</td></tr>";
}

std::string img(const std::string& src) {
    return "<img src=\"" + src + "\">";
}

// The count comes from the file name: the part after the last slash, up to its first dot. Ease and
// watering names lose their first character, sunlight names don't. So "/images/x3.5.gif" gives
// "x3", then 3, while "3.gif" in the ease cell leaves nothing to read and fails. Zero and negative
// numbers give no symbols, 50 is still accepted, and 51 fails.
TEST(DetailPageTest, CountsTheSymbolsFromTheRatingPictureName) {
    enum Cell { ease, sunlight, watering };
    struct Case {
        // Which of the three pictures gets `src`; the other two keep a valid name that counts 1.
        Cell cell;
        std::string src;
        std::optional<int> count;  // none: the page fails
    };
    const Case cases[] = {
        {ease, "/images/x3.gif", 3},
        {ease, "x3.gif", 3},
        {ease, "/img/v1.2/x2.png", 2},
        {ease, "/images/x5", 5},
        {ease, "/images/x3.5.gif", 3},
        {ease, "/images/多2.gif", 2},  // the first character, not the first byte, is dropped
        {ease, "/images/x0.gif", 0},
        {ease, "/images/x-2.gif", 0},
        {ease, "/images/x+2.gif", 2},
        {ease, "/images/x 2 .gif", 2},
        {ease, "/images/x50.gif", 50},
        {ease, "/images/x51.gif", std::nullopt},
        {ease, "/images/x99999999999999999999.gif", std::nullopt},
        {ease, "/images/3.gif", std::nullopt},
        {ease, "/images/xa.gif", std::nullopt},
        {ease, "/images/.gif", std::nullopt},
        {ease, "", std::nullopt},
        {sunlight, "/images/4.gif", 4},
        {sunlight, "/images/0.gif", 0},
        {sunlight, "/images/s4.gif", std::nullopt},
        {watering, "/images/s2.gif", 2},
        {watering, "/images/2.gif", std::nullopt},
    };
    for (const Case& c : cases) {
        // Ease is the fourth cell of the first row; sunlight and watering are the second and
        // fourth cells of the third. With the other pictures valid, a failure can only come from
        // the one under test.
        const std::string page =
            pageWithRows(row("cuttings", img(c.cell == ease ? c.src : "/images/x1.gif")) +
                         row("summer", "5~35") +
                         row(img(c.cell == sunlight ? c.src : "/images/1.gif"),
                             img(c.cell == watering ? c.src : "/images/s1.gif")));
        const HtmlDocument document = HtmlDocument::parse(page);
        if (!c.count) {
            EXPECT_THROW(parseDetailPage(document), CrawlError) << c.src;
            continue;
        }
        const Lines lines = parseDetailPage(document);
        // The two pictures not under test must still give one symbol each, which shows that a
        // count doesn't spill into another line.
        const std::string expected[] = {
            std::string("易活度: ") + repeated(star, c.cell == ease ? *c.count : 1),
            std::string("日照: ") + repeated(sun, c.cell == sunlight ? *c.count : 1),
            std::string("浇水量: ") + repeated(drop, c.cell == watering ? *c.count : 1),
        };
        EXPECT_EQ(lines[1], expected[0]) << c.src;
        EXPECT_EQ(lines[4], expected[1]) << c.src;
        EXPECT_EQ(lines[5], expected[2]) << c.src;
    }
}

// Two steps with different reach: Unicode blanks are trimmed from the ends, then plain spaces are
// removed from the inside. " 5 ～ 35 ℃ " becomes "5～35℃", but a no-break or thin space between the
// numbers stays. In the last case the text of the child element is passed over and " 12 ℃" is
// read.
TEST(DetailPageTest, TrimsTheTemperatureAndDropsItsBlanks) {
    const std::pair<const char*, const char*> cases[] = {
        {" 5 ～ 35 ℃ ", "5～35℃"},
        {"\n\t 10 - 30\r\n", "10-30"},
        {"\u3000\u00A05~35℃\u3000", "5~35℃"},
        {"&nbsp;5 ~&nbsp;35 ", "5~\u00A035"},  // only U+0020 goes from the inside
        {"\u2003 5\u2009~\u2009 35 \u205F", "5\u2009~\u200935"},
        {"   ", ""},
        {"<b>约</b> 12 ℃", "12℃"},
    };
    for (const auto& [cell, text] : cases) {
        const std::string page = pageWithRows(row("cuttings", img("x1.gif")) + row("summer", cell) +
                                              row(img("1.gif"), img("s1.gif")));
        EXPECT_EQ(parseDetailPage(HtmlDocument::parse(page))[3], std::string("温度: ") + text)
            << '"' << cell << '"';
    }
}

TEST(DetailPageTest, UsesOnlyTheThreeRowsAfterTheHeader) {
    const std::string three_rows =
        row("cuttings", img("x1.gif")) + row("summer", "5~35") + row(img("2.gif"), img("s3.gif"));

    // Rows of every tTable of the main box's second div, in document order; only the very first
    // is the header. Later rows are passed over even when they hold no pictures.
    const Lines split = parseDetailPage(HtmlDocument::parse(pageWithRows(
        row("cuttings", img("x1.gif")) + "</table><table class='tTable'>" + row("summer", "5~35") +
        row(img("2.gif"), img("s3.gif")) + row("", "") + row("later", "later"))));
    // The same three rows in a single table must read exactly like the split ones above.
    const Lines lines = parseDetailPage(HtmlDocument::parse(pageWithRows(three_rows)));
    EXPECT_EQ(split, lines);
    EXPECT_EQ(lines[0], "繁殖: cuttings");
    EXPECT_EQ(lines[5], "浇水量: " + repeated(drop, 3));

    // Two rows: the sunlight row is missing, so its lines keep bare labels.
    const Lines two_rows = parseDetailPage(
        HtmlDocument::parse(pageWithRows(row("cuttings", img("x1.gif")) + row("summer", "5~35"))));
    // A missing third row is tolerated, unlike a third row without its pictures, which fails the
    // page.
    EXPECT_EQ(two_rows[2], "季节: summer");
    EXPECT_EQ(two_rows[4], "日照: ");
    EXPECT_EQ(two_rows[5], "浇水量: ");
}

// The first two blocks give the two notes and the fourth gives the family line; the third, "care",
// appears in no line. The fifth and sixth are missing, so their lines stay bare. Without a table
// the row lines are bare too, and no rating picture is demanded.
TEST(DetailPageTest, LeavesBlockLinesBareWhenThePageHasFewBlocks) {
    const std::string page =
        "<div class='cbRight'><div class='mainBox'><div></div><div><div>"
        "<div class='pt5'><span>sun</span></div><div class='pt5'><span>water</span></div>"
        "<div class='pt5'>care</div><div class='pt5'>family</div></div></div></div></div>";
    const Lines lines = parseDetailPage(HtmlDocument::parse(page));
    EXPECT_EQ(
        lines,
        (Lines{"繁殖: ", "易活度: ", "季节: ", "温度: ", "日照: ", "浇水量: ", "日照说明: sun",
               "浇水说明: water", "大类/属: family", "中文种名: ", "英文学名: "}));
}

}  // namespace

}  // namespace crawler
