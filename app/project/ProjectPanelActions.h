#pragma once

// What the project panel's gestures do to the editor state, one function per gesture, so tests
// drive them headless and the widgets only translate events into these calls.

#include <optional>
#include <vector>

#include <QString>

#include "app/project/ProjectEntries.h"
#include "app/project/ProjectPanelRules.h"

namespace kavren {

class AppState;

namespace projectpanel {

// The panel's sort column and direction as the state holds them.
ProjectOrder order(const AppState& state);
// The rows the panel shows now.
std::vector<ProjectEntry> shownEntries(const AppState& state);

// The double-click: a folder opens or closes; a composition becomes the active one; footage is
// added as a layer on top of the active composition (made first when there is none) with one undo
// step. Footage that has gone does nothing.
void open(AppState& state, const ProjectEntry& entry);
// Opens a closed folder and closes an open one.
void toggleFolder(AppState& state, const Uuid& binID);
// A click on a column head.
void clickHead(AppState& state, ProjectSort key);
// The New Folder button: a folder in the selected folder, being renamed; the status says so.
void newFolder(AppState& state);
// A drop of a drag's plain text on `row` (null: the list below the rows). Nothing for a text
// holding no token.
void drop(AppState& state, const ProjectEntry* row, const QString& text);
// One item of a row's context menu.
void runContextItem(AppState& state, const ProjectEntry& entry, ContextAction action);

}  // namespace projectpanel

}  // namespace kavren
