#pragma once

// Mouse input for the project panel's widget tests, sent through the window system's entry point
// as a platform delivers it: two presses in time make a double-click, a right press brings the
// context menu, and the widget under the pointer receives each event.

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "app/project/ProjectPanelRules.h"
#include "app/project/ProjectRowsView.h"

namespace kavren::testing {

struct PanelPointer {
    static QWindow* window(QWidget* w) { return w->window()->windowHandle(); }
    static QPoint inWindow(QWidget* w, QPoint p) { return w->mapTo(w->window(), p); }

    static void click(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(window(w), b, mods, inWindow(w, p));
    }
    static void doubleClick(QWidget* w, QPoint p) { QTest::mouseDClick(window(w), Qt::LeftButton, {}, inWindow(w, p)); }
    static void press(QWidget* w, QPoint p) { QTest::mousePress(window(w), Qt::LeftButton, {}, inWindow(w, p)); }
    static void move(QWidget* w, QPoint p) { QTest::mouseMove(window(w), inWindow(w, p)); }
    static void release(QWidget* w, QPoint p) { QTest::mouseRelease(window(w), Qt::LeftButton, {}, inWindow(w, p)); }

    // A point on the name of the row showing `name`, in the rows view; (-1, -1) when none shows.
    static QPoint onName(const ProjectRowsView& rows, const QString& name) {
        for (std::size_t i = 0; i < rows.entries().size(); ++i)
            if (rows.entries()[i].name == name) {
                const QRect r = rows.rowRect(i);
                return {projectpanel::nameCell(rows.entries()[i]).textLeft + 12, r.center().y()};
            }
        return {-1, -1};
    }
    // The middle of a folder row's chevron.
    static QPoint onChevron(const ProjectRowsView& rows, const QString& name) {
        for (std::size_t i = 0; i < rows.entries().size(); ++i)
            if (rows.entries()[i].name == name && rows.entries()[i].isBin)
                return {*projectpanel::nameCell(rows.entries()[i]).chevronLeft + projectpanel::kChevronWidth / 2,
                        rows.rowRect(i).center().y()};
        return {-1, -1};
    }
};

}  // namespace kavren::testing
