#pragma once

// What the graph editor draws and where a click lands, worked out from the track alone so that the
// widget only paints it. Recomputed at every redraw; nothing is cached.

#include <cstddef>
#include <optional>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "model/animation/AnimProp.h"
#include "model/core/Uuid.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/project/Tracks.h"

namespace kavren::timeline {

inline constexpr int kGraphSamples = 81;
inline constexpr int kGraphAreaHeight = 140;
inline constexpr double kGraphKeySize = 8;
// Room above and below the key values, so that a flat track sits in the middle of the area.
inline constexpr double kGraphBandMargin = 10;

// One key as the graph shows it: its own time and value (an expression may move the curve elsewhere).
struct GraphKeyMark {
    Uuid id;
    double time = 0;
    double value = 0;
    QPointF centre;

    // The key's square, centred on its point.
    QRectF square() const;
};

struct GraphGeometry {
    double duration = 1;
    // The band the curve and keys are plotted in, in the area's coordinates.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    // The value band: `lo` at the bottom edge, `hi` at the top.
    double lo = -kGraphBandMargin;
    double hi = kGraphBandMargin;
    std::vector<QPointF> curve;      // kGraphSamples points from time 0 to the duration
    std::vector<GraphKeyMark> keys;  // by time; equal times keep their stored order

    double xAt(double seconds) const;
    double yAt(double value) const;
    // The key nearest in x to a click (its y does not count), as an index into `keys`; on a tie the
    // earlier key in time order. None without keys. There is no distance limit.
    std::optional<std::size_t> nearestKey(double x) const;
};

// The curve over [0, duration] sampled with seed 0 and the key squares, in an area width × height.
// The band spans the key values and the static value, 10 either side; an expression that leaves it
// draws outside. A duration below 0.1 (or not a number) is taken as 0.1.
GraphGeometry graphGeometry(const AnimProp1& anim, double duration, double width, double height);
// The same, plotted in `band`, a rectangle of the area.
GraphGeometry graphGeometry(const AnimProp1& anim, double duration, const QRectF& band);

// Where an area of `area` size plots: inset by half a key square on every side, so that a key at
// the first or last moment or at the band's top or bottom still draws whole.
QRectF graphPlotBand(QSizeF area);

// The span the graph covers: the composition's duration, at least 0.1; 1 without a composition.
double graphDuration(const Composition* comp);

// What the graph shows for the track: a camera track of a layer without camera settings has
// nothing to show, so it reads as a constant 0.
AnimProp1 graphAnimatable(const Layer& layer, const TrackProp& track);

// The title over the graph: on a 3D layer rotation is "Z Rotation".
QString graphTitle(const TrackProp& track, bool is3D);

}  // namespace kavren::timeline
