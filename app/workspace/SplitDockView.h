#pragma once

#include <QPointF>
#include <QWidget>

#include "app/workspace/SplitDrag.h"
#include "model/workspace/DockNode.h"

namespace kavren {

class DockNodeView;
class WorkspaceStore;
struct DockPool;

// The strip between a split's children: the line colour with a 1-point header-coloured line along
// its middle, a resize cursor, and the drag that sets the split's ratio.
class SplitDivider : public QWidget {
    Q_OBJECT

public:
    SplitDivider(WorkspaceStore& store, QWidget* parent);
    void setBox(const Uuid& id, DockAxis axis, double ratio);
    const SplitDrag& drag() const { return drag_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void change(QPointF global);

    WorkspaceStore& store_;
    Uuid id_;
    DockAxis axis_ = DockAxis::horizontal;
    double ratio_ = 0.5;
    QPointF press_;
    SplitDrag drag_;
};

// One split of the dock tree: the first child at a fixed length, the divider, the second child with
// what remains (dock::splitSpans), laid out on every resize. Updated in place from each new value of
// its split, so a ratio written mid-drag keeps the divider, its drag and the mouse grab.
class SplitDockView : public QWidget {
    Q_OBJECT

public:
    SplitDockView(WorkspaceStore& store, QWidget* parent = nullptr);

    void setBox(const SplitBox& box, DockPool& pool);
    const Uuid& id() const { return id_; }
    DockNodeView* first() const { return first_; }
    DockNodeView* second() const { return second_; }
    SplitDivider* divider() const { return divider_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();

    Uuid id_;
    DockAxis axis_ = DockAxis::horizontal;
    double ratio_ = 0.5;
    DockNodeView* first_;
    DockNodeView* second_;
    SplitDivider* divider_;
};

}  // namespace kavren
