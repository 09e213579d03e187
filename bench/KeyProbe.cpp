// How long a key takes to reach the screen in the name field's completion popup, on an X server,
// against a floor completer: a window of one field whose popup shows ten new rows per key and
// searches nothing. At 10,000 entries also against a fresh floor, the same window showing no rows
// at the keys before the last and ten at the last, so that its popup is mapped afresh at the key,
// as ours is where the text before the key proposes nothing.
//
//   halvorin_key_probe DISPLAY_OURS DISPLAY_FLOOR [turns] [rounds] [case...]
//
// For each case the program starts itself twice, as the real window over the case's collection
// on one X server and as the floor on the other, and has them take turns of a few rounds each.
// In a round the child types the case's text but its last character through XTest, lets the
// popup settle, then presses the last key and follows the popup window on the server (XDamage,
// and its mapping) until it has been still for a while: the first change after the key is the
// first repaint, the last is the popup complete. Prints one JSON line per case.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include "Application.h"
#include "BenchCollections.h"
#include "BenchSite.h"
#include "CurrentDirectory.h"
#include "Halvorin.h"
#include "KeyDriver.h"
#include "NameCompleter.h"
#include "ProposalModel.h"
#include "ScreenScaling.h"
#include "namesearch/DescriptionIndex.h"
#include "namesearch/HanReadings.h"
#include "namesearch/NameIndex.h"

using namesearch::DescriptionIndex;
using namesearch::NameIndex;
using Milliseconds = KeyDriver::Milliseconds;

extern char** environ;

namespace {

// Long enough for every later part of a description search to have come in, which the event loop
// runs one after the other.
constexpr Milliseconds still_for{80};
// What the keys typed before the measured one start may queue up behind each other in the event
// loop, with no repaint between them.
constexpr Milliseconds settled_for{400};
constexpr Milliseconds longest_wait{5000};

enum class Listing { ordinary, worst_spaced, worst_both };

struct ProbeCase {
    const char* label;
    Listing listing;
    int entries;
    // Typed before the measured key, which is the last character; made at run time where null.
    const char32_t* typed;
};

// Every keystroke at 10,000 entries of the website's shape: the first character (the popup
// appears), two common characters, a label every entry's lines hold, pinyin initials; the same
// at 100,000; and the costliest keystrokes constructed, over the whole listing of the longest
// names made of the characters read the most ways: records filled with "ab ab …" that ends in the
// typed text, which the search can move along only a few bytes at a time; and typed initials that
// follow every name deep through its readings and then fail, over records made of the same
// initials, which end in them.
const ProbeCase cases[] = {
    {"10000/xiong", Listing::ordinary, 10'000, U"熊"},
    {"10000/xiaji", Listing::ordinary, 10'000, U"夏季"},
    {"10000/jijie", Listing::ordinary, 10'000, U"季节"},
    {"10000/xtz", Listing::ordinary, 10'000, U"xtz"},
    {"100000/xiaji", Listing::ordinary, 100'000, U"夏季"},
    {"100000/jijie", Listing::ordinary, 100'000, U"季节"},
    {"100000/xtz", Listing::ordinary, 100'000, U"xtz"},
    {"100000/worst_long_spaced", Listing::worst_spaced, 100'000, U"ab ab ab ab abb"},
    {"100000/worst_names_and_lines", Listing::worst_both, 100'000, nullptr},
};

// The initials of the characters read the most ways, twice, and a digit no name holds.
std::u32string deepInitials() {
    std::u32string typed;
    const std::vector<char32_t> characters = manyReadingCharacters();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < 12; ++k) {
            typed += static_cast<char32_t>(
                namesearch::han::syllableText(*namesearch::han::readingsOf(characters[k]).begin())
                    .front());
        }
    }
    return typed + U'9';
}

std::u32string typedFor(const ProbeCase& probe) {
    return probe.typed != nullptr ? std::u32string(probe.typed) : deepInitials();
}

const ProbeCase& caseNamed(const std::string& label) {
    for (const ProbeCase& probe : cases) {
        if (label == probe.label) {
            return probe;
        }
    }
    throw std::runtime_error("no case " + label);
}

struct Indexes {
    std::shared_ptr<const NameIndex> names;
    std::shared_ptr<const DescriptionIndex> descriptions;
};

Indexes indexesOf(const ProbeCase& probe) {
    if (probe.listing == Listing::ordinary) {
        const Collection& collection = collectionOf(probe.entries);
        return {std::make_shared<const NameIndex>(collection.names),
                std::make_shared<const DescriptionIndex>(descriptionIndexOf(collection))};
    }
    std::string line;
    if (probe.listing == Listing::worst_spaced) {
        // "ab ab … ab abb": the typed text at the very end of every entry's text.
        line = entryFilledWith("ab ");
        line.back() = 'b';
    } else {
        const std::string typed = QString::fromStdU32String(deepInitials()).toStdString();
        line = entryFilledWith(typed.substr(0, typed.size() - 1) + " ");
        line.replace(line.size() - typed.size(), typed.size(), typed);
    }
    const std::vector<std::string> lines{line};
    return {std::make_shared<const NameIndex>(worstNames()),
            std::make_shared<const DescriptionIndex>(worstNames(), [&lines](const std::string&) {
                return std::optional<std::vector<std::string>>(lines);
            })};
}

// The floor: a field whose completer shows ten rows it has not looked for, new ones at every key,
// taken from the collection's names so that they are drawn with the same glyphs. Made fresh, it
// shows them only for the whole typed text and none before it, so its popup is hidden until the
// last key.
class FloorWindow : public QWidget {
public:
    FloorWindow(std::vector<std::string> row_names, QString whole_text)
        : names(std::move(row_names)),
          whole(std::move(whole_text)),
          field(new QLineEdit(this)),
          rows(new QStringListModel(this)),
          completer(new QCompleter(rows, this)) {
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completer->setMaxVisibleItems(NameCompleter::screenful);
        connect(field, &QLineEdit::textEdited, this, [this] { showNextRows(); });
        field->setCompleter(completer);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addStretch();
        resize(640, 400);
    }

    QLineEdit* lineEdit() const { return field; }
    // Set from the driver's thread between rounds.
    void makeFresh(bool made_fresh) { fresh = made_fresh; }

private:
    void showNextRows() {
        QStringList next;
        if (fresh && field->text() != whole) {
            rows->setStringList(next);
            return;
        }
        for (int k = 0; k < NameCompleter::screenful; ++k) {
            next << QString::fromStdString(names[(first++) % names.size()]);
        }
        rows->setStringList(next);
    }

    std::vector<std::string> names;
    QString whole;
    std::atomic<bool> fresh{false};
    std::size_t first = 0;
    QLineEdit* field;
    QStringListModel* rows;
    QCompleter* completer;
};

// The child's side of the turns, on a thread of its own while the window's event loop runs:
// reads "turn N" and answers with N rounds' "first last" in milliseconds; "quit" ends the program.
// The floor also takes "fresh N", N rounds as the fresh floor.
void drive(const std::string& display, unsigned long popup, const ProbeCase& probe,
           FloorWindow* floor) {
    const std::u32string typed = typedFor(probe);
    const std::u32string before = typed.substr(0, typed.size() - 1);
    KeyDriver keys(display, popup, typed + U'a');
    // The toolkit reads the changed keyboard mapping first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto round = [&] {
        keys.type(before);
        keys.waitStill(settled_for, longest_wait);
        const KeyDriver::Changes changes = keys.typeAndWatch(typed.back(), still_for, longest_wait);
        keys.clearField();
        keys.waitStill(still_for, longest_wait);
        return changes;
    };
    round();
    round();
    if (floor != nullptr) {
        floor->makeFresh(true);
        round();
        floor->makeFresh(false);
    }
    std::cout << "ready" << std::endl;
    for (std::string command; std::getline(std::cin, command) && command != "quit";) {
        std::istringstream words(command);
        std::string word;
        int count = 0;
        words >> word >> count;
        if (floor != nullptr) {
            floor->makeFresh(word == "fresh");
        }
        std::ostringstream answer;
        for (int k = 0; k < count; ++k) {
            const KeyDriver::Changes changes = round();
            answer << changes.first.count() << ' ' << changes.last.count() << ' ';
        }
        std::cout << answer.str() << std::endl;
    }
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Once the window is active and its field has the focus, the driver starts.
void driveWhenFocused(QWidget* window, QLineEdit* field, const std::string& display,
                      const ProbeCase& probe, std::thread& driver, FloorWindow* floor = nullptr) {
    window->activateWindow();
    field->setFocus();
    auto* waiting = new QTimer(window);
    QObject::connect(waiting, &QTimer::timeout, window, [=, &driver, &probe] {
        if (!window->isActiveWindow() || !field->hasFocus()) {
            window->activateWindow();
            field->setFocus();
            return;
        }
        waiting->stop();
        const unsigned long popup = field->completer()->popup()->winId();
        driver =
            std::thread([display, popup, &probe, floor] { drive(display, popup, probe, floor); });
    });
    waiting->start(20);
}

int runOurs(const ProbeCase& probe, const std::string& display, char* program) {
    const Indexes indexes = indexesOf(probe);
    const BenchSite site;
    const CurrentDirectory inside(site.root());
    std::thread driver;
    int argc = 1;
    char* argv[] = {program, nullptr};
    const int status = runHalvorin(argc, argv, {}, [&](Halvorin& window) {
        auto* field = window.findChild<QLineEdit*>(QStringLiteral("line_edit"));
        auto* completer = window.findChild<NameCompleter*>(QStringLiteral("name_completer"));
        auto* model = qobject_cast<ProposalModel*>(field->completer()->model());
        // The data directory is empty; whenever the completer takes a listing of it into use,
        // the collection takes its place again.
        const auto useCollection = [model, &indexes] {
            model->setIndex(indexes.names, indexes.descriptions);
        };
        QObject::connect(completer, &NameCompleter::namesRefreshed, model, useCollection);
        useCollection();
        driveWhenFocused(&window, field, display, probe, driver);
    });
    driver.join();
    return status;
}

int runFloor(const ProbeCase& probe, const std::string& display, char* program) {
    std::vector<std::string> names = probe.listing == Listing::ordinary
                                         ? collectionOf(probe.entries).names
                                         : succulentNames(probe.entries);
    scaleWithTheScreen();
    int argc = 1;
    char* argv[] = {program, nullptr};
    QApplication app(argc, argv);
    FloorWindow window(std::move(names), QString::fromStdU32String(typedFor(probe)));
    window.show();
    std::thread driver;
    driveWhenFocused(&window, window.lineEdit(), display, probe, driver, &window);
    const int status = QApplication::exec();
    driver.join();
    return status;
}

// A child started with pipes to its input and output.
class Child {
public:
    Child(const std::string& kind, const std::string& label, const std::string& display) {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0 &&
                std::strncmp(*variable, "DISPLAY=", 8) != 0) {
                environment.emplace_back(*variable);
            }
        }
        environment.emplace_back("QT_QPA_PLATFORM=xcb");
        environment.emplace_back("DISPLAY=" + display);
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        std::vector<std::string> arguments{"/proc/self/exe", "--child", kind, label, display};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        to_child.reset(fdopen(in[1], "w"));
        from_child.reset(fdopen(out[0], "r"));
        if (spawned != 0 || !to_child || !from_child) {
            throw std::runtime_error("cannot start the probe's child");
        }
    }
    ~Child() {
        std::fputs("quit\n", to_child.get());
        std::fflush(to_child.get());
        int status = 0;
        waitpid(pid, &status, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    std::string ask(const std::string& command) {
        if (!command.empty()) {
            std::fputs((command + "\n").c_str(), to_child.get());
            std::fflush(to_child.get());
        }
        std::string line;
        for (int c; (c = std::fgetc(from_child.get())) != EOF && c != '\n';) {
            line += static_cast<char>(c);
        }
        return line;
    }

private:
    struct FileCloser {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    pid_t pid = 0;
    std::unique_ptr<FILE, FileCloser> to_child;
    std::unique_ptr<FILE, FileCloser> from_child;
};

struct Round {
    double first;
    double last;
};

std::vector<Round> turn(Child& child, int rounds, const char* kind = "turn") {
    std::istringstream answer(child.ask(kind + (" " + std::to_string(rounds))));
    std::vector<Round> found;
    Round round{};
    while (answer >> round.first >> round.last) {
        found.push_back(round);
    }
    if (static_cast<int>(found.size()) != rounds) {
        throw std::runtime_error("a child did not answer its turn");
    }
    return found;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianOf(const std::vector<Round>& rounds, double Round::*field) {
    std::vector<double> values;
    for (const Round& round : rounds) {
        values.push_back(round.*field);
    }
    return median(values);
}

// Where the target is a ratio to the floor's, the fresh floor's is measured beside it.
bool againstFresh(const ProbeCase& probe) {
    return probe.entries <= 10'000;
}

void measure(const ProbeCase& probe, const std::string& ours_display,
             const std::string& floor_display, int turns, int rounds) {
    Child ours("ours", probe.label, ours_display);
    Child floor("floor", probe.label, floor_display);
    if (ours.ask("") != "ready" || floor.ask("") != "ready") {
        throw std::runtime_error(std::string("a child did not start for ") + probe.label);
    }
    const bool fresh = againstFresh(probe);
    std::vector<Round> all_ours;
    std::vector<Round> all_floor;
    std::vector<Round> all_fresh;
    std::vector<double> ratios;
    std::vector<double> fresh_ratios;
    for (int k = 0; k < turns; ++k) {
        std::vector<Round> ours_turn;
        std::vector<Round> floor_turn;
        std::vector<Round> fresh_turn;
        // Ours first in one turn and last in the next, the floors between or around it.
        if (k % 2 == 0) {
            ours_turn = turn(ours, rounds);
            floor_turn = turn(floor, rounds);
            if (fresh) {
                fresh_turn = turn(floor, rounds, "fresh");
            }
        } else {
            if (fresh) {
                fresh_turn = turn(floor, rounds, "fresh");
            }
            floor_turn = turn(floor, rounds);
            ours_turn = turn(ours, rounds);
        }
        const double ours_complete = medianOf(ours_turn, &Round::last);
        ratios.push_back(ours_complete / medianOf(floor_turn, &Round::last));
        if (fresh) {
            fresh_ratios.push_back(ours_complete / medianOf(fresh_turn, &Round::last));
        }
        all_ours.insert(all_ours.end(), ours_turn.begin(), ours_turn.end());
        all_floor.insert(all_floor.end(), floor_turn.begin(), floor_turn.end());
        all_fresh.insert(all_fresh.end(), fresh_turn.begin(), fresh_turn.end());
    }
    double worst = 0;
    for (const Round& round : all_ours) {
        worst = std::max(worst, round.last);
    }
    std::printf(
        "{\"case\": \"%s\", \"typed\": \"%s\", \"entries\": %d, \"rounds\": %zu, "
        "\"ours_first_ms\": %.2f, "
        "\"ours_complete_ms\": %.2f, \"ours_worst_ms\": %.2f, \"floor_first_ms\": %.2f, "
        "\"floor_complete_ms\": %.2f, \"ratio\": %.3f",
        probe.label, QString::fromStdU32String(typedFor(probe)).toStdString().c_str(),
        probe.entries, all_ours.size(), medianOf(all_ours, &Round::first),
        medianOf(all_ours, &Round::last), worst, medianOf(all_floor, &Round::first),
        medianOf(all_floor, &Round::last), median(ratios));
    if (fresh) {
        std::printf(
            ", \"fresh_floor_first_ms\": %.2f, \"fresh_floor_complete_ms\": %.2f, "
            "\"fresh_ratio\": %.3f",
            medianOf(all_fresh, &Round::first), medianOf(all_fresh, &Round::last),
            median(fresh_ratios));
    }
    std::printf("}\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
            const ProbeCase& probe = caseNamed(argv[3]);
            return std::strcmp(argv[2], "ours") == 0 ? runOurs(probe, argv[4], argv[0])
                                                     : runFloor(probe, argv[4], argv[0]);
        }
        if (argc < 3) {
            std::cerr << "usage: " << argv[0]
                      << " DISPLAY_OURS DISPLAY_FLOOR [turns] [rounds] [case...]\n";
            return 2;
        }
        const int turns = argc > 3 ? std::stoi(argv[3]) : 6;
        const int rounds = argc > 4 ? std::stoi(argv[4]) : 4;
        std::vector<const ProbeCase*> chosen;
        for (int k = 5; k < argc; ++k) {
            chosen.push_back(&caseNamed(argv[k]));
        }
        if (chosen.empty()) {
            for (const ProbeCase& probe : cases) {
                chosen.push_back(&probe);
            }
        }
        for (const ProbeCase* probe : chosen) {
            measure(*probe, argv[1], argv[2], turns, rounds);
        }
    } catch (const std::exception& error) {
        std::cerr << "halvorin_key_probe: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
