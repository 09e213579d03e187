// Arbitrary bytes as a plant's detail page: GBK decoding, lenient parsing and the detail reader,
// the path a served page takes. CrawlError is the reader's way to refuse a page.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "crawler/CrawlError.h"
#include "crawler/DetailPage.h"
#include "crawler/GbkDecoder.h"
#include "crawler/HtmlDocument.h"
#include "entrystore/EntryRecord.h"
#include "entrystore/RecordCodec.h"

using crawler::CrawlError;
using crawler::decodeGbk;
using crawler::HtmlDocument;
using crawler::parseDetailPage;
using entrystore::decodeRecord;
using entrystore::encodeRecord;
using entrystore::EntryRecord;
using entrystore::RecordValue;

namespace {

constexpr std::array<std::string_view, 11> labels = {
    "繁殖: ",     "易活度: ",   "季节: ",    "温度: ",     "日照: ",     "浇水量: ",
    "日照说明: ", "浇水说明: ", "大类/属: ", "中文种名: ", "英文学名: ",
};

// Line, symbol: the ratings, which the reader caps so a page cannot make a line of millions.
struct Rating {
    std::size_t line;
    std::string_view symbol;
};
constexpr std::array<Rating, 3> ratings = {{
    {1, "\u2B50"},
    {4, "\u2600"},
    {5, "\U0001F4A7"},
}};
constexpr std::size_t max_rating = 50;

void checkRating(std::string_view line, const Rating& rating) {
    line.remove_prefix(labels[rating.line].size());
    FUZZ_CHECK(line.size() % rating.symbol.size() == 0);
    FUZZ_CHECK(line.size() / rating.symbol.size() <= max_rating);
    for (std::size_t at = 0; at < line.size(); at += rating.symbol.size()) {
        FUZZ_CHECK(line.substr(at, rating.symbol.size()) == rating.symbol);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    try {
        const HtmlDocument page = HtmlDocument::parse(decodeGbk(fuzz::asBytes(data, size)));
        lines = parseDetailPage(page);
    } catch (const CrawlError&) {
        return 0;
    }

    FUZZ_CHECK(lines.size() == labels.size());
    for (std::size_t line = 0; line < lines.size(); ++line) {
        FUZZ_CHECK(std::string_view(lines[line]).substr(0, labels[line].size()) == labels[line]);
    }
    for (const Rating& rating : ratings) {
        checkRating(lines[rating.line], rating);
    }

    // The lines go into the record as they are: a line the record reader refuses would make the
    // stored entry unreadable.
    const EntryRecord record{"name", "http://127.0.0.1/a.jpg", lines};
    const std::optional<RecordValue> stored = decodeRecord(encodeRecord(record));
    FUZZ_CHECK(stored.has_value());
    FUZZ_CHECK(stored->is_list && stored->items.size() == 3);
    FUZZ_CHECK(stored->items[2].items.size() == lines.size());
    for (std::size_t line = 0; line < lines.size(); ++line) {
        FUZZ_CHECK(stored->items[2].items[line].text == lines[line]);
    }
    return 0;
}
