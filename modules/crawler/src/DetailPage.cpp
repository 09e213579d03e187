#include "crawler/DetailPage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PageText.h"
#include "crawler/CrawlError.h"
#include "text/RatingSymbols.h"
#include "text/Utf8.h"

using text::drop;
using text::isUtf8Continuation;
using text::star;
using text::sun;

namespace crawler {

namespace {

enum Line : std::size_t {
    propagation,
    ease,
    season,
    temperature,
    sunlight,
    watering,
    sunlight_notes,
    watering_notes,
    genus,
    species_name,
    scientific_name,
    line_count
};

const std::array<const char*, line_count> labels = {
    "繁殖: ",     "易活度: ",   "季节: ",    "温度: ",     "日照: ",     "浇水量: ",
    "日照说明: ", "浇水说明: ", "大类/属: ", "中文种名: ", "英文学名: ",
};

constexpr const char* unknown = "未知";

// A rating is a row of symbols; a count beyond what the site ever shows is a broken page, and
// must not become a line of millions of symbols.
constexpr long long max_rating = 50;

// The number in a rating picture's file name: "/images/x3.gif" is 3 when `drop_first` (the
// ease and watering pictures put a letter before the digits), "4.gif" is 4 for sunlight.
long long iconCount(const std::string& src, bool drop_first) {
    std::string_view name = src;
    if (std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    name = name.substr(0, name.find('.'));
    if (drop_first && !name.empty()) {
        // One character, which in UTF-8 may be several bytes.
        std::size_t length = 1;
        while (length < name.size() &&
               isUtf8Continuation(static_cast<unsigned char>(name[length]))) {
            ++length;
        }
        name.remove_prefix(length);
    }
    const long long count = readInteger(name, "a rating picture's number");
    if (count > max_rating) {
        throw CrawlError("a rating of " + std::to_string(count) + " is beyond any the site shows");
    }
    return count;
}

class DetailReader {
public:
    explicit DetailReader(const HtmlDocument& page) : detail_page(page) {
        for (std::size_t line = 0; line < line_count; ++line) {
            intro[line] = labels[line];
        }
    }

    // "/descendant::div[...]" selects the same nodes as "//div[...]" because no predicate here is
    // positional, and it spares libxml2 building the set of every node in the page first.
    std::vector<std::string> read() {
        const std::vector<xmlNodePtr> boxes =
            detail_page.select(R"(/descendant::div[@class="cbRight"]/div[@class="mainBox"])");
        if (boxes.empty()) {
            throw CrawlError("the detail page has no main box");
        }
        const xmlNodePtr box = boxes.front();

        // The table's first row is its header; the rows that count are numbered after it.
        const std::vector<xmlNodePtr> rows =
            detail_page.select(R"(div[2]/table[@class="tTable"]/tr)", box);
        for (std::size_t row = 1; row < rows.size() && row <= 3; ++row) {
            readRow(row - 1, rows[row]);
        }

        if (detail_page.select("div[2]/div", box).empty()) {
            throw CrawlError("the detail page's main box lacks its description section");
        }

        // Blocks are counted over the whole page, not only inside the main box.
        const std::vector<xmlNodePtr> blocks =
            detail_page.select(R"(/descendant::div[@class="pt5"])");
        for (std::size_t block = 0; block < blocks.size() && block <= 5; ++block) {
            readBlock(block, blocks[block]);
        }
        return {intro.begin(), intro.end()};
    }

private:
    void readRow(std::size_t row, xmlNodePtr tr) {
        switch (row) {
            case 0:
                appendTextOrUnknown(propagation, firstText("./td[2]/text()", tr));
                appendRating(ease, "./td[4]/img/@src", tr, true, star);
                break;
            case 1:
                appendTextOrUnknown(season, firstText("./td[2]/text()", tr));
                if (std::optional<std::string> temperature = firstText("./td[4]/text()", tr)) {
                    appendTemperature(*temperature);
                }
                break;
            case 2:
                appendRating(sunlight, "./td[2]/img/@src", tr, false, sun);
                appendRating(watering, "./td[4]/img/@src", tr, true, drop);
                break;
            default:
                break;
        }
    }

    void readBlock(std::size_t block, xmlNodePtr div) {
        switch (block) {
            case 0:
                intro[sunlight_notes] += requireText("./span/text()", div, "sunlight notes");
                break;
            case 1:
                intro[watering_notes] += requireText("./span/text()", div, "watering notes");
                break;
            case 3:
                appendTextOrUnknown(genus, firstText("text()", div));
                break;
            case 4:
                appendTextOrUnknown(species_name, firstText("text()", div));
                break;
            case 5:
                appendTextOrUnknown(scientific_name, firstText("text()", div));
                break;
            default:
                break;
        }
    }

    // The first text-node child the expression selects, as found: whitespace-only text counts,
    // and a cell that starts with an element gives the first text after it.
    std::optional<std::string> firstText(const char* xpath, xmlNodePtr context) const {
        return detail_page.firstString(xpath, context);
    }

    std::string requireText(const char* xpath, xmlNodePtr context, const char* what) const {
        std::optional<std::string> text = firstText(xpath, context);
        if (!text) {
            throw CrawlError(std::string("the detail page's ") + what + " have no text");
        }
        return std::move(*text);
    }

    void appendTextOrUnknown(Line line, const std::optional<std::string>& text) {
        intro[line] += text ? *text : unknown;
    }

    // Blanks inside are dropped too: the site writes ranges as "5 ～ 35 ℃".
    void appendTemperature(const std::string& text) {
        for (char c : trimWhitespace(text)) {
            if (c != ' ') {
                intro[temperature] += c;
            }
        }
    }

    void appendRating(Line line, const char* xpath, xmlNodePtr tr, bool drop_first,
                      const char* symbol) {
        std::optional<std::string> src = detail_page.firstString(xpath, tr);
        if (!src) {
            throw CrawlError(std::string("the detail page lacks the rating picture for \"") +
                             labels[line] + "\"");
        }
        for (long long i = iconCount(*src, drop_first); i > 0; --i) {
            intro[line] += symbol;
        }
    }

    const HtmlDocument& detail_page;
    std::array<std::string, line_count> intro;
};

}  // namespace

std::vector<std::string> parseDetailPage(const HtmlDocument& page) {
    return DetailReader(page).read();
}

}  // namespace crawler
