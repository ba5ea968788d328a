#pragma once

#include <optional>
#include <vector>

#include <QPointF>
#include <QWidget>

#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineRules.h"

namespace kavren {
class AppState;
}

namespace kavren::timeline {

// The time column below the ruler: a bar row per layer, painted from the state; an expanded layer's
// lanes are child widgets from the key-lane hook, as wide as the column. The column is only as wide
// as the panel leaves it: it shows a window onto the composition's span, from the start time the
// scroll bar sets, through the one mapping it hands its lanes and the ruler. Dragging a bar row
// slides or trims the layer.
class TimeColumn : public QWidget, public TimeAxisHost {
public:
    TimeColumn(AppState& state, QWidget* parent);
    // Places new lane widgets for a new layout.
    void setRows(const std::vector<TimelineRow>& rows);
    // The time at the column's left margin; the lanes and the ruler repaint.
    void setStart(double seconds);
    double start() const { return start_; }
    // The mapping at the current zoom and scroll.
    TimeAxis timeAxis() const override;
    // The width of the whole span the column scrolls over.
    double spanWidth() const;
    QWidget* laneWidget(std::size_t rowIndex) const;
    const std::vector<TimelineRow>& rows() const { return rows_; }
    // Repainted with the column when the scroll moves; the ruler stands outside the scrolled rows.
    void setRuler(QWidget* ruler) { ruler_ = ruler; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintBarRow(QPainter& p, const Layer& layer, const TimeAxis& axis, double spanEnd, int rowY);
    void placeLanes();
    const Layer* layerOf(const Uuid& id) const;

    AppState& state_;
    std::vector<TimelineRow> rows_;
    std::vector<QWidget*> lanes_;  // beside rows_: null for a layer row
    double start_ = 0;
    QWidget* ruler_ = nullptr;
    // A bar's gesture in progress, with its press point.
    std::optional<BarDrag> barDrag_;
    QPointF pressAt_;
    bool barChanged_ = false;
};

}  // namespace kavren::timeline
