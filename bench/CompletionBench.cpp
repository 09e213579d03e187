#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <string>
#include <vector>

// After a standard header, which tells whether this is glibc.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "NameCompleter.h"
#include "namesearch/NameIndex.h"

namespace {

// Bytes in use on the heap, where the C library tells; 0 elsewhere.
std::size_t heapInUse() {
#if defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

constexpr int kNames = 10'000;

// Names shaped like the website's: two to five characters of the ones succulent names are made
// of, a tenth of them variegated ("锦") or numbered cultivars.
std::vector<std::string> succulentNames(int count) {
    static const char* const kCharacters[] = {
        "熊", "童", "子", "玉", "露", "桃", "美", "人", "虹", "之", "黑", "王", "生", "石", "花",
        "观", "音", "莲", "条", "纹", "十", "二", "卷", "乙", "女", "心", "吉", "娃", "芦", "荟",
        "月", "影", "白", "牡", "丹", "雪", "蓝", "火", "祭", "星", "钱", "串", "紫", "珍", "珠",
        "静", "夜", "姬", "秀", "丽", "胧", "初", "恋", "黄", "千", "佛", "手", "宝", "草", "寿",
        "福", "娘", "长", "法", "师", "锦", "红", "粉", "绿", "冰", "晶", "兔", "耳", "鹿", "角"};
    std::mt19937 random(15);
    std::uniform_int_distribution<std::size_t> character(0, std::size(kCharacters) - 1);
    std::uniform_int_distribution<int> length(2, 5), kind(0, 19);
    std::set<std::string> names;
    while (names.size() < static_cast<std::size_t>(count)) {
        std::string name;
        for (int k = length(random); k > 0; --k) {
            name += kCharacters[character(random)];
        }
        const int extra = kind(random);
        name += extra == 0 ? "锦" : extra == 1 ? std::to_string(extra * 7 + length(random)) : "";
        names.insert(name);
    }
    return {names.begin(), names.end()};
}

// Listing and indexing the collection, done off the GUI thread after each focus and update.
void BM_BuildNameIndex(benchmark::State& state) {
    const std::vector<std::string> names = succulentNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(NameIndex(names).size());
    }
}
BENCHMARK(BM_BuildNameIndex)->Arg(kNames)->Unit(benchmark::kMillisecond);

// One keystroke's proposals, on the GUI thread: a single letter matches the most names, a
// text matching nothing is a full scan through every rank.
void BM_ProposeKeystroke(benchmark::State& state, const std::string& typed) {
    const NameIndex index(succulentNames(kNames));
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.propose(typed, NameCompleter::kScreenful));
    }
}
const bool registered = [] {
    for (const char* typed : {"x", "xiong", "xtz", "changshou", "qqq", "熊", "熊童子锦", "黑法師"}) {
        benchmark::RegisterBenchmark(
            (std::string("BM_ProposeKeystroke/10000/") + typed).c_str(),
            [typed](benchmark::State& state) { BM_ProposeKeystroke(state, typed); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// The index's heap: what it says it holds, and what the heap grew by while it was built.
void BM_NameIndexMemory(benchmark::State& state) {
    const std::vector<std::string> names = succulentNames(static_cast<int>(state.range(0)));
    double held = 0;
    double grown = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        const NameIndex index(names);
        grown = static_cast<double>(heapInUse() - before);
        held = static_cast<double>(index.memoryBytes());
        benchmark::DoNotOptimize(index.size());
    }
    state.counters["index_MB"] = held / 1e6;
    state.counters["heap_growth_MB"] = grown / 1e6;
}
BENCHMARK(BM_NameIndexMemory)->Arg(kNames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
