#pragma once

// One layer mask drawn as opaque white on transparency; the mask step turns it into coverage and
// applies feather, opacity, inversion and the mode.

#include <optional>
#include <vector>

#include "app/engine/Image.h"
#include "model/project/Mask.h"

namespace kavren::Raster {

// The mask's shape on a W × H canvas (extent (0, 0, W, H) in the engine), grown by its expansion e
// (seed unchanged):
// * rectangle, ellipse: the box (x − e, y − e, w + 2e, h + 2e), or nothing once a shrink leaves it
//   no width or height (a box stored with a negative size is the same box);
// * pen: the points passed through `expanded`; one point is drawn as a dot 4 pixels across, two
//   or more as cubic segments filled with the non-zero winding rule (an open outline is filled as
//   if its ends were joined by a line).
// A shape with a value that is not finite draws nothing. Nothing when the canvas cannot be made.
std::optional<img::Image> singleMask(const Mask& mask, int width, int height, double time, double seed);

// The points scaled about their centroid so that the farthest one moves `amount` pixels outward
// (inward for a negative amount) and the others proportionally less; ids and handle offsets kept.
// A shrink larger than the farthest distance stops with every point on the centroid.
// Returned unchanged when |amount| ≤ 0.01, when the amount is not finite, or when the list is
// empty. Points that all coincide stay where they are.
std::vector<MaskPoint> expanded(const std::vector<MaskPoint>& points, double amount);

}  // namespace kavren::Raster
