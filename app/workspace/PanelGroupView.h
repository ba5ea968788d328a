#pragma once

#include <array>
#include <map>
#include <optional>

#include <QPoint>
#include <QWidget>

#include "model/workspace/DockNode.h"

class QLabel;
class QToolButton;
class QMimeData;

namespace kavren {

class PanelBody;
class WorkspaceStore;

namespace panelGroupParts {

// One tab: the title and a close button on the bar's colour, on the panel colour when in front.
// A click selects, a drag carries the panel.
class PanelTab : public QWidget {
    Q_OBJECT

public:
    PanelTab(WorkspaceStore& store, PanelID panel, QWidget* parent);
    void setFront(bool front);
    PanelID panel() const { return panel_; }
    QToolButton* closeButton() const { return close_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WorkspaceStore& store_;
    PanelID panel_;
    QLabel* title_;
    QToolButton* close_;
    std::optional<QPoint> press_;
};

// A drop target of a group: the tab bar (`center`) or one edge strip.
class DropTarget : public QWidget {
    Q_OBJECT

public:
    DropTarget(WorkspaceStore& store, DockEdge edge, QWidget* parent);
    void setGroupID(const Uuid& id) { groupID_ = id; }
    DockEdge edge() const { return edge_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    WorkspaceStore& store_;
    DockEdge edge_;
    Uuid groupID_;
};

}  // namespace panelGroupParts

// One leaf of the dock tree: a 26-high tab bar (tabs, then the panel menu at the right end) over
// the body, which shows the front panel through PanelBody, or a hint when the selection is not
// among the tabs. Four edge strips lie over the body; while a panel is dragged they light up and
// take drops that split the group on their side. Updated in place from each new value of its
// group, keeping the tabs and bodies of the panels that stay.
class PanelGroupView : public QWidget {
    Q_OBJECT

public:
    PanelGroupView(WorkspaceStore& store, const TabGroup& group, QWidget* parent = nullptr);

    void setGroup(const TabGroup& group);
    const TabGroup& group() const { return group_; }

    QWidget* tabBar() const { return bar_; }
    QWidget* body() const { return body_; }
    QToolButton* menuButton() const { return menu_; }
    panelGroupParts::PanelTab* tab(PanelID panel) const;
    // The body's front view, or null when the hint shows.
    PanelBody* frontBody() const;
    QLabel* hint() const { return hint_; }
    QWidget* strip(DockEdge edge) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildTabs();
    void showFront();
    void updateStrips();
    void layoutBody();
    void openMenu();

    WorkspaceStore& store_;
    TabGroup group_;
    panelGroupParts::DropTarget* bar_;
    QWidget* tabsHost_;
    QToolButton* menu_;
    QWidget* body_;
    QLabel* hint_;
    std::map<PanelID, panelGroupParts::PanelTab*> tabs_;
    std::map<PanelID, PanelBody*> bodies_;
    std::array<panelGroupParts::DropTarget*, 4> strips_{};  // top, bottom, left, right
};

}  // namespace kavren
