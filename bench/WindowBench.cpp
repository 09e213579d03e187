#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchSite.h"
#include "Halvorin.h"

namespace {

// Everything start-up does after the application object exists: the window built, its start-up
// picture read and shown, and the events that showing it posts handled.
void BM_ConstructAndShowWindow(benchmark::State& state) {
    const BenchSite site;
    const WorkingDirectory inside(site.root());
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

}  // namespace
