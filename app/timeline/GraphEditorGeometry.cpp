/*
 * Turns one animated property into what the graph editor paints and hit-tests. graphGeometry
 * floors the duration, widens the value band around the static value and every key value, samples
 * the curve at kGraphSamples even times and places a mark for each key in time order. xAt and yAt
 * map into the plot band, and nearestKey reuses xAt, so a click is measured in the same pixels the
 * keys were drawn at.
 */
#include "app/timeline/GraphEditorGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/animation/Evaluate.h"

namespace kavren::timeline {

namespace {

constexpr double kMinDuration = 0.1;
constexpr double kMinRange = 0.001;

}  // namespace

QRectF GraphKeyMark::square() const {
    const double half = kGraphKeySize / 2;
    return {centre.x() - half, centre.y() - half, kGraphKeySize, kGraphKeySize};
}

// Divides by duration unchecked; graphGeometry floors it at kMinDuration first.
double GraphGeometry::xAt(double seconds) const { return left + seconds * width / duration; }

double GraphGeometry::yAt(double value) const {
    // The floor keeps an empty or inverted band from dividing by zero. For lo -10, hi 10 and
    // height 100, value 0 lands at top + 50, hi at top, lo at the bottom edge.
    const double range = std::max(kMinRange, hi - lo);
    return top + (1 - (value - lo) / range) * height;
}

std::optional<std::size_t> GraphGeometry::nearestKey(double x) const {
    std::optional<std::size_t> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Strictly less: the earlier key in time keeps a tie. A NaN distance never wins.
        const double distance = std::abs(xAt(keys[i].time) - x);
        // The second clause lets the first key win even at an infinite distance, so keys present
        // still give an index.
        if (distance < bestDistance || (!best && distance == bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

GraphGeometry graphGeometry(const AnimProp1& anim, double duration, double width, double height) {
    return graphGeometry(anim, duration, QRectF(0, 0, width, height));
}

QRectF graphPlotBand(QSizeF area) {
    const double half = kGraphKeySize / 2;
    // A 200 × 140 area gives the band (4, 4, 192, 132); an area smaller than one square gives a
    // zero-size band at (4, 4).
    return {half, half, std::max(0.0, area.width() - kGraphKeySize), std::max(0.0, area.height() - kGraphKeySize)};
}

GraphGeometry graphGeometry(const AnimProp1& anim, double duration, const QRectF& band) {
    GraphGeometry g;
    // Written so that NaN falls to the floor as well.
    g.duration = duration >= kMinDuration ? duration : kMinDuration;
    g.left = band.left();
    g.top = band.top();
    g.width = band.width();
    g.height = band.height();

    // The static value counts even when there are keys, so that the band never collapses to a point.
    double lo = anim.value;
    double hi = anim.value;
    for (const AnimProp1::Key& key : anim.keyframes) {
        lo = std::min(lo, key.value);
        hi = std::max(hi, key.value);
    }
    // A static value 5 with keys at 0 and 20 gives lo -10 and hi 30.
    g.lo = lo - kGraphBandMargin;
    g.hi = hi + kGraphBandMargin;

    g.curve.reserve(kGraphSamples);
    for (int i = 0; i < kGraphSamples; ++i) {
        // i runs 0 to 80, so the first sample is at 0 and the last exactly at the duration; for 2
        // s the step is 0.025 s.
        const double t = i * g.duration / (kGraphSamples - 1);
        g.curve.emplace_back(g.xAt(t), g.yAt(evaluateProp(anim, t, 0)));
    }
    for (const AnimProp1::Key& key : sortedByTime(anim.keyframes))
        g.keys.push_back({key.id, key.time, key.value, QPointF(g.xAt(key.time), g.yAt(key.value))});
    return g;
}

double graphDuration(const Composition* comp) {
    if (!comp) return 1;
    // The same floor as graphGeometry's, so a NaN duration also becomes 0.1.
    return comp->duration >= kMinDuration ? comp->duration : kMinDuration;
}

AnimProp1 graphAnimatable(const Layer& layer, const TrackProp& track) {
    return readTrack(layer, track).value_or(AnimProp1::constant(0));
}

QString graphTitle(const TrackProp& track, bool is3D) {
    const std::string_view title = is3D ? track.title3D() : track.title();
    return QString::fromUtf8(title.data(), qsizetype(title.size()));
}

}  // namespace kavren::timeline
