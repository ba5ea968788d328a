#pragma once

// The sizes that keep the timeline's name column and time column level row for row, and the one
// mapping between time and x that the ruler, the bars, the lanes and the pointer share.

namespace kavren::timeline {

inline constexpr int kHeadHeight = 28;         // the name column's head and the ruler
inline constexpr int kLayerRowHeight = 24;     // a layer row and its bar row
inline constexpr int kPropertyRowHeight = 22;  // a property row and its keyframe lane
inline constexpr int kHeaderLaneHeight = 16;   // a group title ("Transform") and its spacer
inline constexpr int kNameColumnWidth = 520;

// The time column's width: the whole duration plus a margin, never narrower than 400.
double columnWidth(double duration, double pixelsPerSecond);

// x = t × pixels per second, x 0 at time 0.
double xAtTime(double seconds, double pixelsPerSecond);

// The time under a pointer x; 0 for a negative or non-finite result (or a zoom that is not above 0).
double timeAtX(double x, double pixelsPerSecond);

}  // namespace kavren::timeline
