/*
 * Orders the windows that belong to a main window for raising and picks the one to activate.
 * stackOverMain works on roles alone, and roleOf classifies a top-level widget against the main
 * window. bringMainForward gathers the visible windows, asks stackOverMain for the plan and
 * applies it through raise() and activateWindow().
 */
#include "app/workspace/WindowStacking.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace kavren {

StackingPlan stackOverMain(const std::vector<WindowRole>& windows) {
    StackingPlan plan;
    // Each role pass appends the matching indices in input order, so roles [dialog, main, modal,
    // owned] give raise [1, 3, 0, 2].
    for (WindowRole role : {WindowRole::main, WindowRole::owned, WindowRole::dialog, WindowRole::modal})
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (windows[i] == role) plan.raise.push_back(i);
    // Main comes before every modal in raise, so a modal overwrites it: for the example, activate
    // becomes 1 and then 2. Only the first main is kept.
    for (std::size_t i : plan.raise) {
        if (windows[i] == WindowRole::modal) plan.activate = i;
        if (windows[i] == WindowRole::main && !plan.activate) plan.activate = i;
    }
    return plan;
}

bool bringBackFromMinimised(MainShown main, bool minimised) { return minimised && main == MainShown::shown; }

MainShown mainShown(const QWidget* main) {
    if (!main || !main->isVisible()) return MainShown::hidden;
    return main->isMinimized() ? MainShown::minimised : MainShown::shown;
}

std::optional<WindowRole> roleOf(const QWidget* window, const QWidget* main) {
    if (!window || !main) return std::nullopt;
    if (window == main) return WindowRole::main;
    const QWidget* owner = window->parentWidget();
    // A window counts only when its parent widget lies in the main window; one without a parent,
    // or under another window, gets nothing.
    if (!owner || owner->window() != main) return std::nullopt;
    if (qobject_cast<const QDialog*>(window))
        return window->windowModality() == Qt::NonModal ? WindowRole::dialog : WindowRole::modal;
    // A floating panel is a tool window of the main window; a plain window it owns counts the same.
    if (window->windowType() == Qt::Tool || window->windowType() == Qt::Window) return WindowRole::owned;
    return std::nullopt;
}

void bringMainForward(QWidget* main) {
    if (!main) return;
    std::vector<QWidget*> windows;
    std::vector<WindowRole> roles;
    // windows and roles are filled together, so the plan's indices pick widgets directly.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (const std::optional<WindowRole> role = roleOf(window, main)) {
            windows.push_back(window);
            roles.push_back(*role);
        }
    }
    const StackingPlan plan = stackOverMain(roles);
    for (std::size_t i : plan.raise) windows[i]->raise();
    if (plan.activate) windows[*plan.activate]->activateWindow();
}

}  // namespace kavren
