#include <gtest/gtest.h>

#include <map>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QTest>

#include "PictureMakers.h"
#include "SiteFixture.h"
#include "StatusTexts.h"
#include "WindowFixture.h"

using crawler::CrawlerSettings;
using picturemakers::makeJpeg;

namespace {

// What a screen reader is told: each change of an object's name, in order.
struct ReaderEvents {
    // Static because Qt's update handler is a plain function pointer and can carry no object of
    // its own.
    static std::vector<std::pair<QObject*, QString>> names;

    // The name is read while the event is being delivered, so each entry keeps the text of that
    // moment even if the same object changes again later.
    static void record(QAccessibleEvent* event) {
        if (event->type() == QAccessible::NameChanged) {
            names.emplace_back(event->object(),
                               event->accessibleInterface()->text(QAccessible::Name));
        }
    }
};
std::vector<std::pair<QObject*, QString>> ReaderEvents::names;

// Qt raises accessibility events only while a screen reader listens; this stands in for one.
class ListeningReader {
public:
    // The list is emptied and the handler installed before accessibility is activated, so no event
    // of this reader goes elsewhere and none from an earlier reader remains.
    ListeningReader() {
        ReaderEvents::names.clear();
        previous = QAccessible::installUpdateHandler(&ReaderEvents::record);
        platform()->setActive(true);
    }
    // Undoes the constructor in reverse: events are switched off first, then the earlier handler
    // is put back.
    ~ListeningReader() {
        platform()->setActive(false);
        QAccessible::installUpdateHandler(previous);
    }
    ListeningReader(const ListeningReader&) = delete;
    ListeningReader& operator=(const ListeningReader&) = delete;

private:
    // Reached through Qt's private headers, as the platform's accessibility object is not part of
    // the public API.
    static QPlatformAccessibility* platform() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    QAccessible::UpdateHandler previous = nullptr;
};

class AccessibilityTest : public ::testing::Test, public WindowFixture {
protected:
    static QAccessibleInterface* panel(Halvorin& window) {
        return QAccessible::queryAccessibleInterface(widget<QLabel>(window, "show_label"));
    }
    // Looks a name up the way a user would, by filling the box and clicking the find button, so
    // the window's own click handling is exercised.
    void query(Halvorin& window, const QString& name) {
        widget<QLineEdit>(window, "line_edit")->setText(name);
        QTest::mouseClick(widget<QPushButton>(window, "button_find"), Qt::LeftButton);
    }
};

TEST_F(AccessibilityTest, EveryControlIsNamedAfterWhatItShowsInFocusOrder) {
    Halvorin window;
    window.show();
    const struct {
        const char* object;
        QString name;
        QAccessible::Role role;
    } expected[] = {
        {"label_name", QStringLiteral("多肉名称: "), QAccessible::StaticText},
        {"line_edit", QStringLiteral("多肉名称"), QAccessible::EditableText},
        {"button_find", QStringLiteral("查询"), QAccessible::Button},
        {"button_random", QStringLiteral("随机读取"), QAccessible::Button},
        {"button_update", QStringLiteral("数据更新"), QAccessible::Button},
        {"tip_label", idle_status, QAccessible::StaticText},
        {"label_result", QStringLiteral("查询结果:"), QAccessible::StaticText},
        {"text_result", QStringLiteral("查询结果"), QAccessible::EditableText},
        {"show_label", QStringLiteral("多肉图片"), QAccessible::Graphic},
    };
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(top, nullptr);
    // Keyed by object name, so the checks below do not depend on the order in which Qt lists the
    // window's children.
    std::map<QString, QAccessibleInterface*> children;
    for (int index = 0; index < top->childCount(); ++index) {
        QAccessibleInterface* child = top->child(index);
        children[child->object()->objectName()] = child;
    }
    for (const auto& control : expected) {
        // For a missing control, operator[] inserts a null pointer, which the assertion below
        // reports under the control's name.
        QAccessibleInterface* child = children[QString::fromLatin1(control.object)];
        ASSERT_NE(child, nullptr) << control.object;
        EXPECT_EQ(child->text(QAccessible::Name), control.name) << control.object;
        EXPECT_EQ(child->role(), control.role) << control.object;
    }
    // The labels lead readers to the boxes they name.
    const auto labelled = children["line_edit"]->relations(QAccessible::Label);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.front().first->object()->objectName(), "label_name");

    // The keyboard reaches the controls in the order the window lays them out, the picture panel,
    // which opens the picture larger, last.
    QStringList focus_order;
    // The focus chain is a ring. Widgets that Tab does not reach are passed over without being
    // recorded, and the walk ends at the first recorded name it meets again, normally line_edit,
    // where it began.
    for (QWidget* focused = widget<QLineEdit>(window, "line_edit");
         focused != nullptr && !focus_order.contains(focused->objectName());
         focused = focused->nextInFocusChain()) {
        if (focused->focusPolicy() & Qt::TabFocus) {
            focus_order << focused->objectName();
        }
    }
    EXPECT_EQ(focus_order, QStringList({"line_edit", "button_find", "button_random",
                                        "button_update", "text_result", "show_label"}));
}

TEST_F(AccessibilityTest, ThePanelDescribesTheEntryItShows) {
    placeEntry("熊童子", makeJpeg(400, 300, Qt::red), elevenLines("x"));
    placeEntry("坏图", "not a picture", elevenLines("b"));
    Halvorin window;
    // Before any lookup the panel already has a description of its own, that of the program icon.
    EXPECT_EQ(panel(window)->text(QAccessible::Description), QStringLiteral("程序图标"));
    const struct {
        QString name;
        QString description;
    } queries[] = {
        {QStringLiteral("熊童子"), QStringLiteral("熊童子")},
        {QStringLiteral("坏图"), QStringLiteral("坏图 (图片无法显示)")},
        // No such entry: the panel keeps its picture, and what is said of it.
        {QStringLiteral("无此条目"), QStringLiteral("坏图 (图片无法显示)")},
    };
    // The order of the rows matters: the last lookup finds nothing and must leave the description
    // set by the row before it. Each description is read straight after the click, so the lookup
    // has to be finished when the click returns.
    for (const auto& shown : queries) {
        query(window, shown.name);
        EXPECT_EQ(panel(window)->text(QAccessible::Description), shown.description)
            << shown.name.toStdString();
    }
}

// A screen reader hears the status line as its name changes: each text of an update, in order.
TEST_F(AccessibilityTest, EveryStatusOfAnUpdateReachesAScreenReader) {
    SiteFixture site;
    // Two list pages with one plant each, so the update has to go on to a second page.
    site.servePages({{{"a1", "Plant a1"}}, {{"b1", "Plant b1"}}});
    CrawlerSettings settings = site.settings();
    settings.savedir = dataDir();
    Halvorin window(settings);
    window.show();
    // Created after the window is shown, so names set while it was being built are not in the
    // list, and before the click, so the first status is.
    ListeningReader reader;
    WindowSignals seen(window);
    QTest::mouseClick(widget<QPushButton>(window, "button_update"), Qt::LeftButton);
    ASSERT_TRUE(seen.waitForEnd(20'000));

    QStringList heard;
    // Other objects may change their names during the update too; only those of the status label
    // are kept.
    for (const auto& [object, name] : ReaderEvents::names) {
        if (object == widget<QLabel>(window, "tip_label")) {
            heard << name;
        }
    }
    // The whole list is compared, so a status that is missing, repeated or out of order fails the
    // test, as does an update that does not end on the idle text.
    EXPECT_EQ(heard, QStringList({progressStatus(1, 2), progressStatus(2, 2), progressStatus(3, 2),
                                  idle_status}));
}

}  // namespace
