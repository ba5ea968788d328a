#pragma once

#include <vector>

#include <QToolButton>
#include <QWidget>

#include "app/timeline/TimelineRules.h"

class QMenu;

namespace kavren {
class AppState;
}

namespace kavren::timeline {

// The row of one layer in the name column: twirl, the eleven switches, pick whip, label chip and
// name, painted from the layer as the state holds it now. A click runs one state command.
class LayerRow : public QWidget {
public:
    LayerRow(AppState& state, const Uuid& layerID, QWidget* parent);
    const Uuid& layerID() const { return layerID_; }
    QToolButton* pickWhip() const { return pickWhip_; }
    // The centre of an item, for tests and for the window test's pixel checks.
    QRect itemRect(const RowHit& item) const;
    // The layer as the state holds it now; null once it is gone.
    const Layer* layer() const;
    // The row's context menu; the caller owns it.
    QMenu* makeContextMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    int nameWidth() const;
    void click(const RowHit& hit, bool shift);

    AppState& state_;
    Uuid layerID_;
    QToolButton* pickWhip_;
};

// The name column: the blank head beside the ruler, then a layer row or a property row per row
// of the layout, each at its row's y.
class NameColumn : public QWidget {
public:
    NameColumn(AppState& state, QWidget* parent);
    // Places new row widgets for a new layout; the lanes' widgets come from the property-row hook.
    void setRows(const std::vector<TimelineRow>& rows);
    LayerRow* layerRow(const Uuid& layerID) const;
    // The widget of row `index` of the layout.
    QWidget* rowWidget(std::size_t index) const { return index < widgets_.size() ? widgets_[index] : nullptr; }
    // The blank head's context menu; the caller owns it.
    QMenu* makeHeadMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    AppState& state_;
    std::vector<QWidget*> widgets_;
};

// The name column's blank head beside the ruler, standing at the top while the rows scroll under
// it: its help and its right-click menu are the column's head's.
class NameHead : public QWidget {
public:
    NameHead(NameColumn& column, QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    NameColumn& column_;
};

}  // namespace kavren::timeline
