#include "crawler/DetailPage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PageText.h"
#include "crawler/CrawlError.h"
#include "text/Utf8.h"

namespace {

enum Line : std::size_t {
    kPropagation,
    kEase,
    kSeason,
    kTemperature,
    kSunlight,
    kWatering,
    kSunlightNotes,
    kWateringNotes,
    kGenus,
    kSpeciesName,
    kScientificName,
    kLineCount
};

const std::array<const char*, kLineCount> kLabels = {
    "繁殖: ",     "易活度: ",   "季节: ",    "温度: ",     "日照: ",     "浇水量: ",
    "日照说明: ", "浇水说明: ", "大类/属: ", "中文种名: ", "英文学名: ",
};

constexpr const char* kUnknown = "未知";
constexpr const char* kStar = "\u2B50";
constexpr const char* kSun = "\u2600";
constexpr const char* kDrop = "\U0001F4A7";

// A rating is a row of symbols; a count beyond what the site ever shows is a broken page, and
// must not become a line of millions of symbols.
constexpr long long kMaxRating = 50;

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
    if (count > kMaxRating) {
        throw CrawlError("a rating of " + std::to_string(count) + " is beyond any the site shows");
    }
    return count;
}

class DetailReader {
public:
    explicit DetailReader(const HtmlDocument& page) : page_(page) {
        for (std::size_t line = 0; line < kLineCount; ++line) {
            intro_[line] = kLabels[line];
        }
    }

    // "/descendant::div[...]" selects the same nodes as "//div[...]" because no predicate here is
    // positional, and it spares libxml2 building the set of every node in the page first.
    std::vector<std::string> read() {
        const std::vector<xmlNodePtr> boxes =
            page_.select(R"(/descendant::div[@class="cbRight"]/div[@class="mainBox"])");
        if (boxes.empty()) {
            throw CrawlError("the detail page has no main box");
        }
        const xmlNodePtr box = boxes.front();

        // The table's first row is its header; the rows that count are numbered after it.
        const std::vector<xmlNodePtr> rows =
            page_.select(R"(div[2]/table[@class="tTable"]/tr)", box);
        for (std::size_t row = 1; row < rows.size() && row <= 3; ++row) {
            readRow(row - 1, rows[row]);
        }

        if (page_.select("div[2]/div", box).empty()) {
            throw CrawlError("the detail page's main box lacks its description section");
        }

        // Blocks are counted over the whole page, not only inside the main box.
        const std::vector<xmlNodePtr> blocks = page_.select(R"(/descendant::div[@class="pt5"])");
        for (std::size_t block = 0; block < blocks.size() && block <= 5; ++block) {
            readBlock(block, blocks[block]);
        }
        return {intro_.begin(), intro_.end()};
    }

private:
    void readRow(std::size_t row, xmlNodePtr tr) {
        switch (row) {
            case 0:
                appendTextOrUnknown(kPropagation, firstText("./td[2]/text()", tr));
                appendRating(kEase, "./td[4]/img/@src", tr, true, kStar);
                break;
            case 1:
                appendTextOrUnknown(kSeason, firstText("./td[2]/text()", tr));
                if (std::optional<std::string> temperature = firstText("./td[4]/text()", tr)) {
                    appendTemperature(*temperature);
                }
                break;
            case 2:
                appendRating(kSunlight, "./td[2]/img/@src", tr, false, kSun);
                appendRating(kWatering, "./td[4]/img/@src", tr, true, kDrop);
                break;
            default:
                break;
        }
    }

    void readBlock(std::size_t block, xmlNodePtr div) {
        switch (block) {
            case 0:
                intro_[kSunlightNotes] += requireText("./span/text()", div, "sunlight notes");
                break;
            case 1:
                intro_[kWateringNotes] += requireText("./span/text()", div, "watering notes");
                break;
            case 3:
                appendTextOrUnknown(kGenus, firstText("text()", div));
                break;
            case 4:
                appendTextOrUnknown(kSpeciesName, firstText("text()", div));
                break;
            case 5:
                appendTextOrUnknown(kScientificName, firstText("text()", div));
                break;
            default:
                break;
        }
    }

    // The first text-node child the expression selects, as found: whitespace-only text counts,
    // and a cell that starts with an element gives the first text after it.
    std::optional<std::string> firstText(const char* xpath, xmlNodePtr context) const {
        return page_.firstString(xpath, context);
    }

    std::string requireText(const char* xpath, xmlNodePtr context, const char* what) const {
        std::optional<std::string> text = firstText(xpath, context);
        if (!text) {
            throw CrawlError(std::string("the detail page's ") + what + " have no text");
        }
        return std::move(*text);
    }

    void appendTextOrUnknown(Line line, const std::optional<std::string>& text) {
        intro_[line] += text ? *text : kUnknown;
    }

    // Blanks inside are dropped too: the site writes ranges as "5 ～ 35 ℃".
    void appendTemperature(const std::string& text) {
        for (char c : trimWhitespace(text)) {
            if (c != ' ') {
                intro_[kTemperature] += c;
            }
        }
    }

    void appendRating(Line line, const char* xpath, xmlNodePtr tr, bool drop_first,
                      const char* symbol) {
        std::optional<std::string> src = page_.firstString(xpath, tr);
        if (!src) {
            throw CrawlError(std::string("the detail page lacks the rating picture for \"") +
                             kLabels[line] + "\"");
        }
        for (long long i = iconCount(*src, drop_first); i > 0; --i) {
            intro_[line] += symbol;
        }
    }

    const HtmlDocument& page_;
    std::array<std::string, kLineCount> intro_;
};

}  // namespace

std::vector<std::string> parseDetailPage(const HtmlDocument& page) {
    return DetailReader(page).read();
}
