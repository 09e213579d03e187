#include <benchmark/benchmark.h>

#include <string>

#include "BenchInputs.h"
#include "CostlyPages.h"
#include "crawler/CrawlError.h"
#include "crawler/DetailPage.h"
#include "crawler/GbkDecoder.h"
#include "crawler/HtmlDocument.h"

using crawler::decodeGbk;
using crawler::HtmlDocument;
using crawler::parseDetailPage;

namespace {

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
    // Checked once, outside the timed loop: a page whose first line reads otherwise ends in an
    // error, not in a misleading time.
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

// The libxml2 parse alone, to tell it from the decoding and the reading of the lines.
void BM_ParseHtml(benchmark::State& state) {
    // Decoded before the loop, so that only the parse is timed.
    const std::string text = decodeGbk(detailPageOfSize(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(HtmlDocument::parse(text));
    }
}
BENCHMARK(BM_ParseHtml)->Arg(10 * 1024)->Unit(benchmark::kMicrosecond);

// The pages that cost libxml2 most for their size, by their tags' attributes: one div of 99,000,
// which took a minute before the count before parsing refused it, and divs of 256 each up to the
// page's cap on tags and attributes, the most the bounds let through. Each is parsed whole or
// refused as the crawler would; the figure is the worker's CPU time for it.
void parseCostlyPage(benchmark::State& state, const std::string& body, bool parses) {
    const std::string text = "<html><body>" + body + "</body></html>";
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(HtmlDocument::parse(text));
            if (!parses) {
                state.SkipWithError("the page was parsed");
                return;
            }
        } catch (const crawler::CrawlError&) {
            if (parses) {
                state.SkipWithError("the page was refused");
                return;
            }
        }
    }
}

void BM_ParseDivOf99000Attributes(benchmark::State& state) {
    parseCostlyPage(state, divOfAttributes(99'000), false);
}
BENCHMARK(BM_ParseDivOf99000Attributes)->Unit(benchmark::kMillisecond);

void BM_ParseCostliestPageWithinBounds(benchmark::State& state) {
    parseCostlyPage(state, divsOfAttributes(256, 99'000), true);
}
BENCHMARK(BM_ParseCostliestPageWithinBounds)->Unit(benchmark::kMillisecond);

}  // namespace
