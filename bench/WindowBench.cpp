#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "BenchInputs.h"
#include "BenchSite.h"
#include "CurrentDirectory.h"
#include "Halvorin.h"
#include "entrystore/EntryFiles.h"
#include "entrystore/EntryStore.h"
#include "entrystore/RecordCodec.h"

using entrystore::encodeRecord;
using entrystore::EntryRecord;
using entrystore::EntryStore;

namespace {

// Everything start-up does after the application object exists: the window built, its start-up
// picture read and shown, and the events that showing it posts handled.
void BM_ConstructAndShowWindow(benchmark::State& state) {
    const BenchSite site;
    const CurrentDirectory inside(site.root());
    for (auto _ : state) {
        Halvorin window;
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}
BENCHMARK(BM_ConstructAndShowWindow)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Records as large as the store can hold, made of what costs Qt most to lay out.
enum class WorstRecord { unbroken_line, emoji, combining_marks, line_breaks, crawler_limit };

std::string repeated(const std::string& unit, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) {
        out += unit;
    }
    return out;
}

// Eleven lines of `unit` repeated, the record as close under the reader's 1 MiB as they come.
EntryRecord filledRecord(const std::string& unit, std::size_t record_bytes) {
    EntryRecord record = chineseRecord("worst");
    std::string line;
    while (line.size() + unit.size() <= record_bytes / 11) {
        line += unit;
    }
    record.intro.assign(11, line);
    return record;
}

EntryRecord worstRecord(WorstRecord kind) {
    constexpr std::size_t readable = 1000 * 1000;
    switch (kind) {
        case WorstRecord::unbroken_line:
            return filledRecord("x", readable);
        case WorstRecord::emoji:
            return filledRecord("💧", readable);
        case WorstRecord::combining_marks:
            // A base letter under thirty accents, the most the box keeps in a row.
            return filledRecord("a" + repeated("\xCC\x81", 30), readable);
        case WorstRecord::line_breaks:
            return filledRecord("\n", readable);
        case WorstRecord::crawler_limit:
            break;
    }
    // The largest record the crawler stores: one cell taking it to the store's bound exactly.
    EntryRecord record = chineseRecord("worst");
    record.intro[6] += std::string(EntryStore::max_record_bytes - encodeRecord(record).size(), 'x');
    return record;
}

// A query of the worst record, up to the description box fully laid out and the window painted:
// what the user waits for after the click.
void BM_QueryWorstRecord(benchmark::State& state, WorstRecord kind) {
    const BenchSite site;
    const CurrentDirectory inside(site.root());
    const EntryRecord record = worstRecord(kind);
    EntryStore(site.dataDir()).saveEntry(record, typicalJpeg());
    Halvorin window;
    window.show();
    QCoreApplication::processEvents();
    window.findChild<QLineEdit*>(QStringLiteral("line_edit"))->setText("worst");
    const QTextEdit* box = window.findChild<QTextEdit*>(QStringLiteral("text_result"));
    for (auto _ : state) {
        window.find();
        QTextDocument* document = box->document();
        benchmark::DoNotOptimize(
            document->documentLayout()->blockBoundingRect(document->lastBlock()));
        window.repaint();
    }
    state.counters["record_MB"] = static_cast<double>(std::filesystem::file_size(
                                      site.dataDir() / "worst" / entrystore::record_file_name)) /
                                  1e6;
}
BENCHMARK_CAPTURE(BM_QueryWorstRecord, unbroken_line, WorstRecord::unbroken_line)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_QueryWorstRecord, emoji, WorstRecord::emoji)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_QueryWorstRecord, combining_marks, WorstRecord::combining_marks)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_QueryWorstRecord, line_breaks, WorstRecord::line_breaks)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_QueryWorstRecord, crawler_limit, WorstRecord::crawler_limit)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
