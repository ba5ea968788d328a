#pragma once

#include <cstddef>
#include <map>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "model/core/Uuid.h"

namespace kavren {

class WorkspaceStore;

// Keeps one tool window of the main window per floating frame of the current layout. sync() makes windows for new
// frames and closes those whose frames left the layout; a window the user closes closes its panel.
// A window is placed only when made: moving or resizing it later changes nothing stored, and sync
// never moves it. The windows belong to the store's main window: the desktop keeps them in front of
// it, and they go when it goes.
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

    // The window of a frame, or null.
    QWidget* window(const Uuid& frameID) const;
    std::size_t windowCount() const { return windows_.size(); }

private:
    WorkspaceStore& store_;
    std::map<Uuid, QPointer<QWidget>> windows_;
    bool closingFromSync_ = false;
    bool ended_ = false;
};

}  // namespace kavren
