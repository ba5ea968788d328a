#pragma once

#include <QWidget>

namespace kavren {

class DockNodeView;
class WorkspaceStore;

// The docked part of the current layout: the dock tree of `library.current.root`, brought in step
// with the store after every library change by reusing the views of the nodes that stay. It also
// keeps the floating panel windows in step: after each change of the store the store's
// FloatingPanelController syncs, queued, once per turn of the event loop.
class DockContainer : public QWidget {
    Q_OBJECT

public:
    explicit DockContainer(WorkspaceStore& store, QWidget* parent = nullptr);

    DockNodeView* root() const { return root_; }
    // Brings the tree in step with the store now (the library signal does this by itself).
    void reconcile();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void queueFloatSync();

    WorkspaceStore& store_;
    DockNodeView* root_;
    bool syncQueued_ = false;
};

}  // namespace kavren
