#pragma once

#include <map>

#include <QDialog>

#include "app/settings/CommandID.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kavren {

class AppState;
class ShortcutStore;

// The keyboard shortcuts editor, 640 wide: the commands by group with their chords, a search, the
// recording prompt or clash banner, and the presets. It keeps no state: everything it shows is
// the store's, and every control calls one store operation.
//
// While the store records a chord, every key pressed in this window (Escape, Return and menu
// chords included) goes to AppState::handleKey instead of the focused control, so Escape cancels
// the recording rather than closing the window. Closing by any route ends a recording or clash,
// so the next ordinary shortcut runs its command instead of rebinding one; it also writes the
// state's `showShortcuts` false. A refused write shows in the state's status.
class ShortcutEditorView : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 640;
    static constexpr int kListHeight = 360;
    static constexpr int kPadding = 16;
    static constexpr int kSpacing = 8;

    // The state and the store must outlive the window.
    ShortcutEditorView(AppState& state, ShortcutStore& store, QWidget* parent = nullptr);
    ~ShortcutEditorView() override;

    QLineEdit* searchField() const { return search_; }
    QLabel* statusText() const { return statusText_; }
    QPushButton* replaceButton() const { return replace_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* resetButton() const { return reset_; }
    QPushButton* doneButton() const { return done_; }
    QLineEdit* presetField() const { return presetName_; }
    QPushButton* savePresetButton() const { return savePreset_; }
    QPushButton* loadPresetButton() const { return loadPreset_; }
    QMenu* loadPresetMenu() const { return presetMenu_; }
    QScrollArea* list() const { return list_; }
    // The listed command's row, its chord text and its Clear button; null when it is not listed.
    QWidget* row(CommandID id) const;
    QLabel* chordLabel(CommandID id) const;
    QToolButton* clearButton(CommandID id) const;
    // The group headers shown, top to bottom.
    QList<QLabel*> headers() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* row;
        QLabel* chord;
        QToolButton* clear;
    };

    void rebuildList();
    void showRecording();
    void rebuildPresetMenu();
    void report(bool stored);

    AppState& state_;
    ShortcutStore& store_;
    QLineEdit* search_;
    QLabel* statusText_;
    QPushButton* replace_;
    QPushButton* cancel_;
    QPushButton* reset_;
    QPushButton* done_;
    QScrollArea* list_;
    QLineEdit* presetName_;
    QPushButton* savePreset_;
    QPushButton* loadPreset_;
    QMenu* presetMenu_;
    std::map<CommandID, Row> rows_;
};

}  // namespace kavren
