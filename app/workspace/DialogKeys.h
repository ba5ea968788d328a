#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <vector>

namespace kavren {

// Where the keys belong at a moment of a dialog's course.
enum class KeysStage {
    done,       // nowhere in particular: they stay wherever they are
    up,         // with the top modal dialog, which blocks every other window of the editor
    opening,    // with a dialog that blocks nothing and has just opened, until the user acts
    returning,  // with the window a dialog that just closed was opened from, until the user acts
};

// Which window holds the keys, as seen from the window they belong to.
enum class KeysHolder {
    none,    // no window of the editor: another program, or the window manager between two windows
    wanted,  // the window the keys belong to, or a window it opened (a picker's list, a colour dialog)
    editor,  // another window of the editor: the main window, a floating panel, another dialog
    other,   // a window of no concern: the splash, a menu, a tooltip
};

enum class KeysMove { stay, toWanted };

// What to do when `holder` takes the keys at `stage`. A window manager moves the keys on its own
// around a dialog (to the window it is transient for when it maps or unmaps, to a window the user
// clicks although the dialog blocks it, to a floating panel that maps after it), so any editor
// window that takes them hands them on to the window they belong to. `managerMoves` is how many
// hand-overs were asked for lately without a press of the user's between them: past
// `kMaxManagerMoves` the editor stops arguing with a manager that keeps taking the keys back. A
// person's clicks never reach the limit, since each press starts the count again.
inline constexpr int kMaxManagerMoves = 8;
KeysMove keysMove(KeysStage stage, KeysHolder holder, int managerMoves);

// The one keeper of the keys for every dialog of the editor: sheets, alerts, file and folder
// choosers, the colour dialog, dialogs opened from a dialog. A dialog takes the keys when it shows,
// and when it closes holding them they go back to the window it was opened from (the window that
// held them, or was about to, when it showed). A window of the editor (a floating panel) that
// closes holding the keys leaves them to the main window. While a modal dialog is up it keeps the
// keys however often the user clicks a window it blocks; a dialog that blocks nothing, and a
// hand-back after a close, last only until the user presses a key or a button anywhere, title bars
// included: a click or a key of the user's always wins over the keeper.
//
// Qt passes focus on to a modal dialog only once it is exposed, so the keeper watches every sign of
// where the keys went (Qt's focus window, the X server's focus events and, under a manager, the
// active window it names on the root window) and asks for the right window on the next turn of the
// event loop, once the manager and Qt are done with the change.
class DialogKeys final : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches every dialog shown while it lives; the main window is `main`.
    explicit DialogKeys(QWidget& main, QObject* parent = nullptr);
    ~DialogKeys() override;

    KeysStage stage() const;
    // The window the keys belong to now; null at `done`.
    QWidget* wanted() const;
    // Which window `window` is to the window the keys belong to.
    KeysHolder holderOf(const QWindow* window) const;
    // The window a dialog that is up gives the keys back to; null for a dialog not up.
    QWidget* openerOf(const QWidget* dialog) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    // Dialogs and editor windows that show and hide, and the user's presses.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Open {
        QPointer<QWidget> dialog;
        QPointer<QWidget> opener;
    };

    void shown(QWidget& dialog);
    void hidden(QWidget& window);
    void userPressed();
    QWidget* topModal() const;
    bool softClaimHolds() const;
    // Whether `window` is one of the editor's own top-level windows (not a menu, tooltip or splash).
    bool isEditorWindow(const QWidget* window) const;
    void review(const QPointer<QWindow>& reported);
    void reviewSoon(QWindow* holder);
    // The window of this program that the window manager names active; none without a manager.
    QPointer<QWindow> managersChoice() const;
    int managerMoves();

    QPointer<QWidget> main_;
    std::vector<Open> open_;  // the dialogs up, in the order they showed
    // The claim that lasts until the user acts: a dialog that blocks nothing, or a hand-back.
    KeysStage soft_ = KeysStage::done;
    QPointer<QWidget> softTarget_;
    qint64 softSince_ = 0;
    QElapsedTimer clock_;
    std::deque<qint64> moves_;
    // The X atoms and extension this keeper reads, once asked for; none elsewhere.
    quint32 activeAtom_ = 0;
    int inputExtension_ = -1;
    QPointer<QWindow> latest_;
    bool reviewQueued_ = false;
};

}  // namespace kavren
