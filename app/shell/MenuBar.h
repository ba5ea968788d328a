#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QKeySequence>
#include <QList>
#include <QString>

#include "app/settings/CommandID.h"

class QMainWindow;

namespace kavren {

class AppState;
class ShortcutStore;
struct MenuChord;
class WorkspaceStore;

// One item of the menu bar. An entry with neither a title nor an action is a separator; one with
// `submenu` or `items` opens a submenu. The keys are fixed: they win over the user's bindings, which
// show only in the tooltips, read afresh each time through `tooltip`.
struct MenuEntry {
    QString title;
    QList<QKeySequence> keys;
    std::function<QString()> tooltip;
    std::function<void()> action;
    std::function<bool()> checked;                  // set on the panel toggles only
    std::vector<MenuEntry> submenu;                 // a fixed submenu
    std::function<std::vector<MenuEntry>()> items;  // a submenu that follows the data
    // The bindable command the item runs, when it runs one: the item's keys and that command's
    // binding are then two chords of one command, never of two.
    std::optional<CommandID> command;

    bool isSeparator() const { return title.isEmpty() && !action; }
};

struct MenuSpec {
    QString title;
    std::vector<MenuEntry> entries;
};

// The menu bar in order: "Kavren VFX", "File", "Edit", "Composition", "Layer", "Preview", "Window".
// Every action calls the state or the workspace store directly (never the command dispatcher);
// `quit` ends the program the way closing the main window does.
std::vector<MenuSpec> menuBarTable(AppState& state, WorkspaceStore& workspaces, ShortcutStore& shortcuts,
                                   std::function<void()> quit);

// Every fixed key of the table as the chord a press of it records, with its item's title and
// command, in table order. The Workspace submenu's items have no keys.
std::vector<MenuChord> menuChords(const std::vector<MenuSpec>& table);

// Builds the table into the window's menu bar and tells the shortcut store its keys: tooltips shown, keys active in
// every window of the application (floating panels included), checkmarks and tooltips refreshed when a menu opens, the
// bindings change or the workspace library changes, the Workspace submenu rebuilt from the library.
void installMenuBar(QMainWindow& window, AppState& state, WorkspaceStore& workspaces, ShortcutStore& shortcuts);

}  // namespace kavren
