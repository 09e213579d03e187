#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

// After a standard header, which tells whether this is glibc.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "BenchCollections.h"
#include "BenchInputs.h"
#include "BenchSite.h"
#include "CurrentDirectory.h"
#include "Halvorin.h"
#include "NameCompleter.h"
#include "ProposalModel.h"
#include "entrystore/EntryFiles.h"
#include "entrystore/RecordCodec.h"
#include "namesearch/DescriptionIndex.h"
#include "namesearch/HanReadings.h"
#include "namesearch/NameIndex.h"

using entrystore::encodeRecord;
using entrystore::EntryStore;
using namesearch::DescriptionIndex;
using namesearch::NameIndex;
namespace han = namesearch::han;

namespace {

// Bytes in use on the heap, where the C library tells; 0 elsewhere.
std::size_t heapInUse() {
#if defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

constexpr int name_count = 10'000;

// Listing and indexing the collection, done off the GUI thread after each focus and update.
void BM_BuildNameIndex(benchmark::State& state) {
    const std::vector<std::string> names = succulentNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(NameIndex(names).size());
    }
}
BENCHMARK(BM_BuildNameIndex)->Arg(name_count)->Unit(benchmark::kMillisecond);

// One keystroke's proposals, on the GUI thread: a single letter matches the most names, a
// text matching nothing is a full scan through every rank.
void BM_ProposeKeystroke(benchmark::State& state, const std::string& typed) {
    const NameIndex index(succulentNames(name_count));
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.propose(typed, NameCompleter::screenful));
    }
}
const bool registered = [] {
    for (const char* typed :
         {"x", "xiong", "xtz", "changshou", "qqq", "熊", "熊童子锦", "黑法師"}) {
        benchmark::RegisterBenchmark(
            (std::string("BM_ProposeKeystroke/10000/") + typed).c_str(),
            [typed](benchmark::State& state) { BM_ProposeKeystroke(state, typed); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// The index's heap: what it says it holds, and what the heap grew by while it was built.
void measureNameIndexMemory(benchmark::State& state, const std::vector<std::string>& names) {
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

void BM_NameIndexMemory(benchmark::State& state) {
    measureNameIndexMemory(state, succulentNames(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NameIndexMemory)->Arg(name_count)->Unit(benchmark::kMillisecond)->Iterations(3);

// Typed texts that follow the worst names deep and then fail: the customary readings of the first
// characters in turn, their initials, and both run on past anything a name holds.
std::vector<std::pair<std::string, std::string>> worstTyped() {
    const std::vector<char32_t> characters = manyReadingCharacters();
    std::string full;
    std::string initials;
    for (std::size_t k = 0; k < 12; ++k) {
        const std::string_view reading = han::syllableText(*han::readingsOf(characters[k]).begin());
        full += reading;
        initials += reading.front();
    }
    const auto traditional = std::find_if(characters.begin(), characters.end(),
                                          [](char32_t c) { return han::simplifiedOf(c) != c; });
    const std::string variant =
        traditional == characters.end() ? "" : utf8Of(han::simplifiedOf(*traditional)) + "9";
    return {{"full_8", full.substr(0, 8)},
            {"variant", variant},
            {"full_deep", full + "9"},
            {"initials_deep", initials + initials + "9"},
            {"letters_63", std::string(63, initials.front())}};
}

void BM_ProposeWorstKeystroke(benchmark::State& state, const std::string& typed) {
    static const NameIndex index(worstNames());
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.propose(typed, NameCompleter::screenful));
    }
}
const bool worst_registered = [] {
    for (const auto& [label, typed] : worstTyped()) {
        const std::string text = typed;
        benchmark::RegisterBenchmark(
            ("BM_ProposeWorstKeystroke/100000/" + label).c_str(),
            [text](benchmark::State& state) { BM_ProposeWorstKeystroke(state, text); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// Names in capitals are kept again folded, as far as the index's bound on folded copies.
const std::vector<std::string>& capitalNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (std::size_t n = 0; n < NameIndex::max_names; ++n) {
            std::string name = "N" + std::to_string(n);
            name.resize(NameIndex::max_name_bytes, 'X');
            made.push_back(std::move(name));
        }
        return made;
    }();
    return names;
}

void BM_NameIndexWorstMemory(benchmark::State& state,
                             const std::vector<std::string>& (*listing)()) {
    measureNameIndexMemory(state, listing());
}
BENCHMARK_CAPTURE(BM_NameIndexWorstMemory, many_readings, &worstNames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_NameIndexWorstMemory, capitals, &capitalNames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_BuildDescriptionIndex(benchmark::State& state) {
    const Collection& collection = collectionOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(descriptionIndexOf(collection).size());
    }
}
BENCHMARK(BM_BuildDescriptionIndex)->Arg(name_count)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The collection's records in a data directory; pictures are not read for completion.
void storeCollection(const BenchSite& site, const Collection& collection) {
    for (const std::string& name : collection.names) {
        const std::filesystem::path entry = site.dataDir() / std::filesystem::u8path(name);
        std::filesystem::create_directory(entry);
        std::ofstream(entry / entrystore::record_file_name, std::ios::binary)
            << encodeRecord({name, "http://example.invalid/show.jpg", collection.lines.at(name)});
    }
}

// What the listing thread does after each focus and update: list the data directory, read every
// record through the store's bounded reader, and index names and lines.
void BM_ListAndIndexCollection(benchmark::State& state) {
    const Collection& collection = collectionOf(static_cast<int>(state.range(0)));
    const BenchSite site;
    storeCollection(site, collection);
    const EntryStore store(site.dataDir());
    for (auto _ : state) {
        std::vector<std::string> names = store.listEntryNames(NameIndex::max_names);
        const DescriptionIndex descriptions(
            names, [&store](const std::string& name) { return store.loadRecord(name); });
        const NameIndex index(std::move(names));
        benchmark::DoNotOptimize(descriptions.size() + index.size());
    }
}
BENCHMARK(BM_ListAndIndexCollection)->Arg(name_count)->Unit(benchmark::kMillisecond);

// One keystroke on the GUI thread, names and descriptions together, as the popup's model takes
// it: one character (names only), two common characters, a label every entry holds, a text that
// matches nothing, and a pasted line, found and not found.
void BM_Keystroke(benchmark::State& state, int count, const QString& typed) {
    const Collection& collection = collectionOf(count);
    ProposalModel model(NameCompleter::screenful);
    const auto descriptions =
        std::make_shared<const DescriptionIndex>(descriptionIndexOf(collection));
    model.setIndex(std::make_shared<const NameIndex>(collection.names), descriptions);
    for (auto _ : state) {
        model.propose(typed);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
    // Records of the website's kind are searched whole within a keystroke's work.
    state.counters["whole"] =
        descriptions->findWords(typed.toStdString(), DescriptionIndex::work_per_keystroke).whole;
}
const bool keystrokes_registered = [] {
    const std::pair<const char*, const char*> texts[] = {
        {"one_char", "夏"},
        {"two_chars", "夏季"},
        {"label", "季节"},
        {"no_match", "冬季需要充分断水的品种"},
        // Several words: two that few entries hold together, and two that every entry holds.
        {"two_words", "冬型 叶插"},
        {"two_common_words", "季节 浇水"},
        {"pasted_line",
         "浇水说明: 生长期盆土干了再浇，夏季休眠时少浇水；根系粗壮，盆土宜疏松透气。"},
        {"pasted_no_match",
         "浇水说明: 生长期盆土干了再浇，夏季休眠时少浇水；根系粗壮，盆土宜疏松透气。冬季保持干燥，"
         "春秋两季见干见湿，避免长期积水导致烂根。"},
    };
    for (const int count : {name_count, 100'000}) {
        for (const auto& [label, typed] : texts) {
            const QString text = QString::fromUtf8(typed);
            benchmark::RegisterBenchmark(
                ("BM_Keystroke/" + std::to_string(count) + "/" + label).c_str(),
                [count, text](benchmark::State& state) { BM_Keystroke(state, count, text); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

// The real window over a collection of name_count entries, shown, its field focused and the
// collection listed.
class ListedWindow {
public:
    ListedWindow() : inside(stocked(site)) {
        auto* completer = window.findChild<NameCompleter*>(QStringLiteral("name_completer"));
        bool listed = false;
        QObject::connect(completer, &NameCompleter::namesRefreshed, [&listed] { listed = true; });
        window.show();
        field()->setFocus();
        completer->refresh();
        while (!listed) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
    }

    QLineEdit* field() const { return window.findChild<QLineEdit*>(QStringLiteral("line_edit")); }

private:
    static std::filesystem::path stocked(const BenchSite& site) {
        storeCollection(site, collectionOf(name_count));
        return site.root();
    }

    const BenchSite site;
    const CurrentDirectory inside;
    Halvorin window;
};

// A keystroke in the real window, from the input method's commit to the popup laid out over its
// rows: what the completer and the popup's list add to the model's own work.
void BM_KeystrokeInWindow(benchmark::State& state, const QString& typed) {
    const ListedWindow window;
    QLineEdit* field = window.field();
    for (auto _ : state) {
        field->clear();
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QCoreApplication::sendEvent(field, &commit);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = field->completer()->model()->rowCount();
}
BENCHMARK_CAPTURE(BM_KeystrokeInWindow, two_chars, QStringLiteral("夏季"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeInWindow, label, QStringLiteral("季节"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeInWindow, no_match, QStringLiteral("冬季需要充分断水的品种"))
    ->Unit(benchmark::kMillisecond);

// The popup's paint after a keystroke, a screenful of rows and its frame into an image of its size:
// what the rows' delegate costs, which the popup pays once it is exposed.
void BM_PaintPopup(benchmark::State& state, const QString& typed) {
    const ListedWindow window;
    QLineEdit* field = window.field();
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QCoreApplication::sendEvent(field, &commit);
    QCoreApplication::processEvents();
    QWidget* popup = field->completer()->popup();
    if (!popup->isVisible()) {
        state.SkipWithError("the popup did not open");
        return;
    }
    QImage image(popup->size() * popup->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(popup->devicePixelRatioF());
    for (auto _ : state) {
        popup->render(&image);
    }
    state.counters["rows"] = field->completer()->model()->rowCount();
}
BENCHMARK_CAPTURE(BM_PaintPopup, two_chars, QStringLiteral("夏季"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintPopup, initials, QStringLiteral("xtz"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintPopup, label, QStringLiteral("季节"))->Unit(benchmark::kMillisecond);

// Down in the empty field, to the popup laid out over the whole collection.
void BM_BrowseInWindow(benchmark::State& state) {
    const ListedWindow window;
    QLineEdit* field = window.field();
    QWidget* popup = field->completer()->popup();
    for (auto _ : state) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &down);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!popup->isVisible()) {
            state.SkipWithError("the popup did not open");
            break;
        }
        popup->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = field->completer()->model()->rowCount();
}
BENCHMARK(BM_BrowseInWindow)->Unit(benchmark::kMillisecond);

// Records filled to the index's bound per entry with the text that makes its scan slowest: one
// letter over and over, which a typed text ending in another letter can only be moved past a byte
// at a time; the typed letters apart, each of them common; and one character, which a typed pair
// ending in it must be compared with at every step.
const DescriptionIndex& worstDescriptions(const std::string& unit) {
    static std::map<std::string, DescriptionIndex> made;
    const auto found = made.find(unit);
    if (found != made.end()) {
        return found->second;
    }
    const std::vector<std::string> lines{entryFilledWith(unit)};
    return made
        .emplace(unit, DescriptionIndex(worstNames(),
                                        [&lines](const std::string&) {
                                            return std::optional<std::vector<std::string>>(lines);
                                        }))
        .first->second;
}

void BM_FindWorstDescription(benchmark::State& state, const std::string& unit,
                             const std::string& typed) {
    const DescriptionIndex& index = worstDescriptions(unit);
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.find(typed));
    }
    state.counters["index_MB"] = static_cast<double>(index.memoryBytes()) / 1e6;
}
BENCHMARK_CAPTURE(BM_FindWorstDescription, letters, std::string("a"), std::string("ab"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstDescription, spaced_letters, std::string("a b "), std::string("ab"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstDescription, characters, std::string("季"), std::string("夏季"))
    ->Unit(benchmark::kMillisecond);
// The costliest misses left: a typed run of one letter against runs one shorter, where every start
// but one in each run matches up to the typed text's last byte, compared sixteen starts at a time
// while typed text is short and skipped over beyond; and longer typed text made of the text's own
// common bytes, which the skipping search can move past only a few bytes at a step.
BENCHMARK_CAPTURE(BM_FindWorstDescription, runs, std::string("aaaaaaa "), std::string("aaaaaaaa"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstDescription, long_runs, std::string("aaaaaaaaaaaaaaa "),
                  std::string("aaaaaaaaaaaaaaaa"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstDescription, long_spaced, std::string("ab "),
                  std::string("ab ab ab ab abb"))
    ->Unit(benchmark::kMillisecond);
// The typed text's rarest byte just rare enough to be looked for alone, found once in every 65
// bytes, and each time the typed text is not there.
BENCHMARK_CAPTURE(BM_FindWorstDescription, rare_byte, "b" + std::string(64, 'a'), std::string("bb"))
    ->Unit(benchmark::kMillisecond);

// What a keystroke itself waits for at worst: the search within the work it may spend, which these
// texts use up.
void BM_FindWorstDescriptionCapped(benchmark::State& state, const std::string& unit,
                                   const std::string& typed) {
    const DescriptionIndex& index = worstDescriptions(unit);
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.find(typed, DescriptionIndex::work_per_keystroke));
    }
}
BENCHMARK_CAPTURE(BM_FindWorstDescriptionCapped, letters, std::string("a"), std::string("ab"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstDescriptionCapped, spaced_letters, std::string("a b "),
                  std::string("ab"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstDescriptionCapped, runs, std::string("aaaaaaa "),
                  std::string("aaaaaaaa"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstDescriptionCapped, long_runs, std::string("aaaaaaaaaaaaaaa "),
                  std::string("aaaaaaaaaaaaaaaa"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstDescriptionCapped, long_spaced, std::string("ab "),
                  std::string("ab ab ab ab abb"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstDescriptionCapped, rare_byte, "b" + std::string(64, 'a'),
                  std::string("bb"))
    ->Unit(benchmark::kMillisecond);

// Several words over the same records, within the keystroke's work: each word slow, and many words
// that every entry holds, each of which the intersection then walks.
void BM_FindWorstWordsCapped(benchmark::State& state, const std::string& unit,
                             const std::string& typed) {
    const DescriptionIndex& index = worstDescriptions(unit);
    DescriptionIndex::Found found;
    for (auto _ : state) {
        found = index.findWords(typed, DescriptionIndex::work_per_keystroke);
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = static_cast<double>(found.matches.size());
}
BENCHMARK_CAPTURE(BM_FindWorstWordsCapped, slow_words, std::string("ab "),
                  std::string("abb abb abb"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstWordsCapped, spaced_words, std::string("ab "),
                  std::string("ab ab ab ab abb"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstWordsCapped, many_common_words, std::string("ab "),
                  [] {
                      std::string typed = "ab";
                      for (int k = 0; k < 100; ++k) {
                          typed += " ab";
                      }
                      return typed;
                  }())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWorstWordsCapped, runs, std::string("aaaaaaa "),
                  std::string("aaaaaaaa aaaaaaaa aaaaaaaa"))
    ->Unit(benchmark::kMillisecond);

// The description index's heap against the description text it holds.
void BM_DescriptionIndexMemory(benchmark::State& state) {
    const Collection& collection = collectionOf(static_cast<int>(state.range(0)));
    double held = 0;
    double text = 0;
    for (auto _ : state) {
        const DescriptionIndex index = descriptionIndexOf(collection);
        held = static_cast<double>(index.memoryBytes());
        text = static_cast<double>(index.textBytes());
        benchmark::DoNotOptimize(index.size());
    }
    state.counters["index_MB"] = held / 1e6;
    state.counters["text_MB"] = text / 1e6;
    state.counters["index_per_text"] = held / text;
}
BENCHMARK(BM_DescriptionIndexMemory)
    ->Arg(name_count)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
