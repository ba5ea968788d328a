#pragma once

#include <optional>
#include <vector>

#include <QPointF>
#include <QWidget>

#include "app/timeline/TimelineRules.h"

namespace kavren {
class AppState;
}

namespace kavren::timeline {

// The time column: the ruler (work band, second labels, markers, playhead) and a bar row per
// layer, painted from the state; an expanded layer's lanes are child widgets from the key-lane
// hook, as wide as the column with x 0 at time 0. Dragging the ruler moves the playhead; dragging
// a bar row slides or trims the layer.
class TimeColumn : public QWidget {
public:
    TimeColumn(AppState& state, QWidget* parent);
    // Places new lane widgets for a new layout.
    void setRows(const std::vector<TimelineRow>& rows);
    // The column's width for the composition at the current zoom; the lanes follow it.
    void setColumnWidth(int width);
    QWidget* laneWidget(std::size_t rowIndex) const;
    const std::vector<TimelineRow>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintRuler(QPainter& p, const Composition& comp, const QRect& dirty);
    void paintBarRow(QPainter& p, const Layer& layer, int rowY);
    void dragTo(const QPointF& at);
    const Layer* layerOf(const Uuid& id) const;

    AppState& state_;
    std::vector<TimelineRow> rows_;
    std::vector<QWidget*> lanes_;  // beside rows_: null for a layer row
    // The gesture in progress: the ruler's, or a bar's with its press point.
    bool rulerDrag_ = false;
    std::optional<BarDrag> barDrag_;
    QPointF pressAt_;
    bool barChanged_ = false;
};

}  // namespace kavren::timeline
