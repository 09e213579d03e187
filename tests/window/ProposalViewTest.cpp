/*
 * Puts the popup's own view and a plain QListView side by side over one model of 50 rows and
 * checks that they can't be told apart. The fixture shows both at the same size before each test;
 * a test then gives both the same current row, scroll position or key and compares pixels, row
 * rectangles, hit tests, current rows and accessibility events. The click test drives the popup's
 * view alone. The last test uses no fixture: a model that counts index requests shows that opening
 * over a million rows doesn't visit them all.
 */
#include <gtest/gtest.h>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include "ProposalView.h"

namespace {

QStringList numberedRows(int count) {
    QStringList rows;
    for (int k = 0; k < count; ++k) {
        // Numbered from zero, so a row's text carries its own row number: row 7 reads 第7行.
        rows << QStringLiteral("第%1行").arg(k);
    }
    return rows;
}

// The completion popup's view beside the list Qt's completer would have made, over one model at
// one size: what the popup must go on doing.
class ProposalViewTest : public ::testing::Test {
protected:
    // The settings below go to the plain list alone; the popup's view has to match them by itself.
    ProposalViewTest() : model(numberedRows(50)) {
        list.setUniformItemSizes(true);
        list.setEditTriggers(QAbstractItemView::NoEditTriggers);
        list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.setSelectionBehavior(QAbstractItemView::SelectRows);
        list.setSelectionMode(QAbstractItemView::SingleSelection);
        for (QAbstractItemView* view : views()) {
            view->setModel(&model);
            // Ten rows plus the frame at top and bottom leave room for exactly ten of the 50 rows,
            // so the scroll bar, which counts in rows, ends at 50 - 10 = 40.
            view->resize(200, 10 * view->sizeHintForRow(0) + 2 * view->frameWidth());
            view->show();
        }
        for (QAbstractItemView* view : views()) {
            // EXPECT rather than ASSERT, because ASSERT returns from the function it stands in,
            // which a constructor doesn't allow.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        }
    }

    // The order matters: the plain list is shown[0] and gives the first focus event, the popup's
    // view is shown[1] and gives the second.
    std::vector<QAbstractItemView*> views() { return {&list, &ours}; }

    // Declared ahead of the views, so it is filled before they use it and destroyed after them.
    QStringListModel model;
    QListView list;
    ProposalView ours;
};

TEST_F(ProposalViewTest, DrawsAndPlacesRowsAsAListViewDoes) {
    const struct {
        const char* what;
        int top;
        int current;
        bool selected;
    } cases[] = {
        {"at the top", 0, -1, false},           {"a current row", 0, 3, false},
        {"a selected current row", 0, 3, true}, {"scrolled", 7, 9, true},
        {"scrolled to the end", 40, 49, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QImage> shown;
        for (QAbstractItemView* view : views()) {
            view->selectionModel()->clear();
            // Row -1 gives an invalid index, which leaves the views with no current row.
            const QModelIndex current = model.index(c.current, 0);
            // NoUpdate makes the row current without selecting it, so the two looks are compared
            // separately.
            view->selectionModel()->setCurrentIndex(
                current,
                c.selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
            // Set after the current row, since a view may scroll by itself to bring a new current
            // row into sight. With 7 at the top, rows 7 to 16 show and the current row 9 is among
            // them.
            view->verticalScrollBar()->setValue(c.top);
            EXPECT_EQ(view->verticalScrollBar()->value(), c.top);
            EXPECT_EQ(view->verticalScrollBar()->maximum(), 40);
            shown.push_back(view->viewport()->grab().toImage());
        }
        EXPECT_EQ(shown[0], shown[1]) << "the rows are drawn differently";
        // Rows scrolled out of sight are compared too, as their rectangles outside the viewport
        // must also agree.
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            ASSERT_EQ(ours.visualRect(index), list.visualRect(index)) << "row " << row;
        }
        // Starts one pixel above the viewport and tries the left edge, the middle and the right
        // edge, so points at the borders have to give the same answer as well.
        for (int y = -1; y <= ours.viewport()->height(); y += 3) {
            for (const int x : {0, 100, ours.viewport()->width() - 1}) {
                ASSERT_EQ(ours.indexAt({x, y}), list.indexAt({x, y})) << x << ", " << y;
            }
        }
    }
}

// The keys QCompleter leaves to its popup, from the top, the middle and the end.
TEST_F(ProposalViewTest, StepsThroughRowsAsAListViewDoes) {
    // Each key acts on the row where the last one left off. Down and PageDown after End, and Up
    // and PageUp after Home, check that both views behave alike when there is nowhere further to
    // go.
    const Qt::Key keys[] = {Qt::Key_Down,   Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Up,
                            Qt::Key_PageUp, Qt::Key_End,      Qt::Key_Down,     Qt::Key_PageDown,
                            Qt::Key_PageUp, Qt::Key_Home,     Qt::Key_Up,       Qt::Key_PageUp};
    // -1 starts with no current row, so the first Down has to pick one.
    for (const int start : {-1, 0, 25, 49}) {
        for (QAbstractItemView* view : views()) {
            view->setCurrentIndex(model.index(start, 0));
        }
        for (const Qt::Key key : keys) {
            for (QAbstractItemView* view : views()) {
                QTest::keyClick(view, key);
            }
            SCOPED_TRACE(testing::Message() << "from row " << start << ", key " << key);
            EXPECT_EQ(ours.currentIndex(), list.currentIndex());
            EXPECT_EQ(ours.verticalScrollBar()->value(), list.verticalScrollBar()->value());
        }
    }
}

TEST_F(ProposalViewTest, AClickChoosesTheRowUnderThePointer) {
    // With twelve rows scrolled off, row 15 is the fourth in sight; a view that forgot the scroll
    // offset would answer row 3 for the same point.
    ours.verticalScrollBar()->setValue(12);
    QSignalSpy clicked(&ours, &QAbstractItemView::clicked);
    const QRect row = ours.visualRect(model.index(15, 0));
    QTest::mouseClick(ours.viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toModelIndex(), model.index(15, 0));
    EXPECT_EQ(ours.currentIndex(), model.index(15, 0));
    EXPECT_TRUE(ours.selectionModel()->isSelected(model.index(15, 0)));
}

TEST_F(ProposalViewTest, AScreenReaderFindsTheSameList) {
    QAccessibleInterface* theirs = QAccessible::queryAccessibleInterface(&list);
    QAccessibleInterface* mine = QAccessible::queryAccessibleInterface(&ours);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->role(), theirs->role());
    EXPECT_EQ(mine->childCount(), theirs->childCount());
    // A list without headers numbers its children by row, so child 7 is the row whose text holds
    // 7.
    EXPECT_EQ(mine->child(7)->text(QAccessible::Name), QStringLiteral("第7行"));

    // The row a reader is told has the focus, as it listens.
    static std::vector<std::pair<QObject*, int>> focused;
    focused.clear();
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() == QAccessible::Focus) {
                focused.emplace_back(event->object(), event->child());
            }
        });
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    // Item views report focus only while accessibility is active, so it is switched on just around
    // the two changes of row.
    platform->setActive(true);
    for (QAbstractItemView* view : views()) {
        view->setCurrentIndex(model.index(7, 0));
    }
    platform->setActive(false);
    // Put back so that later events don't end up in this test's list.
    QAccessible::installUpdateHandler(previous);
    EXPECT_EQ(focused, (std::vector<std::pair<QObject*, int>>{{&list, 7}, {&ours, 7}}));
}

// Counts the indexes a view asks for.
class CountingModel : public QAbstractListModel {
public:
    explicit CountingModel(int count) : rows(count) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows; }
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        // Counts calls to index() alone, not to data(); the counter is mutable because index() is
        // const.
        ++asked;
        return QAbstractListModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row())) : QVariant();
    }
    mutable long asked = 0;

private:
    int rows;
};

// Where a list view places each of the rows in turn, the popup opens over a million of them
// asking for a few screenfuls.
TEST(ProposalViewRows, OpeningOverManyRowsAsksForTheRowsInSight) {
    CountingModel many(1'000'000);
    ProposalView view;
    view.setModel(&many);
    view.resize(200, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Jumping to the end makes the view place the last rows too, and repaint() draws them at once
    // instead of at a later turn of the event loop.
    view.scrollToBottom();
    view.viewport()->repaint();
    // Covers opening and the jump together, and is read before the test asks the model for an
    // index itself. A view visiting each row would reach 1,000,000.
    EXPECT_LT(many.asked, 1000);
    const QRect last = view.visualRect(many.index(999'999, 0));
    EXPECT_TRUE(view.viewport()->rect().contains(last));
    EXPECT_EQ(view.indexAt(last.center()).row(), 999'999);
}

}  // namespace
