/*
 * Makes the dialogs the main window presents for other subsystems. editorSheets binds one maker
 * per sheet to the app state, and placeholderSheet builds a plain titled dialog with a note and a
 * Close button.
 */
#include "app/workspace/EditorSheets.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/Theme.h"
#include "app/preferences/PreferencesView.h"
#include "app/preferences/ShortcutEditorView.h"
#include "app/project/CameraSettingsSheet.h"
#include "app/project/CompSettingsSheet.h"
#include "app/project/LightSettingsSheet.h"
#include "app/project/SolidSettingsSheet.h"
#include "app/state/AppState.h"
#include "app/workspace/SheetFrame.h"

namespace kavren {

namespace {

constexpr int kPlaceholderWidth = 360;
constexpr int kPlaceholderPadding = 18;

}  // namespace

// The dialog is parented to `parent` and built at a fixed width of 360 with 18 of padding.
// fixHeight runs after every row is added, so the height fits the finished content, and Close
// rejects the dialog.
QDialog* placeholderSheet(const QString& title, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(title);
    QVBoxLayout* column = SheetFrame::column(*dialog, kPlaceholderWidth, kPlaceholderPadding, Theme::panel());
    column->addWidget(SheetFrame::title(title));
    auto* note = new QLabel(QStringLiteral("This sheet is not available in this build yet."));
    note->setWordWrap(true);
    column->addWidget(note);
    QPushButton* close = SheetFrame::button(QStringLiteral("Close"), QStringLiteral("Close this window"), true);
    column->addLayout(SheetFrame::buttonRow({close}));
    SheetFrame::fixHeight(*dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    return dialog;
}

EditorSheets editorSheets(AppState& state) {
    // Each lambda captures only this pointer, so `state` must outlive the makers. Every call
    // builds a new dialog under the given parent.
    AppState* s = &state;
    return {
        .compSettings = [s](QWidget* parent) -> QDialog* { return new CompSettingsSheet(*s, parent); },
        .preferences = [s](QWidget* parent) -> QDialog* {
            // The preference store is read from the state each time a dialog is made, not when the
            // makers are built.
            return new PreferencesView(*s, s->preferenceStore(), parent);
        },
        .shortcuts = [s](QWidget* parent) -> QDialog* {
            // Like preferences, the shortcut store is fetched when the sheet is opened.
            return new ShortcutEditorView(*s, s->shortcutStore(), parent);
        },
        .solidSettings = [s](QWidget* parent) -> QDialog* { return new SolidSettingsSheet(*s, parent); },
        .lightSettings = [s](QWidget* parent) -> QDialog* { return new LightSettingsSheet(*s, parent); },
        .cameraSettings = [s](QWidget* parent) -> QDialog* { return new CameraSettingsSheet(*s, parent); },
    };
}

}  // namespace kavren
