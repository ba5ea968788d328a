#pragma once

#include <cstddef>
#include <map>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "model/core/Uuid.h"

namespace kavren {

class WorkspaceStore;

// Keeps one tool window of the main window per floating frame of the current layout. sync() makes windows for new
// frames and closes those whose frames left the layout; a window the user closes closes its panel.
// A window is placed only when made: moving or resizing it later changes nothing stored, and sync
// never moves it. The windows belong to the store's main window: the desktop keeps them in front of
// it, and they go when it goes. They offer the window manager no minimising of their own, and one
// it minimises anyway without the main window comes back (see bringBackFromMinimised): the editor
// never ends with its panels out of reach while its main window shows.
class FloatingPanelController : public QObject {
    Q_OBJECT

public:
    explicit FloatingPanelController(WorkspaceStore& store, QObject* parent = nullptr);
    ~FloatingPanelController() override;

    // Brings the windows in step with `library.current.floating`: windows of vanished frames are
    // closed (without touching the layout), each new frame gets a window at its rectangle, titled
    // with its panel, made active and raised. A window that exists is left as it is. A rectangle
    // that no screen shows whole (a screen since unplugged, a smaller one) is moved onto the screen
    // that holds most of it, or the primary one; the stored frame stays as it is.
    void sync();
    // The editor is ending (its main window closed): every window closes and the layout keeps its
    // floating frames, so the next launch opens them again. From then on nothing makes a window and
    // no close changes the layout.
    void closeAllForQuit();
    bool ended() const { return ended_; }
    // A window closed by the user, named by its object name (the frame's id): the panel is closed in
    // the layout and the library persisted. Closes made by sync, names that are not ids and ids
    // that name no frame change nothing.
    void windowClosed(const QString& identifier);

    // A window's or the main window's minimised state changed: the windows are looked at once the
    // manager is done, since it minimises and restores a window and its transients one by one.
    void minimisedChanged();
    // How long after the last such change the windows are looked at.
    static constexpr int kSettleMs = 250;

    // The window of a frame, or null.
    QWidget* window(const Uuid& frameID) const;
    std::size_t windowCount() const { return windows_.size(); }

protected:
    // The main window's state changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchMainWindow();
    // Brings back every window minimised while the main window shows, then puts the main window
    // forward with its windows in front and the keys with it (or the alert waiting on it); while a
    // menu of the editor is open, it looks again later.
    void bringBackMinimised();

    WorkspaceStore& store_;
    std::map<Uuid, QPointer<QWidget>> windows_;
    bool closingFromSync_ = false;
    bool ended_ = false;
    QPointer<QWidget> watchedMain_;
    QTimer settle_;
};

}  // namespace kavren
