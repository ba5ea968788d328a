#pragma once

#include <QSize>
#include <Qt>

// How the timeline panel shares itself between the timeline's rows and the graph editor, apart from
// the widgets so that tests check it over tables of panel sizes.
namespace kavren::timelineSplit {

// The splitter's divider.
inline constexpr int kHandle = 6;
// The graph goes under the rows only where the divider can then still move this far.
inline constexpr int kDividerTravel = 24;

// Each pane's least size: the timeline's keeps its header, the ruler, two layer rows and the scroll
// bar; the graph editor's keeps every control and the error line's room, its height taken at the
// panel's whole width (what it needs under the rows). Neither changes as the user types, so the
// split is a matter of the panel's size alone.
struct PaneNeeds {
    QSize timeline;
    QSize graph;
};

struct Split {
    // Qt::Vertical: the graph under the rows, as it stands by default; Qt::Horizontal: the graph on
    // the right of them.
    Qt::Orientation orientation = Qt::Vertical;
    // The two panes' lengths along the orientation when the split is made afresh; the user moves
    // the divider from there.
    int timeline = 0;
    int graph = 0;
};

// Under the rows, halving the panel, while the panel is tall enough for both least heights with
// kDividerTravel to spare. A shorter panel wide enough for both least widths with that to spare
// puts the graph beside the rows, a third of the width. A panel that is neither stays under: the
// timeline keeps its least height, and the graph gives way, taking what is left.
Split splitTimelinePanel(QSize panel, const PaneNeeds& needs);

}  // namespace kavren::timelineSplit
