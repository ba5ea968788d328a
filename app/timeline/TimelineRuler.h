#pragma once

#include <QWidget>

#include "app/timeline/TimelineMetrics.h"

namespace kavren {
class AppState;
struct Composition;
}  // namespace kavren

namespace kavren::timeline {

// The time ruler over the time column: the work-area band, second labels (every k-th where they
// would crowd), the composition markers' bookmarks under the labels, and the playhead. It stands
// outside the rows that scroll up and down, so it stays at the column's top, and it lays time along
// x by the column's mapping. Dragging on it moves the playhead.
class TimeRuler : public QWidget {
public:
    TimeRuler(AppState& state, const TimeAxisHost& column, QWidget* parent);
    // The font of the labels, and the width of the widest label of the composition: that of its
    // last second, whose hours count most digits.
    QFont labelFont() const;
    double labelWidth(const Composition& comp) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void moveTo(double x);

    AppState& state_;
    const TimeAxisHost& column_;
    bool dragging_ = false;
};

// The text of a ruler label: the second's timecode counted from zero with ":" separators, whatever
// the composition's drop-frame flag and start timecode.
QString rulerLabel(double seconds, double fps);

}  // namespace kavren::timeline
