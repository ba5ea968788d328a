#pragma once

#include <ostream>
#include <string>

#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QSplitter>

#include "app/panels/TimelinePanel.h"
#include "app/timeline/GraphEditorView.h"

namespace kavren::testing {

// What a person sees move in the timeline panel as they type: where the graph goes and how long
// each pane is, the expression field and the error's line.
struct TimelinePanelLook {
    Qt::Orientation orientation;
    QList<int> sizes;
    QRect field, error;

    friend bool operator==(const TimelinePanelLook&, const TimelinePanelLook&) = default;
};

// The panel's look with its graph editor shown, the rectangles in `in` (the panel or its window).
inline TimelinePanelLook lookOf(const TimelinePanel& panel, const QWidget* in) {
    const auto* graph = qobject_cast<const timeline::GraphEditorView*>(panel.graphPane());
    const auto within = [&](const QWidget* w) { return QRect(w->mapTo(in, QPoint(0, 0)), w->size()); };
    return {panel.splitter()->orientation(), panel.splitter()->sizes(), within(graph->expressionField()),
            within(graph->errorLine())};
}

inline void PrintTo(const TimelinePanelLook& look, std::ostream* os) {
    const auto rect = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    *os << (look.orientation == Qt::Vertical ? "under" : "beside") << " " << look.sizes.value(0) << "/"
        << look.sizes.value(1) << ", field " << rect(look.field) << ", error " << rect(look.error);
}

}  // namespace kavren::testing
