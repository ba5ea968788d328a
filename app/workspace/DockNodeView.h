#pragma once

#include <map>

#include <QWidget>

#include "model/workspace/DockNode.h"

namespace kavren {

class PanelGroupView;
class SplitDockView;
class WorkspaceStore;

// The group and split views of the tree as it stood before a change, by node id. A new tree takes
// the view of each node it still holds (updating it in place) and makes views only for new nodes;
// what is left in the pool is retired. A node id met twice gets a new view the second time.
struct DockPool {
    std::map<Uuid, PanelGroupView*> groups;
    std::map<Uuid, SplitDockView*> splits;

    // Every group and split view below `root`, the first of each id.
    static DockPool collect(QWidget* root);
    // Retires every view not taken.
    void retireRest();
};

// One node of the dock tree: shows a PanelGroupView for a tab group, a SplitDockView for a split,
// filling itself.
class DockNodeView : public QWidget {
    Q_OBJECT

public:
    DockNodeView(WorkspaceStore& store, QWidget* parent = nullptr);

    void setNode(const DockNode& node, DockPool& pool);
    // The group or split view shown.
    QWidget* content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WorkspaceStore& store_;
    QWidget* content_ = nullptr;
};

}  // namespace kavren
