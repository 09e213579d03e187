#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "StatusTexts.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int start_ms = 10'000;
constexpr int probe_ms = 30'000;

const QString longest_progress = progressStatus(100000, 100000);

// A virtual X server of its own, on a display it picks itself, reporting 100 dpi from its size as
// a monitor of that density would.
class XServer {
public:
    XServer() {
        // -displayfd 1: the server names its display on its output once it accepts clients.
        server.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("1600x1200x24"), QStringLiteral("-dpi"),
                      QStringLiteral("100")});
        while (server.waitForReadyRead(start_ms) && !server.canReadLine()) {
        }
        if (server.canReadLine()) {
            display = QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed();
        }
    }
    ~XServer() {
        server.kill();
        server.waitForFinished();
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server did not start.
    QString display;

    // What a desktop's display setting does: the density among the server's resources.
    bool setXftDpi(int dpi) const {
        QProcess xrdb;
        xrdb.setProcessEnvironment(environment());
        xrdb.start(QStringLiteral("xrdb"), {QStringLiteral("-nocpp"), QStringLiteral("-merge")});
        xrdb.write(QStringLiteral("Xft.dpi: %1\n").arg(dpi).toLatin1());
        xrdb.closeWriteChannel();
        return xrdb.waitForFinished(start_ms) && xrdb.exitStatus() == QProcess::NormalExit &&
               xrdb.exitCode() == 0;
    }

    // Only this display: no scale factor, font density or platform of the test's own surroundings.
    QProcessEnvironment environment() const {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                                 "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
                                 "QT_DEVICE_PIXEL_RATIO", "QT_QPA_PLATFORMTHEME"}) {
            variables.remove(QString::fromLatin1(name));
        }
        // In a sanitizer build: Qt's X11 platform leaves its D-Bus and GL driver allocations at
        // exit, which are no fault of the program; the offscreen window tests hold its own code to
        // no leaks.
        variables.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        variables.insert(QStringLiteral("DISPLAY"), display);
        variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return variables;
    }

private:
    QProcess server;
};

// The numbers a probe printed on its one line, or nothing when it failed.
std::optional<std::vector<int>> runProbe(const XServer& server, const QString& program,
                                         const QStringList& arguments, const fs::path& directory) {
    QProcess probe;
    probe.setProcessEnvironment(server.environment());
    probe.setWorkingDirectory(QString::fromStdString(directory.string()));
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(program, arguments);
    if (!probe.waitForFinished(probe_ms) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        probe.kill();
        probe.waitForFinished();
        return std::nullopt;
    }
    std::vector<int> numbers;
    for (const QString& field : QString::fromLatin1(probe.readAllStandardOutput())
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        numbers.push_back(field.trimmed().toInt());
    }
    return numbers;
}

struct Density {
    const char* name;
    std::optional<int> xft_dpi;  // none: the desktop sets no density
    int panel_side;              // in the screen's pixels
    // Scaled, the window lays its text out at 96 dpi and draws it larger, so each character's
    // advance is rounded at the smaller size; a plain program lays it out at the display's own
    // resolution. Their widths may part by up to one of the window's own pixels, no more.
    int width_slack;
};

void PrintTo(const Density& density, std::ostream* out) {
    *out << density.name;
}

class XServerWindowTest : public ::testing::TestWithParam<Density> {};

// The window beside a plain Qt program without scaling, on the same display: the panel is its 300
// pixels at 100 % and grows only with a density the desktop sets, and the status line's text,
// idle and at the largest counts, is drawn exactly as a plain label draws the same text.
TEST_P(XServerWindowTest, TheWindowIsDrawnAsThePlainProgramsAre) {
    const Density density = GetParam();
    const XServer server;
    ASSERT_FALSE(server.display.isEmpty()) << "Xvfb did not start";
    if (density.xft_dpi) {
        ASSERT_TRUE(server.setXftDpi(*density.xft_dpi)) << "xrdb failed";
    }
    TempDir folder;
    fs::create_directories(folder / "resources" / "icon");
    fs::copy_file(fs::path(HALVORIN_SOURCE_DIR) / "resources" / "icon" / "icon.png",
                  folder / "resources" / "icon" / "icon.png");

    const auto window =
        runProbe(server, QStringLiteral(WINDOW_PROBE_BINARY), {longest_progress}, folder.path());
    ASSERT_TRUE(window && window->size() == 6) << "the window probe failed";
    EXPECT_EQ((*window)[0], density.panel_side) << "panel width";
    EXPECT_EQ((*window)[1], density.panel_side) << "panel height";
    const QString texts[] = {idle_status, longest_progress};
    for (std::size_t at = 0; at < 2; ++at) {
        const auto plain =
            runProbe(server, QStringLiteral(PLAIN_LABEL_PROBE_BINARY), {texts[at]}, folder.path());
        ASSERT_TRUE(plain && plain->size() == 2) << "the plain label probe failed";
        const std::string what =
            texts[at].toStdString() + ": status line's text beside a plain label's";
        EXPECT_NEAR((*window)[2 + 2 * at], (*plain)[0], density.width_slack) << what << " width";
        EXPECT_EQ((*window)[3 + 2 * at], (*plain)[1]) << what << " height";
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, XServerWindowTest,
                         ::testing::Values(Density{"NoXftDpiAt100Dpi", std::nullopt, 300, 0},
                                           Density{"XftDpi96", 96, 300, 0},
                                           Density{"XftDpi192", 192, 600, 2}),
                         [](const ::testing::TestParamInfo<Density>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
