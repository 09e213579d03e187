// Start-up time and resident memory of the real program, measured from outside and inside.
//
// Run without arguments, it lays out a working directory (the icon, and one entry whose picture is
// the 4000 × 3000 JPEG), then starts itself again as the program several times. The parent notes
// the time just before each start; the child runs the very code main() runs, notes the time once
// the window is shown and its first events are handled, idles, reads its resident memory, queries
// the large picture and reads its peak. Prints one JSON object with medians.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include "Application.h"
#include "BenchInputs.h"
#include "BenchSite.h"
#include "ChildRun.h"
#include "Halvorin.h"
#include "ProcessStatus.h"

using crawler::CrawlerSettings;

extern char** environ;

namespace {

constexpr int runs = 9;
constexpr int idle_milliseconds = 300;
const char* const large_entry = "大图";

// Lets the peak start again from what is resident now, so the next peak is the query's own.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

int runChild(char** argv) {
    std::filesystem::current_path(argv[2]);
    std::ostringstream report;
    // Only the program's own name reaches the toolkit, as when it is started by hand.
    int program_argc = 1;
    const int status = runHalvorin(program_argc, argv, CrawlerSettings{}, [&](Halvorin& window) {
        QCoreApplication::processEvents();
        report << monotonicNanoseconds();
        QTimer::singleShot(idle_milliseconds, &window, [&window, &report] {
            const long idle_rss = statusKilobytes("VmRSS");
            const long startup_peak = statusKilobytes("VmHWM");
            const bool reset = resetPeak();
            const long before_query = statusKilobytes("VmRSS");
            window.findChild<QLineEdit*>(QStringLiteral("line_edit"))
                ->setText(QString::fromUtf8(large_entry));
            window.find();
            const long query_peak = statusKilobytes("VmHWM");
            // A query that found nothing would raise no peak at all.
            const bool shown = window.findChild<QTextEdit*>(QStringLiteral("text_result"))
                                   ->toPlainText()
                                   .contains(QString::fromUtf8(large_entry));
            report << ' ' << idle_rss << ' ' << startup_peak << ' ' << before_query << ' '
                   << (reset && shown ? query_peak : -1);
            QCoreApplication::quit();
        });
    });
    std::cout << report.str() << std::endl;
    return status;
}

struct Run {
    double startup_ms = 0;
    long idle_rss_kb = 0;
    long startup_peak_kb = 0;
    long before_query_kb = 0;
    long query_peak_kb = 0;
};

Run runOnce(const std::string& root) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0) {
            environment.emplace_back(*variable);
        }
    }
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    const ChildRun child = runAndRead({"/proc/self/exe", "--child", root}, std::move(environment));
    std::istringstream fields(child.output);
    long long shown = 0;
    Run run;
    if (!(fields >> shown >> run.idle_rss_kb >> run.startup_peak_kb >> run.before_query_kb >>
          run.query_peak_kb) ||
        !child.succeeded) {
        throw std::runtime_error("the program did not report: " + child.output);
    }
    run.startup_ms = static_cast<double>(shown - child.started_ns) / 1e6;
    return run;
}

template <typename T>
double median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return static_cast<double>(values[values.size() / 2]);
}

int runParent() {
    const BenchSite site;
    site.addEntry(large_entry, largePhotoJpeg());
    std::vector<double> startup;
    std::vector<long> idle;
    std::vector<long> startup_peak;
    std::vector<long> query_raise;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(site.root().string());
        startup.push_back(run.startup_ms);
        idle.push_back(run.idle_rss_kb);
        startup_peak.push_back(run.startup_peak_kb);
        query_raise.push_back(run.query_peak_kb < 0 ? -1 : run.query_peak_kb - run.before_query_kb);
    }
    std::printf(
        "{\"runs\": %d, \"startup_ms_median\": %.1f, \"startup_ms_min\": %.1f, "
        "\"idle_rss_mb\": %.1f, \"startup_peak_mb\": %.1f, \"query_peak_raise_mb\": %.1f}\n",
        runs, median(startup), *std::min_element(startup.begin(), startup.end()),
        median(idle) / 1024.0, median(startup_peak) / 1024.0, median(query_raise) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        return runChild(argv);
    }
    return runParent();
}
