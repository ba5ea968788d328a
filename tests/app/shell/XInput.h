#pragma once

// Pointer moves, clicks and key presses sent to the X server through xdotool, so that they reach
// the window as a person's mouse and keyboard would.

#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>

namespace kavren::testing::xinput {

inline bool xdo(const QStringList& arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0; }

inline QPoint centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

inline bool pointAt(QPoint global) {
    return xdo({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// A click of the left button at the point, or at the widget's centre.
inline bool clickAt(QPoint global) { return pointAt(global) && xdo({QStringLiteral("click"), QStringLiteral("1")}); }
inline bool clickOn(const QWidget* w) { return clickAt(centreOf(w)); }

// Whether the X server's keyboard focus is on the top-level widget's window, so that keys typed
// now reach it (the server may move the focus after Qt has already called the window active).
inline bool holdsXFocus(const QWidget* window) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    return xdotool.waitForFinished() && xdotool.readAllStandardOutput().trimmed().toULongLong() == window->winId();
}

// Key names as xdotool reads them ("ctrl+a", "Return", "Z"), pressed one after another.
inline bool keys(const QStringList& names) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
    return xdo(arguments + names);
}

}  // namespace kavren::testing::xinput
