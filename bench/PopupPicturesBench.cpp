#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QStringList>

#include <algorithm>
#include <string>

#include "BenchInputs.h"
#include "BenchSite.h"
#include "NameCompleter.h"
#include "PanelColours.h"
#include "ProposalPictures.h"
#include "entrystore/EntryStore.h"

namespace {

// More entries than the picture cache keeps, so that scrolling through them all meets its bound.
constexpr int entry_count = 600;

// Until every one of `names` has its picture, sleeping between them.
void waitForPictures(ProposalPictures& pictures, const QStringList& names) {
    const auto all_made = [&pictures, &names] {
        return std::all_of(names.begin(), names.end(),
                           [&pictures](const QString& name) { return pictures.find(name); });
    };
    QEventLoop loop;
    QObject::connect(&pictures, &ProposalPictures::pictureReady, &loop, [&loop, &all_made] {
        if (all_made()) {
            loop.quit();
        }
    });
    if (!all_made()) {
        loop.exec();
    }
}

// The ten rows in sight when the popup opens, from the request to their last picture handed to
// the GUI thread, with nothing kept yet: real time is what the user waits for, CPU time the GUI
// thread's share of it. The squares' sides are two text lines at 100 % and at 200 %. Then a scroll
// through more entries than are kept, a screenful at a time, and what is kept after it.
void BM_PopupPictures(benchmark::State& state) {
    const BenchSite site;
    const std::string jpeg = typicalJpeg();
    QStringList names;
    for (int k = 0; k < entry_count; ++k) {
        names << QStringLiteral("玉露%1").arg(k);
        site.addEntry(names.back().toStdString(), jpeg);
    }
    ProposalPictures pictures{entrystore::EntryStore(site.dataDir())};
    pictures.setLook(static_cast<int>(state.range(0)), 1, PanelColours{});
    const QStringList shown = names.mid(0, NameCompleter::screenful);
    for (auto _ : state) {
        pictures.forget();
        pictures.want(shown);
        waitForPictures(pictures, shown);
    }
    for (int first = 0; first < names.size(); first += NameCompleter::screenful) {
        const QStringList screen = names.mid(first, NameCompleter::screenful);
        pictures.want(screen);
        waitForPictures(pictures, screen);
    }
    state.counters["kept"] = static_cast<double>(pictures.keptCount());
    state.counters["kept_MB"] = static_cast<double>(pictures.keptBytes()) / (1 << 20);
}
BENCHMARK(BM_PopupPictures)->Arg(34)->Arg(68)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
