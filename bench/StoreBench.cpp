/*
 * Times encoding a record, decoding its bytes and listing the names in a filled data directory,
 * with each input built before the timing loop so that its cost is not counted.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSite.h"
#include "entrystore/EntryStore.h"
#include "entrystore/RecordCodec.h"

using entrystore::decodeRecord;
using entrystore::encodeRecord;
using entrystore::EntryRecord;
using entrystore::EntryStore;

namespace {

void BM_EncodeRecord(benchmark::State& state) {
    const EntryRecord record = chineseRecord("月影");
    for (auto _ : state) {
        // Keeps the unused result alive, so the compiler cannot drop the work being timed.
        benchmark::DoNotOptimize(encodeRecord(record));
    }
}
BENCHMARK(BM_EncodeRecord)->Unit(benchmark::kMicrosecond);

void BM_DecodeRecord(benchmark::State& state) {
    const std::string bytes = encodeRecord(chineseRecord("月影"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeRecord(bytes));
    }
}
BENCHMARK(BM_DecodeRecord)->Unit(benchmark::kMicrosecond);

// A random read lists the whole data directory first.
void BM_ListNames(benchmark::State& state) {
    const BenchSite site;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // The directories stay empty, named 多肉0 to 多肉9999 for an argument of 10'000. u8path takes
        // the bytes as UTF-8, where a narrow path on Windows would use the active code page.
        std::filesystem::create_directory(site.dataDir() /
                                          std::filesystem::u8path("多肉" + std::to_string(i)));
    }
    const EntryStore store(site.dataDir());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.listNames());
    }
}
BENCHMARK(BM_ListNames)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
