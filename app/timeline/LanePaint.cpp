#include "app/timeline/LanePaint.h"

#include "app/controls/Theme.h"
#include "app/timeline/LaneController.h"
#include "app/timeline/TimelineMetrics.h"

namespace kavren::timeline {

QRectF playheadRect(double playhead, double pixelsPerSecond, double height) {
    return {xAtTime(playhead, pixelsPerSecond), 0, 1, height};
}

QColor playheadColour() {
    QColor colour = Theme::playhead();
    colour.setAlphaF(0.9f);
    return colour;
}

std::vector<LaneDiamond> laneDiamonds(const std::vector<AnimProp1::Key>& keys, const std::set<Uuid>& selected,
                                      double pixelsPerSecond, double height) {
    std::vector<LaneDiamond> out;
    out.reserve(keys.size());
    const double y = height / 2;
    const double r = kDiamondHalfSize;
    for (const auto& key : keys) {
        const double x = xAtTime(key.time, pixelsPerSecond);
        out.push_back({QPolygonF({{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}}),
                       selected.contains(key.id) ? Theme::accent() : Theme::key()});
    }
    return out;
}

}  // namespace kavren::timeline
