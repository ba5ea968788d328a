#pragma once

// Flattening a path into points and cutting a stretch out of it by arc length: what a trimmed
// outline is drawn from.

#include <vector>

#include <QPointF>

#include "app/render/raster/Path.h"

namespace kavren::Raster {

using Polyline = std::vector<QPointF>;

// The path's elements walked in order into one list: a move or line adds its point; a quadratic
// segment adds 8 samples (t = 1/8 … 1) and a cubic 10 (t = 0.1 … 1), each starting from the last
// point of the list (from its first control point while the list is empty); a close adds the first
// point of the whole list again. A segment's start point is never repeated, so a closed path ends
// with a copy of its first point.
Polyline samplePath(const Path& path);

// The stretch of the polyline from start % to end % of its length, both moved by offset %, as one
// polyline. Positions wrap modulo 100: when the start lands after the end, the stretch runs from the
// start through the polyline's end and on from its beginning to the end position, both runs
// joined at the polyline's end and start (which coincide on a closed outline).
//
// A stretch of 100 % or more (end − start ≥ 100) is the whole polyline, unchanged, whatever the
// offset. A start, end or offset that is not finite counts as its untrimmed value (0, 100, 0).
// Fewer than 2 points or a length below 0.001 return the list unchanged.
Polyline trimPolyline(const Polyline& points, double start, double end, double offset);

}  // namespace kavren::Raster
