#pragma once

// The sizes that keep the timeline's name column and time column level row for row, and the one
// mapping between time and x that the ruler, the bars, the lanes and the pointer share.

namespace kavren::timeline {

inline constexpr int kHeadHeight = 28;         // the name column's head and the ruler
inline constexpr int kLayerRowHeight = 24;     // a layer row and its bar row
inline constexpr int kPropertyRowHeight = 22;  // a property row and its keyframe lane
inline constexpr int kHeaderLaneHeight = 16;   // a group title ("Transform") and its spacer
inline constexpr int kNameColumnWidth = 520;

// Time 0 lies this far in from the time column's left edge, so that a key's diamond (6 either side
// of its time), the playhead and a bar at 0 draw whole.
inline constexpr double kTimeMargin = 8;

// The width of the span the time column shows: the whole duration plus a margin, never narrower
// than 400. The column itself is only as wide as the panel leaves it and scrolls over this span.
double columnWidth(double duration, double pixelsPerSecond);

// The one mapping between composition time and x in the time column's views, and its inverse for
// the pointer: x = margin + (t − start) × pixels per second, `start` being the time the column has
// scrolled past (0 when it shows the beginning). Working from a start time rather than a pixel
// offset keeps the arithmetic exact for a composition of years at any zoom.
struct TimeAxis {
    double pixelsPerSecond = 90;
    double start = 0;

    double x(double seconds) const;
    // The time under x, unclamped; `start` for a zoom that is not above 0.
    double time(double x) const;
    // The time under a pointer: 0 when negative or not finite.
    double pointerTime(double x) const;
    // Where a pointer at x puts the playhead of a composition `fps` frames a second and `duration`
    // long: the whole frame nearest to pointerTime(x) (halves away from zero), held to 0 … the last
    // whole frame within the duration, so that the timecode, which rounds, and a movie's picture,
    // the frame shown at that time, name the same frame. Rates below 0.001 count as 0.001, as the
    // snapped playhead takes them; a rate that is not finite leaves the time unsnapped, and a
    // duration that is not above 0 gives 0.
    double playheadTime(double x, double fps, double duration) const;
    // x on the span as if unscrolled and without the margin (a key at t lies at t × pixels per
    // second), which is what the keyframe hit test and the marquee measure in.
    double spanX(double x) const;
    // Where the span of a composition `duration` long ends (its right edge, margin included).
    double spanEnd(double duration) const;
};

// Implemented by the widget that lays time along x; the lanes inside it read the mapping from it,
// so that what they draw and what they hit follow its scroll.
class TimeAxisHost {
public:
    virtual ~TimeAxisHost() = default;
    virtual TimeAxis timeAxis() const = 0;
};

// The horizontal scroll bar over the span. Its steps are pixels while the span allows; for a span
// wider than the scroll bar's integer range each step covers more, so the end stays reachable.
struct TimeScroll {
    int steps = 0;           // the scroll bar's maximum
    double stepSeconds = 0;  // the time one step moves
    double maxStart = 0;     // the start that brings the span's right edge to the column's

    double startAt(int step) const;
    int stepAt(double start) const;
    // How many steps move `pixels` at `pixelsPerSecond`; at least 1.
    int stepsFor(double pixels, double pixelsPerSecond) const;
};
inline constexpr int kMaxScrollSteps = 1 << 30;  // well inside int, so that value + page stays in range
TimeScroll timeScroll(double duration, double pixelsPerSecond, double visibleWidth);

}  // namespace kavren::timeline
