#include "app/panels/TimelineSplit.h"

#include <algorithm>

namespace kavren::timelineSplit {

namespace {

// The graph's share of `length` (the divider already taken off): `wanted`, held between its least
// and what the timeline's least leaves, the timeline winning when both cannot be met.
Split share(Qt::Orientation orientation, int length, int wanted, int timelineLeast, int graphLeast) {
    const int graph = std::max(0, std::min(std::max(wanted, graphLeast), length - timelineLeast));
    return {orientation, length - graph, graph};
}

}  // namespace

Split splitTimelinePanel(QSize panel, const PaneNeeds& needs) {
    const int high = std::max(0, panel.height() - kHandle);
    const int wide = std::max(0, panel.width() - kHandle);
    const bool fitsUnder = high >= needs.timeline.height() + needs.graph.height() + kDividerTravel;
    const bool fitsBeside = wide >= needs.timeline.width() + needs.graph.width() + kDividerTravel;
    if (!fitsUnder && fitsBeside)
        return share(Qt::Horizontal, wide, wide / 3, needs.timeline.width(), needs.graph.width());
    return share(Qt::Vertical, high, high / 2, needs.timeline.height(), needs.graph.height());
}

}  // namespace kavren::timelineSplit
