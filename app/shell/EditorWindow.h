#pragma once

namespace kavren {

class AppState;
class MainWindow;
class WorkspaceStore;

// Furnishes the main window over the editor state: every panel in the dock's factory table, the
// workspace view (top bar, dock, status bar, sheets) as its centre, its title following the
// state, the menu bar, and the keeper that gives every dialog the keys and hands them back. The
// application's entry and the window tests build the same window through this one call. The state
// and the store must outlive the window.
void furnishMainWindow(MainWindow& window, AppState& state, WorkspaceStore& workspaces);

}  // namespace kavren
