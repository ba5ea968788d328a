#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <deque>

class QDialog;

namespace kavren {

// Which window holds the keys, as seen from an open sheet.
enum class KeysHolder {
    none,    // no window of the editor: another program, or the window manager between two windows
    sheet,   // the sheet itself, or a window it opened (a picker's list, a colour dialog)
    opener,  // the editor window the sheet was opened from
    editor,  // another window of the editor that the sheet blocks: the main window, a floating panel
    other,   // a window of this program that is no concern of the sheet
};

// The sheet's course: up while it shows; returning once it closed, until its opener holds the keys.
enum class KeysStage { up, returning, done };

enum class KeysMove { stay, toSheet, toOpener };

// What to do when `holder` takes the keys at `stage`. A window manager gives the keys back to the
// window a sheet covers (the one it is modal to, or the one the user clicked), so while the sheet
// is up any editor window that takes them hands them on to the sheet, and once it closed to its
// opener. `recentMoves` is how many hand-overs were asked for lately: past `kMaxRecentMoves` the
// editor stops arguing with a manager that keeps taking the keys back.
inline constexpr int kMaxRecentMoves = 8;
KeysMove keysMove(KeysStage stage, KeysHolder holder, int recentMoves);

// Keeps the keys with one open sheet (a dialog or alert modal to the main window) and hands them
// back to the window it was opened from when it closes. A window manager moves the keys on its own
// around a modal dialog: to the window the dialog is transient for when it maps or unmaps, to a
// window the user clicks although the dialog blocks it, to a floating panel that maps after it.
// Qt passes such focus on to the modal dialog only when the dialog is already exposed, so the
// keeper watches every sign of where the keys went (Qt's focus window, the X server's focus
// events and, under a manager, the active window it names on the root window) and asks for the
// right window on the next turn of the event loop, once the manager and Qt are done with the
// change. It asks a bounded number of times in a row, so it never argues without end.
class SheetKeys final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit SheetKeys(QObject* parent = nullptr);
    ~SheetKeys() override;

    // The sheet has just opened over `main` from `opener` (the editor window that held the keys,
    // or null): it takes the keys.
    void opened(QDialog& sheet, QWidget* main, QWidget* opener);
    // The sheet has closed: the keys go back to the opener (the main window when there is none).
    void closed();

    KeysStage stage() const { return stage_; }
    // Which window `window` is to the current sheet.
    KeysHolder holderOf(const QWindow* window) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    // Ends the hand-back when the user clicks or types: the keys are where the user put them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(bool on);
    void review(const QPointer<QWindow>& reported);
    // The window of this program that the window manager names active; none without a manager.
    QPointer<QWindow> managersChoice() const;
    void reviewSoon(QWindow* holder);
    int recentMoves();

    KeysStage stage_ = KeysStage::done;
    QPointer<QDialog> sheet_;
    QPointer<QWidget> main_;
    QPointer<QWidget> opener_;
    QMetaObject::Connection focusWatch_;
    bool filtering_ = false;
    bool watchingInput_ = false;
    // The X atom of the manager's active window, once asked for; none elsewhere.
    quint32 activeAtom_ = 0;
    QPointer<QWindow> latest_;
    bool reviewQueued_ = false;
    QElapsedTimer clock_;
    qint64 closedAt_ = 0;
    std::deque<qint64> moves_;
};

}  // namespace kavren
