// Start-up of the real program against its floor (see FirstFrame.cpp), both started the same way
// and timed from just before the start to their first painted, flushed frame, in alternating
// turns so that both meet the same load: the order flips every round, and the ratio of each
// round's pair is taken.
//
//   halvorin_startup_floor [rounds]
//
// Runs offscreen, and on the X server in DISPLAY when one is given, at 100 % and 200 %, with an
// empty collection and with 10,000 entries; then the resident memory of each once idle. Prints
// one JSON object a line.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSite.h"
#include "ChildRun.h"
#include "PictureMakers.h"

using picturemakers::makeJpeg;

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int default_rounds = 21;
constexpr int idle_runs = 5;
constexpr int large_collection = 10'000;

struct Setting {
    std::string platform;  // offscreen or xcb
    std::string scale;     // QT_SCALE_FACTOR
};

struct Start {
    double frame_ms = 0;
    long idle_rss_kb = -1;
};

// The environment as given, with the platform and scale of `setting`.
std::vector<std::string> environmentFor(const Setting& setting) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0 &&
            std::strncmp(*variable, "QT_SCALE_FACTOR=", 16) != 0) {
            environment.emplace_back(*variable);
        }
    }
    environment.push_back("QT_QPA_PLATFORM=" + setting.platform);
    environment.push_back("QT_SCALE_FACTOR=" + setting.scale);
    return environment;
}

Start startOnce(const fs::path& child, const std::string& what, const fs::path& root,
                const Setting& setting, bool idle) {
    std::vector<std::string> argv = {child.string(), what, root.string()};
    if (idle) {
        argv.emplace_back("idle");
    }
    const ChildRun run = runAndRead(std::move(argv), environmentFor(setting));
    std::istringstream fields(run.output);
    long long frame = 0;
    Start start;
    if (!(fields >> frame) || (idle && !(fields >> start.idle_rss_kb)) || !run.succeeded) {
        throw std::runtime_error(what + " did not report its first frame: " + run.output);
    }
    start.frame_ms = static_cast<double>(frame - run.started_ns) / 1e6;
    return start;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void compare(const fs::path& child, const fs::path& root, const Setting& setting, int entries,
             int rounds) {
    std::vector<double> program, floor, ratio;
    // A first pair unrecorded, so that neither meets a cold cache alone.
    startOnce(child, "floor", root, setting, false);
    startOnce(child, "program", root, setting, false);
    for (int round = 0; round < rounds; ++round) {
        double ours = 0;
        double theirs = 0;
        if (round % 2 == 0) {
            ours = startOnce(child, "program", root, setting, false).frame_ms;
            theirs = startOnce(child, "floor", root, setting, false).frame_ms;
        } else {
            theirs = startOnce(child, "floor", root, setting, false).frame_ms;
            ours = startOnce(child, "program", root, setting, false).frame_ms;
        }
        program.push_back(ours);
        floor.push_back(theirs);
        ratio.push_back(ours / theirs);
    }
    std::printf(
        "{\"kind\": \"startup\", \"platform\": \"%s\", \"scale\": %s, \"entries\": %d, "
        "\"rounds\": %d, \"program_ms\": %.2f, \"floor_ms\": %.2f, \"ratio\": %.3f, "
        "\"ratio_min\": %.3f, \"ratio_max\": %.3f}\n",
        setting.platform.c_str(), setting.scale.c_str(), entries, rounds, median(program),
        median(floor), median(ratio), *std::min_element(ratio.begin(), ratio.end()),
        *std::max_element(ratio.begin(), ratio.end()));
    std::fflush(stdout);
}

void idleMemory(const fs::path& child, const fs::path& root, const Setting& setting) {
    for (const char* what : {"program", "floor"}) {
        std::vector<double> rss;
        for (int run = 0; run < idle_runs; ++run) {
            rss.push_back(
                static_cast<double>(startOnce(child, what, root, setting, true).idle_rss_kb));
        }
        std::printf(
            "{\"kind\": \"idle_rss\", \"platform\": \"%s\", \"what\": \"%s\", \"runs\": %d, "
            "\"idle_rss_mb\": %.1f}\n",
            setting.platform.c_str(), what, idle_runs, median(rss) / 1024.0);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const BenchSite empty;
    const BenchSite large;
    const std::string picture = makeJpeg(120, 90, QColor(90, 140, 60));
    for (int entry = 0; entry < large_collection; ++entry) {
        large.addEntry("多肉" + std::to_string(entry), picture);
    }
    if (argc == 3 && std::strcmp(argv[1], "--layout") == 0) {
        const fs::path folder = argv[2];
        fs::create_directories(folder);
        fs::copy(empty.root(), folder / "empty", fs::copy_options::recursive);
        fs::copy(large.root(), folder / ("entries-" + std::to_string(large_collection)),
                 fs::copy_options::recursive);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : default_rounds;
    const fs::path child =
        fs::read_symlink("/proc/self/exe").parent_path() / "halvorin_first_frame";
    std::vector<std::string> platforms = {"offscreen"};
    // Whether an X server is there is the caller's to say, through the usual variable.
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
        platforms.emplace_back("xcb");
    }
    for (const std::string& platform : platforms) {
        for (const char* scale : {"1", "2"}) {
            compare(child, empty.root(), {platform, scale}, 0, rounds);
            compare(child, large.root(), {platform, scale}, large_collection, rounds);
        }
        idleMemory(child, empty.root(), {platform, "1"});
    }
    return 0;
}
