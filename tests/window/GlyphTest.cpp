#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "Files.h"
#include "SiteFixture.h"
#include "WindowFixture.h"
#include "entrystore/EntryFiles.h"

namespace fs = std::filesystem;

using crawler::CrawlerSettings;

namespace {

// Whether Qt draws `code_point` in `font`, or in one of the fallback fonts it picks for it, with a
// real glyph. Glyph 0 is a font's missing-glyph box, which Qt keeps when no font has one.
bool hasGlyph(uint code_point, const QFont& font) {
    QTextLayout layout(QString::fromUcs4(&code_point, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    bool drawn = !runs.isEmpty();
    for (const QGlyphRun& run : runs) {
        drawn = drawn && run.rawFont().supportsCharacter(code_point);
        for (const quint32 glyph : run.glyphIndexes()) {
            drawn = drawn && glyph != 0;
        }
    }
    return drawn;
}

struct ShownText {
    QString text;
    QFont font;
};

class GlyphTest : public ::testing::Test, public WindowFixture {
protected:
    // Every text the window shows right now, with the font of the widget that shows it.
    void lookAt(const Halvorin& window) {
        shown.push_back({window.windowTitle(), window.font()});
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            shown.push_back({label->text(), label->font()});
        }
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            shown.push_back({button->text(), button->font()});
        }
        const QTextEdit* box = widget<QTextEdit>(window, "text_result");
        shown.push_back({box->toPlainText(), box->font()});
    }

    // "U+2B50 ⭐ in "易活度: ⭐⭐⭐"" for each character drawn as a box, one a line.
    std::string boxes() const {
        std::map<uint, QString> missing;
        for (const ShownText& each : shown) {
            for (const QString& line : each.text.split(QLatin1Char('\n'))) {
                for (const uint code_point : line.toUcs4()) {
                    if (!QChar::isSpace(code_point) && !hasGlyph(code_point, each.font)) {
                        missing.emplace(code_point, line);
                    }
                }
            }
        }
        QString list;
        for (const auto& [code_point, line] : missing) {
            list += QStringLiteral("U+%1 %2 in \"%3\"\n")
                        .arg(QString::number(code_point, 16).toUpper().rightJustified(4, '0'),
                             QString::fromUcs4(&code_point, 1), line);
        }
        return list.toStdString();
    }

    std::vector<ShownText> shown;
};

// Crawls a local site whose two plants carry every rating symbol and every line label, one with a
// line the site leaves empty ("未知"), and shows the notes the window has for an empty collection
// and an unreadable entry.
TEST_F(GlyphTest, EveryCharacterTheWindowShowsHasAGlyph) {
    if (!hasSystemFonts()) {
        GTEST_SKIP() << "this platform lists no fonts of the system's";
    }
    SiteFixture site;
    site.servePages({{{"a1", "Plant a1"}, {"a2", "Plant a2"}}});
    site.server.serve("/plants/a2.html", readFile(fs::path(HALVORIN_FIXTURES_DIR) / "pages" /
                                                  "detail_cells_first_text.html"));
    CrawlerSettings settings = site.settings();
    settings.savedir = dataDir();
    Halvorin window(settings);
    lookAt(window);
    window.randomRead();
    lookAt(window);

    WindowSignals seen(window);
    auto* update = widget<QPushButton>(window, "button_update");
    QTest::mouseClick(update, Qt::LeftButton);
    ASSERT_TRUE(seen.waitForEnd(20'000)) << "the update did not end";
    ASSERT_TRUE(update->isEnabled());
    const QLabel* tip_label = widget<QLabel>(window, "tip_label");
    for (const QString& status : seen.statusTexts()) {
        shown.push_back({status, tip_label->font()});
    }

    for (const char* name : {"Plant a1", "Plant a2"}) {
        widget<QLineEdit>(window, "line_edit")->setText(QString::fromUtf8(name));
        window.find();
        lookAt(window);
    }
    std::ofstream(dataDir() / "Plant a1" / entrystore::record_file_name, std::ios::binary)
        << "not a record";
    widget<QLineEdit>(window, "line_edit")->setText(QStringLiteral("Plant a1"));
    window.find();
    lookAt(window);

    QString everything;
    for (const ShownText& each : shown) {
        everything += each.text;
    }
    for (const QString& needed : {QStringLiteral("⭐"), QStringLiteral("☀"), QStringLiteral("💧"),
                                  QStringLiteral("未知"), QStringLiteral("正在")}) {
        ASSERT_TRUE(everything.contains(needed))
            << "the window never showed " << needed.toStdString();
    }
    const std::string missing = boxes();
    EXPECT_TRUE(missing.empty()) << "drawn as empty boxes:\n" << missing;
}

}  // namespace
