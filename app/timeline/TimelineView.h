#pragma once

#include <vector>

#include <QWidget>

#include "app/controls/Switch.h"
#include "app/state/EditorFields.h"
#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineRules.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QSlider;

namespace kavren {
class AppState;
}

namespace kavren::timeline {

class NameColumn;
class NameHead;
class TimeColumn;
class TimeRuler;

// The timeline panel's upper pane: the header of composition-wide controls over the name column
// and the time column, which scroll up and down together while only the time column scrolls
// sideways, over a span that may be far wider than any widget. The names' head and the ruler stand
// over the rows at the top and stay there while the rows scroll. Both columns take their rows from
// `timelineRows`, so they stay level; row widgets are made anew only when that layout changes, and
// everything else repaints from the state.
class TimelineView : public QWidget {
public:
    // The zoom slider works in tenths of a pixel per second.
    static constexpr int kZoomScale = 10;

    explicit TimelineView(AppState& state, QWidget* parent = nullptr);

    Switch* shyBox() const { return shy_; }
    Switch* motionBlurBox() const { return motionBlur_; }
    QPushButton* markerButton() const { return marker_; }
    QPushButton* workInButton() const { return workIn_; }
    QPushButton* workOutButton() const { return workOut_; }
    QSlider* zoomSlider() const { return zoom_; }
    NameColumn* nameColumn() const { return names_; }
    TimeColumn* timeColumn() const { return times_; }
    TimeRuler* ruler() const { return ruler_; }
    NameHead* nameHead() const { return head_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QScrollBar* timeScrollBar() const { return hbar_; }
    QLabel* emptyLabel() const { return empty_; }
    const std::vector<TimelineRow>& rows() const { return rows_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeader();
    void onChanged(EditorFields::Field field);
    // Reads the state into the header, the layout and the column width, then repaints.
    void refresh();
    void syncHeader();
    // The scroll bar's range over the span, and the column's start from it.
    void placeTimeColumn();
    // The head and the ruler over the top of the rows' viewport.
    void placeHeads();

    AppState& state_;
    Switch* shy_ = nullptr;
    Switch* motionBlur_ = nullptr;
    QPushButton* marker_ = nullptr;
    QPushButton* workIn_ = nullptr;
    QPushButton* workOut_ = nullptr;
    QSlider* zoom_ = nullptr;
    QLabel* empty_ = nullptr;
    QWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    NameColumn* names_ = nullptr;
    TimeColumn* times_ = nullptr;
    NameHead* head_ = nullptr;
    TimeRuler* ruler_ = nullptr;
    TimeScroll span_;
    std::vector<TimelineRow> rows_;
    bool laidOut_ = false;
};

}  // namespace kavren::timeline
