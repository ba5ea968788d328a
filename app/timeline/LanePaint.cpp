/*
 * Turns a lane's playhead and keys into plain shapes and colours, with time mapped to x by the
 * TimeAxis the caller gives. Diamonds sit on the lane's vertical middle and reach kDiamondHalfSize
 * each way.
 */
#include "app/timeline/LanePaint.h"

#include "app/controls/Theme.h"
#include "app/timeline/LaneController.h"

namespace kavren::timeline {

QRectF playheadRect(double playhead, const TimeAxis& axis, double height) { return {axis.x(playhead), 0, 1, height}; }

QColor playheadColour() {
    QColor colour = Theme::playhead();
    colour.setAlphaF(0.9f);
    return colour;
}

std::vector<LaneDiamond> laneDiamonds(const std::vector<AnimProp1::Key>& keys, const std::set<Uuid>& selected,
                                      const TimeAxis& axis, double width, double height) {
    std::vector<LaneDiamond> out;
    out.reserve(keys.size());
    const double y = height / 2;
    const double r = kDiamondHalfSize;
    for (const auto& key : keys) {
        const double x = axis.x(key.time);
        // A key is dropped only when its diamond lies wholly outside the lane: with a half size of
        // 6 and a width of 200, x of -6 or 206 is dropped, while -5 and 205 are kept.
        if (!(x > -r && x < width + r)) continue;
        out.push_back({QPolygonF({{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}}),
                       selected.contains(key.id) ? Theme::accent() : Theme::key()});
    }
    return out;
}

}  // namespace kavren::timeline
