#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "ColourNear.h"
#include "CompletionFixture.h"
#include "NameCompleter.h"
#include "PanelColours.h"
#include "PictureMakers.h"
#include "ProposalDelegate.h"
#include "ProposalModel.h"
#include "ProposalPictures.h"
#include "WindowFixture.h"
#include "entrystore/EntryStore.h"

using picturemakers::makeJpeg;
using picturemakers::makeWebp;

namespace {

// A description line holding 夏季 far into it, the match with 30 characters on either side.
std::vector<std::string> describedLines() {
    return {
        "浇水说明: 耐旱，见干见湿，盆土干透再浇水，避免积水烂根，夏季高温时少浇水，"
        "冬季低于五度时保持盆土干燥，春秋两季生长旺盛。"};
}

class ProposalPicturesTest : public ::testing::Test, public CompletionFixture {
protected:
    static ProposalPictures* pictures(const Halvorin& window) {
        return window.findChild<ProposalPictures*>(QStringLiteral("proposal_pictures"));
    }
    // Waits until the popup has shown the row's picture, and returns the colour at its centre.
    static QColor pictureCentre(Halvorin& window, int row) {
        const QString name = popup(window)->model()->index(row, 0).data(Qt::EditRole).toString();
        QSignalSpy ready(pictures(window), &ProposalPictures::pictureReady);
        while (pictures(window)->find(name) == nullptr) {
            if (!ready.wait(10'000)) {
                ADD_FAILURE() << "no picture for " << name.toStdString();
                return {};
            }
        }
        const QRect rect = popup(window)->visualRect(popup(window)->model()->index(row, 0));
        const int side = ProposalDelegate::pictureSide(QFontMetrics(popup(window)->font()));
        const QImage shown = popup(window)->viewport()->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        return shown.pixelColor(qRound((rect.left() + side / 2 + 2) * ratio),
                                qRound(rect.center().y() * ratio));
    }
};

// The popup opens as wide as a description row needs to show its name and line_characters of its
// line, within the window's width and the screen; it shows ten whole rows and no part of another.
TEST_F(ProposalPicturesTest, ThePopupIsAsWideAsItsRowsNeedWithinTheWindow) {
    for (int k = 0; k < 14; ++k) {
        placeEntry("熊童子" + std::to_string(k), makeJpeg(16, 16, Qt::red), describedLines());
    }
    placeEntry("玉露", makeJpeg(16, 16, Qt::red), {"叶片: 肥厚"});
    std::string long_name;
    for (int k = 0; k < 60; ++k) {
        long_name += "长";
    }
    placeEntry(long_name, makeJpeg(16, 16, Qt::red), {"季节: 冬型种，秋冬生长"});
    Halvorin window;
    open(window);
    const struct {
        const char* what;
        QString typed;
        int rows;
        // Whether the window is too narrow for the row.
        bool bounded;
    } cases[] = {
        {"a name row", QStringLiteral("玉露"), 1, false},
        {"description rows", QStringLiteral("夏季"), 14, false},
        {"a name longer than the window", QStringLiteral("冬型"), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        commit(window, c.typed);
        QAbstractItemView* view = popup(window);
        ASSERT_TRUE(view->isVisible());
        ASSERT_EQ(view->model()->rowCount(), c.rows);
        // As wide as the field, unless the field reaches past a screen narrower than the window.
        EXPECT_GE(view->width(),
                  std::min(field(window)->width(), window.screen()->availableGeometry().width()));
        EXPECT_LE(view->width(), std::max(window.width(), field(window)->width()));
        EXPECT_LE(view->frameGeometry().right(), window.screen()->availableGeometry().right());

        const QModelIndex first = view->model()->index(0, 0);
        const QFontMetrics metrics(view->font());
        QString wanted = first.data(Qt::EditRole).toString();
        if (!first.data(ProposalModel::line_role).isNull()) {
            wanted += QStringLiteral("   ") + first.data(ProposalModel::line_role)
                                                  .toString()
                                                  .left(ProposalDelegate::line_characters);
        }
        const int text_room = view->viewport()->width() - ProposalDelegate::pictureSide(metrics);
        // A dense screen of the offscreen platform is smaller than the window.
        const QRect free = window.screen()->availableGeometry();
        const QRect placed = view->frameGeometry();
        if (c.bounded) {
            EXPECT_LT(text_room, metrics.horizontalAdvance(wanted))
                << "the window did not bound it";
        } else if (placed.right() < free.right()) {
            EXPECT_GE(text_room, metrics.horizontalAdvance(wanted));
        }

        const int row_height = view->visualRect(first).height();
        EXPECT_EQ(view->viewport()->height() % row_height, 0) << "not whole rows";
        const int shown = view->viewport()->height() / row_height;
        // Fewer only where the screen ends, below the field or above it.
        const bool below = placed.top() >= field(window)->mapToGlobal(QPoint()).y();
        if ((below ? free.bottom() - placed.bottom() : placed.top() - free.top()) >= row_height) {
            EXPECT_EQ(shown, std::min(c.rows, NameCompleter::screenful));
        }
        view->hide();
    }
}

// What the rows measure once per font follows a change of the popup's font: the rows' height and
// the popup's width are those of the new font.
TEST_F(ProposalPicturesTest, ThePopupInAnotherFontIsMeasuredInIt) {
    for (int k = 0; k < 3; ++k) {
        placeEntry("熊童子" + std::to_string(k), makeJpeg(16, 16, Qt::red), describedLines());
    }
    Halvorin window;
    open(window);
    QAbstractItemView* view = popup(window);
    const auto shown = [&window, view] {
        commit(window, QStringLiteral("夏季"));
        EXPECT_TRUE(view->isVisible());
        const QSize row = view->visualRect(view->model()->index(0, 0)).size();
        view->hide();
        return std::make_pair(row.height(), view->width());
    };
    const auto [small_row, small_width] = shown();
    QFont larger = view->font();
    larger.setPixelSize(QFontMetrics(larger).height() * 3 / 2);
    view->setFont(larger);
    const auto [large_row, large_width] = shown();
    EXPECT_GE(large_row, ProposalDelegate::pictureSide(QFontMetrics(larger)));
    EXPECT_GT(large_row, small_row);
    // Unless the window or the screen already bounded it.
    const int widest = std::min(window.width(), window.screen()->availableGeometry().right() + 1 -
                                                    field(window)->mapToGlobal(QPoint()).x());
    if (small_width < widest) {
        EXPECT_GT(large_width, small_width);
    }
}

// Rows show at once with an empty square; the worker then fills it with the entry's picture, or
// with the panel's placeholder colour where the picture can't be shown.
TEST_F(ProposalPicturesTest, EachRowsSquareFillsInWithItsPictureOrThePlaceholder) {
    placeEntry("熊童子", makeJpeg(64, 48, QColor(200, 30, 40)), {"叶片: 肥厚"});
    placeEntry("熊童子锦", "not a picture", {"叶片: 肥厚"});
    placeEntry("熊童子白", makeWebp(40, 40, QColor(30, 60, 210), false), {"叶片: 肥厚"});
    Halvorin window;
    open(window);
    commit(window, QStringLiteral("熊童子"));
    ASSERT_TRUE(popup(window)->isVisible());
    const QAbstractItemModel& rows = *popup(window)->model();
    ASSERT_EQ(rows.rowCount(), 3);
    for (int row = 0; row < rows.rowCount(); ++row) {
        EXPECT_EQ(pictures(window)->find(rows.index(row, 0).data(Qt::EditRole).toString()), nullptr)
            << "the popup waited for a picture";
    }
    const QColor placeholder = panelColours(window.palette()).placeholder;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString name = rows.index(row, 0).data(Qt::EditRole).toString();
        const QColor expected = name == QStringLiteral("熊童子")     ? QColor(200, 30, 40)
                                : name == QStringLiteral("熊童子白") ? QColor(30, 60, 210)
                                                                     : placeholder;
        const QColor seen = pictureCentre(window, row);
        EXPECT_TRUE(near(seen, expected, 23))
            << name.toStdString() << ": " << seen.name().toStdString();
    }
}

// Scrolling through many entries keeps within the bound whichever is reached first, the count or
// the bytes, and the picture used last stays.
TEST_F(ProposalPicturesTest, KeptPicturesStayWithinTheirBound) {
    const entrystore::EntryStore store(dataDir());
    const std::string jpeg = makeJpeg(16, 16, Qt::green);
    QStringList names;
    for (std::size_t k = 0; k < ProposalPictures::most_kept + 20; ++k) {
        names << QStringLiteral("玉露%1").arg(k);
        placeEntry(names.back().toStdString(), jpeg, {"叶片: 肥厚"});
    }
    const struct {
        const char* what;
        int side;
    } cases[] = {{"small pictures", 4}, {"large pictures", 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProposalPictures pictures(store);
        pictures.setLook(c.side, 1, PanelColours{});
        QSignalSpy ready(&pictures, &ProposalPictures::pictureReady);
        // A screenful at a time, as a user scrolls.
        for (int first = 0; first < names.size(); first += NameCompleter::screenful) {
            const QStringList screen = names.mid(first, NameCompleter::screenful);
            pictures.want(screen);
            while (pictures.find(screen.back()) == nullptr) {
                ASSERT_TRUE(ready.wait(10'000));
            }
        }
        EXPECT_LE(pictures.keptCount(), ProposalPictures::most_kept);
        EXPECT_LE(pictures.keptBytes(), ProposalPictures::most_kept_bytes);
        EXPECT_EQ(pictures.find(names.front()), nullptr);
        ASSERT_NE(pictures.find(names.back()), nullptr);
        EXPECT_EQ(pictures.find(names.back())->width(), c.side);
    }
}

}  // namespace
