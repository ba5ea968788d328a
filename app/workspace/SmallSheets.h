#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace kavren {

class AppState;
class WorkspaceStore;

// The three small sheets of the main window. Each shows fields of one store and calls its
// operations; the main window opens one while its field says so and the field's write closes it.

// Asks for the name the current panel layout is saved under. The field edits the store's
// `saveName` as typed; Cancel only hides the sheet (the typed name stays), Save saves.
class WorkspaceNameSheet final : public QDialog {
public:
    static constexpr int kWidth = 320;
    explicit WorkspaceNameSheet(WorkspaceStore& workspaces, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return nameField_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }

private:
    QPointer<WorkspaceStore> workspaces_;
    QLineEdit* nameField_;
    QPushButton* cancel_;
    QPushButton* save_;
};

// Lets the user type one keyframe's exact value. The field edits the prompt's text (a write
// without a prompt does nothing); Cancel clears the prompt, OK applies it.
class KeyValueSheet final : public QDialog {
public:
    static constexpr int kWidth = 280;
    explicit KeyValueSheet(AppState& state, QWidget* parent = nullptr);

    QLineEdit* valueField() const { return valueField_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* okButton() const { return ok_; }

    // What the field shows for the state's prompt: its text, or nothing without one.
    static QString shownText(const AppState& state);
    // The field's edit: the prompt with the new text, stored back; nothing without a prompt.
    static void writeText(AppState& state, const QString& text);

private:
    QPointer<AppState> state_;
    QLineEdit* valueField_;
    QPushButton* cancel_;
    QPushButton* ok_;
};

// The product's name and version. Continue (or Return) closes it.
class AboutSheet final : public QDialog {
public:
    static constexpr int kWidth = 360;
    explicit AboutSheet(AppState& state, QWidget* parent = nullptr);

    QPushButton* continueButton() const { return continue_; }

private:
    QPointer<AppState> state_;
    QPushButton* continue_;
};

}  // namespace kavren
