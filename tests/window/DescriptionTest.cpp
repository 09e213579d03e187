/*
 * Checks how an entry's description lines become the text in the result box. The window tests
 * store a record, query it through the button and compare what the box holds, so they cover the
 * way from disk to widget. The last test calls `descriptionText` directly with lines chosen to hit
 * each of its limits.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTextDocument>

#include "DescriptionText.h"
#include "Files.h"
#include "WindowFixture.h"

using entrystore::EntryStore;

namespace {

const QString ellipsis(QChar(0x2026));

class DescriptionTest : public ::testing::Test, public WindowFixture {
protected:
    // Each call overwrites the same entry and opens a new window, so no text is left from the call
    // before. The block count is kept in `blocks` because the window is gone on return.
    QString queried(const std::vector<std::string>& intro) {
        placeEntry("entry", "", intro);
        Halvorin window;
        widget<QLineEdit>(window, "line_edit")->setText("entry");
        QTest::mouseClick(widget<QPushButton>(window, "button_find"), Qt::LeftButton);
        blocks = widget<QTextEdit>(window, "text_result")->document()->blockCount();
        return description(window);
    }

    static QString joined(const std::vector<std::string>& intro) {
        QStringList lines;
        for (const std::string& line : intro) {
            lines << QString::fromStdString(line);
        }
        return lines.join(QStringLiteral("\n\n"));
    }

    int blocks = 0;
};

TEST_F(DescriptionTest, WebsiteTextIsShownAsTextWhateverItLooksLike) {
    writeFile(root / "local.png", "not to be loaded");
    const std::string local = (root / "local.png").string();
    for (const std::string& first :
         {"繁殖: 扦插<img src=\"" + local + "\"><!--", std::string("<b>"),
          std::string("<html><body>x"), std::string("繁殖: &lt;i&gt; &amp; <br>")}) {
        SCOPED_TRACE(first);
        // Read as markup, the first line would lose its tags, and the unclosed comment could
        // swallow the ten lines after it. Eleven lines with ten blank ones between them make 21
        // blocks.
        std::vector<std::string> intro = elevenLines("x");
        intro[0] = first;
        EXPECT_EQ(queried(intro), joined(intro));
        EXPECT_EQ(blocks, 21) << "eleven lines, one blank line between each pair";
    }
}

TEST_F(DescriptionTest, AnOverlongLineIsCutForTheEyeOnlyAndTheRecordKeepsItWhole) {
    std::vector<std::string> intro = elevenLines("x");
    intro[5] = std::string(200'000, 'w');
    const QStringList lines = queried(intro).split(QStringLiteral("\n\n"));
    ASSERT_EQ(lines.size(), 11);
    // 999 characters and the ellipsis make 1000, the longest a shown line gets.
    EXPECT_EQ(lines[5], QString(999, 'w') + ellipsis);
    EXPECT_EQ(lines[10], QStringLiteral("行10: x"));
    EXPECT_EQ(EntryStore(dataDir()).loadRecord("entry"), intro);
}

TEST(DescriptionText, BoundsWhatIsLaidOutAndKeepsTheLinesApart) {
    const std::string drop = "💧";
    std::string drops;
    for (int k = 0; k < 600; ++k) {
        drops += drop;
    }
    const std::string accent = "\xCC\x81";  // U+0301, a combining acute accent
    std::string accents;
    for (int k = 0; k < 40; ++k) {
        accents += accent;
    }
    auto repeated = [](const QString& text, int times) {
        QString out;
        for (int k = 0; k < times; ++k) {
            out += text;
        }
        return out;
    };
    struct Case {
        const char* what;
        std::vector<std::string> intro;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        {"line breaks inside a line", {"a\nb\r\nc\u2028d\u2029e\vf", "g"}, {"a b  c d e f", "g"}},
        {"a cut never splits a surrogate pair",
         {drops},
         {repeated(QString::fromStdString(drop), 499) + ellipsis}},
        {"a run of marks shortened to thirty",
         {"a" + accents + "b"},
         {"a" + repeated(QString::fromStdString(accent), 30) + "b"}},
        {"lines past the whole's budget", std::vector<std::string>(6, std::string(1000, 'x')),
         QStringList{QString(1000, 'x'), QString(1000, 'x'), QString(1000, 'x'), QString(1000, 'x'),
                     ellipsis, ellipsis}},
        {"lines past the thirty-second", std::vector<std::string>(40, "y"),
         QString(32, 'y').split(QString(), Qt::SkipEmptyParts) << ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(descriptionText(c.intro), c.shown.join(QStringLiteral("\n\n")));
    }
}

}  // namespace
