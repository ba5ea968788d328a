#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kavren {

class AppState;

// Hands the key presses of the editor's windows (the main window and the floating panel windows
// it owns) to the editor state's key handler. It watches the application's platform windows, so it
// sees each key press once, before any widget: while the focused widget takes text the press goes
// on to it untouched; otherwise the press becomes a `KeyPress` and goes to `AppState::handleKey`,
// and it is consumed only when the state used it. A lone modifier, a key no chord can hold and a
// key the state does not use reach the focused widget as usual; dialogs and menus keep their keys.
// A key that ends the edit in a field (`endsEdit`) goes to the field first, then the field gives up
// the focus, so the next key reaches the editor's shortcuts at once. No editor shortcut runs from a
// dialog (`keepsMenuKeys`).
class KeyCatcher final : public QObject {
public:
    // Watches the windows of `window` (the main window) for as long as both it and the catcher live.
    // The state must outlive the catcher or be gone before the next key press.
    KeyCatcher(QWidget& window, AppState& state, QObject* parent = nullptr);
    ~KeyCatcher() override;

    // Whether a focused widget wants typed keys for itself: line and text edits, spin boxes and
    // editable combo boxes (and whatever a proxy hands focus to). None wants nothing.
    static bool takesText(const QWidget* focus);
    // Whether `key` ends the edit in a focused field that takes text: Escape in any, Return and
    // Enter in a one-line field (in a multi-line text field they start a new line).
    static bool endsEdit(const QWidget* focus, int key);
    // Whether key presses in the top-level widget `window` are the editor's: the main window's own
    // and those of a plain window it owns (a floating panel); not a dialog's, a menu's or a window
    // of no concern to the main window.
    static bool catchesKeysIn(const QWidget* window, const QWidget* main);
    // Whether a key that an editor menu item is bound to stays in the top-level widget `window`
    // when typed there: a dialog that blocks nothing (the colour dialog) keeps it for its own
    // controls, where the menus' application-wide keys would otherwise run the editor's command.
    // A modal dialog blocks the menus itself.
    static bool keepsMenuKeys(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> main_;
    QPointer<AppState> state_;
};

}  // namespace kavren
