#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "crawler/DetailPage.h"
#include "crawler/GbkDecoder.h"
#include "crawler/HtmlDocument.h"

namespace {

std::string readDetailFixture() {
    const std::string path = std::string(HALVORIN_FIXTURES_DIR) + "/pages/detail_full.html";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Where a page grows when it is longer: the markup between `open` and the next `close`, repeated
// just before that `close`.
struct Growth {
    std::size_t insert_at;
    std::string unit;
};

Growth growthOf(const std::string& page, const std::string& open, const std::string& close) {
    const std::size_t begin = page.find(open);
    const std::size_t end = begin == std::string::npos ? begin : page.find(close, begin);
    if (end == std::string::npos) {
        throw std::runtime_error("the detail fixture has no " + open);
    }
    const std::size_t unit_begin = begin + open.size();
    return {end, page.substr(unit_begin, end - unit_begin)};
}

// The detail page grown to about `size` bytes the way real pages are longer: more related plants
// in the side list (links and pictures) and a longer care article (plain text), in turn. Built
// from the fixture's own bytes, so the page stays GBK and its description lines stay the same.
std::string detailPageOfSize(std::size_t size) {
    std::string page = readDetailFixture();
    const Growth related = growthOf(page, "<ul class=\"relList\">", "</ul>");
    const Growth article = growthOf(page, "</h2>", "</div>");
    std::string more_related;
    std::string more_article;
    for (bool turn = false; page.size() + more_related.size() + more_article.size() < size;
         turn = !turn) {
        (turn ? more_article : more_related) += (turn ? article : related).unit;
    }
    // The article comes after the list, so it is grown first to keep the list's offset valid.
    page.insert(article.insert_at, more_article);
    page.insert(related.insert_at, more_related);
    return page;
}

void BM_DecodeGbk(benchmark::State& state) {
    const std::string bytes = detailPageOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeGbk(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeGbk)->Arg(50 * 1024)->Unit(benchmark::kMicrosecond);

// Everything the crawler does with a fetched detail page before storing it.
void BM_ReadDetailPage(benchmark::State& state) {
    const std::string bytes = detailPageOfSize(static_cast<std::size_t>(state.range(0)));
    if (parseDetailPage(HtmlDocument::parse(decodeGbk(bytes)))[0] != "繁殖: 叶插、砍头") {
        state.SkipWithError("the grown page no longer reads as the fixture");
        return;
    }
    for (auto _ : state) {
        const HtmlDocument page = HtmlDocument::parse(decodeGbk(bytes));
        benchmark::DoNotOptimize(parseDetailPage(page));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadDetailPage)->Arg(10 * 1024)->Arg(50 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
