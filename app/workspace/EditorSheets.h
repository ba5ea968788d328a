#pragma once

#include <QString>

#include "app/workspace/Presentation.h"

class QDialog;
class QWidget;

namespace kavren {

class AppState;

// The sheets of the editor's other subsystems that the main window presents: one maker per sheet,
// each bound by the main window to its field (the flag's write closes it).
struct EditorSheets {
    Presentation::Maker compSettings;
    Presentation::Maker preferences;
    Presentation::Maker shortcuts;
    Presentation::Maker solidSettings;
    Presentation::Maker lightSettings;
    Presentation::Maker cameraSettings;
};

// The makers in use, one line per sheet.
EditorSheets editorSheets(AppState& state);

// A stand-in for a sheet not built yet: the sheet's title, a line saying it comes later, and Close (the default
// button).
QDialog* placeholderSheet(const QString& title, QWidget* parent);

}  // namespace kavren
