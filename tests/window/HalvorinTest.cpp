/*
 * Drives a Halvorin window through its own widgets and checks what the picture panel, the text box
 * and the name field show afterwards. Entries and raw files go below the fixture's root before the
 * window that should find them is built, because the start-up picture is already needed during
 * construction. query() then sets a name and clicks the find button, and the results are read back
 * through the fixture's helpers. The closing tests swap or remove the icon file itself, and the
 * last runs the program as a separate process to see its exit code and error output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QGridLayout>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTest>

#include "ColourNear.h"
#include "Files.h"
#include "HostilePictures.h"
#include "PictureMakers.h"
#include "StatusTexts.h"
#include "WindowFixture.h"
#include "entrystore/EntryFiles.h"

using picturemakers::encodePng;
using picturemakers::makeGif;
using picturemakers::makeJpeg;
using picturemakers::makePng;
using picturemakers::noisePixels;
using picturemakers::pngDeclaring;

namespace fs = std::filesystem;

namespace {

class HalvorinTest : public ::testing::Test, public WindowFixture {
protected:
    // Goes through a real click on the button, so the window's own signal wiring is tested too.
    // QTest delivers the click before it returns, which is why callers can check the panel at
    // once.
    void query(Halvorin& window, const QString& name) {
        widget<QLineEdit>(window, "line_edit")->setText(name);
        QTest::mouseClick(widget<QPushButton>(window, "button_find"), Qt::LeftButton);
    }
};

TEST_F(HalvorinTest, BuildsTheWindowAsLaidOut) {
    Halvorin window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brinmoor-微信公众号:Ostrevo"));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.size(), QSize(600, 400));

    struct Cell {
        const char* name;
        QString text;
        int row, column, row_span, column_span;
    };
    // The rows stand in the order in which the grid holds its items, because the loop below pairs
    // them by index. Spans tie the edges together: the tip starts at column 0 and spans 31, so it
    // ends at column 30, just where the name field (1 + 30) ends.
    const Cell cells[] = {
        {"label_name", QStringLiteral("多肉名称: "), 0, 0, 1, 1},
        {"line_edit", QString(), 0, 1, 1, 30},
        {"button_find", QStringLiteral("查询"), 0, 31, 1, 1},
        {"button_random", QStringLiteral("随机读取"), 0, 32, 1, 1},
        {"button_update", QStringLiteral("数据更新"), 0, 33, 1, 1},
        {"tip_label", idle_status, 1, 0, 1, 31},
        {"label_result", QStringLiteral("查询结果:"), 2, 0, 1, 1},
        {"text_result", QString(), 3, 0, 1, 34},
        {"show_label", QString(), 3, 34, 1, 1},
    };
    auto* grid = qobject_cast<QGridLayout*>(window.layout());
    ASSERT_NE(grid, nullptr);
    // Has to stop the test on a mismatch: the count bounds the index into cells, and a tenth item
    // would read past the array.
    ASSERT_EQ(grid->count(), 9);
    for (int index = 0; index < grid->count(); ++index) {
        const Cell& cell = cells[index];
        QWidget* placed = grid->itemAt(index)->widget();
        ASSERT_EQ(placed->objectName(), QString::fromLatin1(cell.name)) << "grid order";
        int row, column, row_span, column_span;
        grid->getItemPosition(index, &row, &column, &row_span, &column_span);
        EXPECT_EQ(std::tie(row, column, row_span, column_span),
                  std::tie(cell.row, cell.column, cell.row_span, cell.column_span))
            << cell.name;
        // QTextEdit has no "text" property, and asking for an unknown one gives an invalid
        // QVariant, which would skip the comparison below without a word.
        const QVariant text =
            placed->property(placed->inherits("QTextEdit") ? "plainText" : "text");
        // The std::string makes this compare characters instead of pointers. The panel is left out
        // here because it holds a picture, which is checked after the loop.
        if (text.isValid() && cell.name != std::string("show_label")) {
            EXPECT_EQ(text.toString(), cell.text) << cell.name;
        }
    }
    auto* panel = widget<QLabel>(window, "show_label");
    EXPECT_EQ(panel->minimumSize(), QSize(300, 300));
    EXPECT_EQ(panel->maximumSize(), QSize(300, 300));
    EXPECT_EQ(panel->pixmap(Qt::ReturnByValue).size(), QSize(300, 300));
}

TEST_F(HalvorinTest, QueryShowsPictureAndElevenLinesOneBlankLineApart) {
    placeEntry("熊童子", makeJpeg(600, 450, Qt::red), elevenLines("x"));
    Halvorin window;
    // Text already in the box must be replaced, not added to; the exact comparison at the end
    // would catch a remainder.
    widget<QTextEdit>(window, "text_result")->setPlainText("typed by the user");

    query(window, QStringLiteral("熊童子"));

    EXPECT_TRUE(near(panelCentre(window), Qt::red));
    const QString expected = QString::fromStdString(
        "行0: x\n\n行1: x\n\n行2: x\n\n行3: x\n\n行4: x\n\n行5: x\n\n行6: x\n\n行7: x\n\n行8: "
        "x\n\n行9: "
        "x\n\n行10: x");
    EXPECT_EQ(description(window), expected);
}

TEST_F(HalvorinTest, PngStoredAsJpegNameShowsLikeAJpeg) {
    placeEntry("png", makePng(1200, 900, Qt::green), elevenLines("p"));
    Halvorin window;
    query(window, "png");
    EXPECT_TRUE(near(panelCentre(window), Qt::green));
    EXPECT_EQ(widget<QLabel>(window, "show_label")->pixmap(Qt::ReturnByValue).size(),
              QSize(300, 300));
}

TEST_F(HalvorinTest, NamesWithoutAnEntryChangeNothing) {
    placeEntry("known", makeJpeg(50, 50, Qt::blue), elevenLines("k"));
    // Makes the absolute path in the list below name a directory that exists, so that it is not
    // turned down merely for being absent.
    fs::create_directories(root / "outside");
    Halvorin window;
    query(window, "known");
    // A known entry is shown first so that there is a picture and a text to lose; both are
    // compared again after each name.
    const qint64 shown = panelKey(window);
    const QString text = description(window);

    // "known " differs from the entry by its last space alone. If names were trimmed, the text
    // would come out the same, so for this one the panel's key is the check that counts.
    for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."),
                                QStringLiteral("../succulents/known"), QStringLiteral("a\\b"),
                                QString::fromStdString((root / "outside").string()),
                                QStringLiteral("known "), QStringLiteral("missing")}) {
        query(window, name);
        EXPECT_EQ(panelKey(window), shown) << name.toStdString();
        EXPECT_EQ(description(window), text) << name.toStdString();
    }
}

TEST_F(HalvorinTest, EnterInTheNameFieldDoesNothing) {
    placeEntry("known", makeJpeg(50, 50, Qt::blue), elevenLines("k"));
    Halvorin window;
    const qint64 shown = panelKey(window);
    auto* name = widget<QLineEdit>(window, "line_edit");
    // The name has an entry, so a query started by either key would fill the description, which
    // must stay empty.
    name->setText("known");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Enter);
    EXPECT_EQ(panelKey(window), shown);
    EXPECT_EQ(description(window), QString());
}

TEST_F(HalvorinTest, RandomReadOfAPlainFileOnlyFillsTheNameField) {
    writeFile(dataDir() / "stray.txt", "not an entry");
    Halvorin window;
    const qint64 shown = panelKey(window);

    QTest::mouseClick(widget<QPushButton>(window, "button_random"), Qt::LeftButton);

    // The draw takes in plain files too: the name reaches the field, but with no entry behind it
    // the panel and the text stay as they were.
    EXPECT_EQ(widget<QLineEdit>(window, "line_edit")->text(), "stray.txt");
    EXPECT_EQ(panelKey(window), shown);
    EXPECT_EQ(description(window), QString());
}

TEST_F(HalvorinTest, RandomReadShowsTheOnlyEntry) {
    // With a single entry the random choice has one possible outcome, so the test can expect exact
    // results.
    placeEntry("唯一", makeJpeg(300, 300, Qt::blue), elevenLines("u"));
    Halvorin window;
    QTest::mouseClick(widget<QPushButton>(window, "button_random"), Qt::LeftButton);
    EXPECT_EQ(widget<QLineEdit>(window, "line_edit")->text(), QStringLiteral("唯一"));
    EXPECT_TRUE(near(panelCentre(window), Qt::blue));
    EXPECT_TRUE(description(window).startsWith(QStringLiteral("行0: u")));
}

TEST_F(HalvorinTest, UndecodablePictureShowsPlaceholderAndStillTheDescription) {
    placeEntry("before", makeJpeg(80, 80, Qt::red), elevenLines("b"));
    placeEntry("broken", "this is not a picture", elevenLines("broken"));
    // 30000 by 30000 is 900 million pixels, about 3.6 GB at four bytes each, declared by a file
    // that need not hold them.
    placeEntry("huge", pngDeclaring(30000, 30000), elevenLines("huge"));
    placeEntry("svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>",
               elevenLines("svg"));
    placeEntry("folder", "", elevenLines("folder"));
    // The picture's name must be free before a directory can take it, so the removal comes first.
    fs::remove(dataDir() / "folder" / entrystore::picture_file_name);
    fs::create_directory(dataDir() / "folder" / entrystore::picture_file_name);
    Halvorin window;
    for (const char* name : {"broken", "huge", "svg", "folder"}) {
        // Puts the red picture back each round. Without it, a placeholder left by the previous
        // name would pass for the one expected now.
        query(window, "before");
        query(window, name);
        EXPECT_FALSE(near(panelCentre(window), Qt::red)) << name;
        EXPECT_TRUE(description(window).startsWith(QString("行0: ") + name)) << name;
    }
}

TEST_F(HalvorinTest, UnreadableRecordShowsNewPictureAndANoteNotTheOldText) {
    placeEntry("before", makeJpeg(80, 80, Qt::red), elevenLines("b"));
    placeEntry("cut", makeJpeg(80, 80, Qt::blue), elevenLines("c"));
    const std::string record = readFile(dataDir() / "cut" / entrystore::record_file_name);
    // Keeps the first half of the bytes, so the record begins as a proper one and breaks off; a
    // record of 101 bytes would keep 50.
    writeFile(dataDir() / "cut" / entrystore::record_file_name,
              record.substr(0, record.size() / 2));
    Halvorin window;
    query(window, "before");
    query(window, "cut");
    EXPECT_TRUE(near(panelCentre(window), Qt::blue));
    // Both entries' texts begin with this, so its absence rules out the earlier description as
    // well as a half-read new one.
    EXPECT_FALSE(description(window).contains(QStringLiteral("行0")));
    EXPECT_TRUE(description(window).contains(QStringLiteral("描述")));
}

TEST_F(HalvorinTest, RandomReadWithoutEntriesHintsAtAnUpdate) {
    // The order matters: the first round needs the data directory present but empty, and the
    // second deletes it. Each round builds its own window, so a hint can't be left over from the
    // round before.
    for (const bool remove_directory : {false, true}) {
        if (remove_directory) {
            fs::remove_all(dataDir());
        }
        Halvorin window;
        widget<QLineEdit>(window, "line_edit")->setText("kept");
        QTest::mouseClick(widget<QPushButton>(window, "button_random"), Qt::LeftButton);
        EXPECT_EQ(widget<QLineEdit>(window, "line_edit")->text(), "kept");
        EXPECT_TRUE(description(window).contains(QStringLiteral("数据更新")));
    }
}

// The largest difference of any sample between two pictures of one size, premultiplied alike.
int largestDifference(const QImage& actual, const QImage& expected) {
    // Both go to one format so that equal offsets hold the same sample. The loops take their
    // bounds from the first picture alone, so the caller must make sure of equal sizes beforehand.
    const QImage a = actual.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Four samples a pixel: a row 48 pixels wide has 192. The bytes widen to int before the
        // subtraction, so 10 - 12 is -2 and counts as 2 instead of wrapping round.
        for (int x = 0; x < a.width() * 4; ++x) {
            largest = std::max(largest, std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]));
        }
    }
    return largest;
}

// The start-up picture is decoded once for the panel and the window's icon: the icon must still be
// the file's pixels, whatever samples its decoder left them in.
TEST_F(HalvorinTest, WindowIconShowsTheIconFilesPixels) {
    const fs::path icon = root / "resources" / "icon" / "icon.png";
    const struct {
        const char* kind;
        std::string bytes;
    } icons[] = {
        {"the program's own", readFile(icon)},
        {"grey PNG", encodePng(noisePixels(48, 32, 1))},
        {"RGB PNG", encodePng(noisePixels(48, 32, 3))},
        {"PNG of uneven transparency", encodePng(noisePixels(48, 32, 4))},
        {"GIF, through Qt's reader", makeGif(40, 24, QColor(200, 60, 20))},
        {"JPEG, read by Qt for the icon", makeJpeg(40, 24, QColor(200, 60, 20))},
    };
    for (const auto& [kind, bytes] : icons) {
        writeFile(icon, bytes);
        // Qt's own reading of the same file is the yardstick. It must not be null, since an empty
        // picture has no samples to differ in.
        const QImage expected(QString::fromStdString(icon.string()));
        ASSERT_FALSE(expected.isNull()) << kind;
        // Built after the file is written, once for each kind, because the icon is taken from the
        // file at construction.
        Halvorin window;
        const QImage shown = window.windowIcon().pixmap(expected.size()).toImage();
        ASSERT_EQ(shown.size(), expected.size()) << kind;
        // Premultiplying rounds apart by one at most.
        EXPECT_LE(largestDifference(shown, expected), 1) << kind;
    }
}

TEST_F(HalvorinTest, StartupPictureMissingOrUnusableFailsConstruction) {
    fs::remove(root / "resources" / "icon" / "icon.png");
    EXPECT_THROW(Halvorin window, StartupError);
    // Now the file exists but can't be decoded, which must end in the same exception as a missing
    // one.
    writeFile(root / "resources" / "icon" / "icon.png", "garbage");
    EXPECT_THROW(Halvorin window, StartupError);
}

TEST_F(HalvorinTest, ProgramStartedWithoutItsIconExitsNonZeroNamingTheFile) {
    fs::remove(root / "resources" / "icon" / "icon.png");
    QProcess program;
    // Starts from the full environment, since a set holding only the platform would take away
    // whatever else the program needs to start, such as library paths.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    // The icon is looked for relative to the working directory, so this points the program at the
    // root whose icon was removed.
    program.setWorkingDirectory(QString::fromStdString(root.path().string()));
    // Named on the command line too, since on Windows the program names a platform there.
    program.start(QStringLiteral(HALVORIN_BINARY), {"-platform", "offscreen"});
    // Also false when the program could not be started; the exit code below means something only
    // once it has ended.
    ASSERT_TRUE(program.waitForFinished(30'000));
    EXPECT_NE(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardError().contains("resources/icon/icon.png"));
}

}  // namespace
