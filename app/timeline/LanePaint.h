#pragma once

// What a keyframe lane draws, as plain shapes: the playhead line first, then one diamond per key
// in stored order (a later key covers an earlier one). The lane has no background of its own.

#include <set>
#include <vector>

#include <QColor>
#include <QPolygonF>
#include <QRectF>

#include "app/timeline/TimelineMetrics.h"
#include "model/animation/AnimProp.h"
#include "model/core/Uuid.h"

namespace kavren::timeline {

struct LaneDiamond {
    QPolygonF shape;  // top, right, bottom, left
    QColor colour;
};

// One pixel wide from the playhead's x, the lane's full height; Theme::playhead at alpha 0.9.
QRectF playheadRect(double playhead, const TimeAxis& axis, double height);
QColor playheadColour();

// Amber (Theme::accent) when selected, else blue (Theme::key); centred on the lane's middle. Only
// the keys that reach into a lane `width` wide: a key years away lies beyond what a painter takes.
std::vector<LaneDiamond> laneDiamonds(const std::vector<AnimProp1::Key>& keys, const std::set<Uuid>& selected,
                                      const TimeAxis& axis, double width, double height);

}  // namespace kavren::timeline
