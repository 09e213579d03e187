/*
 * Runs the whole path once: the demo site in its own process, an update started by a click, the
 * saved entries, then a query for one plant. DemoSite starts the server and learns its address
 * from the first line it prints, which becomes the crawler's site root. The query reads what the
 * update stored, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "StatusTexts.h"
#include "WindowFixture.h"

namespace fs = std::filesystem;

using crawler::CrawlerSettings;
using entrystore::EntryStore;

namespace {

// The bundled demo site on a free port, for the life of the object.
class DemoSite {
public:
    DemoSite() {
        server.setProgram(QStringLiteral(DEMO_SITE_BINARY));
        server.setArguments(
            {"0", QString::fromStdString(
                      (fs::path(HALVORIN_SOURCE_DIR) / "resources" / "demo-site").string())});
        server.start();
        server.waitForReadyRead(10'000);
        const QRegularExpressionMatch address =
            QRegularExpression(R"(http://127\.0\.0\.1:\d+)").match(server.readLine());
        // Port 0 lets the system choose, so the real port is known only from this line. Without a
        // match the root is empty, which the test checks first.
        root = address.captured(0).toStdString();
    }
    ~DemoSite() {
        server.terminate();
        server.waitForFinished(5'000);
    }

    QProcess server;
    std::string root;
};

class EndToEndTest : public ::testing::Test, public WindowFixture {};

TEST_F(EndToEndTest, UpdateFromTheDemoSiteThenQueryAPlant) {
    DemoSite site;
    ASSERT_FALSE(site.root.empty()) << "the demo site did not start";
    CrawlerSettings settings;
    settings.site_root = site.root;
    Halvorin window(settings);
    window.show();

    WindowSignals seen(window);
    auto* button = widget<QPushButton>(window, "button_update");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_FALSE(button->isEnabled());
    // Three pages of eight plants, each followed by a pause of up to a second.
    ASSERT_TRUE(seen.waitForEnd(120'000));
    EXPECT_TRUE(button->isEnabled());
    ASSERT_EQ(widget<QLabel>(window, "tip_label")->text(), idle_status);
    // Three pages of eight plants make 24 entries; a single one skipped or saved twice under
    // another name changes the count.
    EXPECT_EQ(EntryStore(dataDir()).listNames().size(), 24u);

    // Taken after the update, so that a different key below is the query's doing.
    const qint64 startup_picture = panelKey(window);
    widget<QLineEdit>(window, "line_edit")->setText(QStringLiteral("熊童子"));
    QTest::mouseClick(widget<QPushButton>(window, "button_find"), Qt::LeftButton);

    EXPECT_NE(panelKey(window), startup_picture);
    EXPECT_EQ(widget<QLabel>(window, "show_label")->pixmap(Qt::ReturnByValue).size(),
              QSize(300, 300));
    const QStringList lines = description(window).split(QStringLiteral("\n\n"));
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("繁殖: ")));
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("中文种名: 熊童子")));
    EXPECT_EQ(lines[10], QStringLiteral("英文学名: Cotyledon tomentosa"));
}

}  // namespace
