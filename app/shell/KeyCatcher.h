#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace kavren {

class AppState;

// Hands the main window's key presses to the editor state's key handler. It watches the window's
// platform window, so it sees each key press once, before any widget: while the focused widget
// takes text the press goes on to it untouched; otherwise the press becomes a `KeyPress` and goes
// to `AppState::handleKey`, and it is consumed only when the state used it. A lone modifier, a key
// no chord can hold and a key the state does not use reach the focused widget as usual. A key that
// ends the edit in a field (`endsEdit`) goes to the field first, then the field gives up the focus,
// so the next key reaches the editor's shortcuts at once.
class KeyCatcher final : public QObject {
public:
    // Watches `window` (a top-level widget; its platform window is created here when it has none
    // yet) for as long as both it and the catcher live. The state must outlive the catcher or be
    // gone before the next key press.
    KeyCatcher(QWidget& window, AppState& state, QObject* parent = nullptr);

    // Whether a focused widget wants typed keys for itself: line and text edits, spin boxes and
    // editable combo boxes (and whatever a proxy hands focus to). None wants nothing.
    static bool takesText(const QWidget* focus);
    // Whether `key` ends the edit in a focused field that takes text: Escape in any, Return and
    // Enter in a one-line field (in a multi-line text field they start a new line).
    static bool endsEdit(const QWidget* focus, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> window_;
    QPointer<AppState> state_;
};

}  // namespace kavren
