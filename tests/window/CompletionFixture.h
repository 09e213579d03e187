#pragma once

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "NameCompleter.h"
#include "WindowFixture.h"

// The name field, its completer and its popup, for the tests that type into the real window.
class CompletionFixture : public WindowFixture {
protected:
    // Shows the window with the focus in the name field, once the collection has been listed.
    void open(Halvorin& window) {
        QSignalSpy listed(completer(window), &NameCompleter::namesRefreshed);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field(window)->setFocus();
        ASSERT_TRUE(listed.count() > 0 || listed.wait(10'000));
    }

    static QLineEdit* field(const Halvorin& window) {
        return widget<QLineEdit>(window, "line_edit");
    }
    static NameCompleter* completer(const Halvorin& window) {
        return window.findChild<NameCompleter*>(QStringLiteral("name_completer"));
    }
    static QAbstractItemView* popup(const Halvorin& window) {
        return field(window)->completer()->popup();
    }
    // Chinese comes from an input method, which commits it to the field whole.
    static void commit(Halvorin& window, const QString& text) {
        field(window)->clear();
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(field(window), &event);
    }
};
