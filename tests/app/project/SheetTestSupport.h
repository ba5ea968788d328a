#pragma once

// Driving a settings sheet the way a user does: focus a field, select its text and type over it,
// press a key where the focus is, pick a picker entry.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kavren::testing {

// Gives the field the keyboard focus in its active window. False when the platform would not.
inline bool focusOn(QWidget* widget) {
    QWidget* window = widget->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return false;
    widget->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([&] { return widget->hasFocus(); });
}

// Focuses the field, selects everything in it and types the text, keystroke by keystroke.
inline void typeOver(QLineEdit* field, const QString& text) {
    ASSERT_TRUE(focusOn(field));
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// A key pressed and released where the keyboard focus is (the window itself when nothing in it has
// the focus), so unhandled keys travel up to the dialog as they do for the user.
inline void pressKey(QWidget* window, Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == window ? target : window, key);
}

// The user's pick of the entry standing for the value: the picker shows it and says so.
inline void pick(QComboBox* picker, const QString& value) {
    const int index = picker->findData(value) >= 0 ? picker->findData(value) : picker->findText(value);
    ASSERT_GE(index, 0) << value.toStdString();
    picker->setCurrentIndex(index);
    Q_EMIT picker->activated(index);
}

}  // namespace kavren::testing
