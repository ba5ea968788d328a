#pragma once

// The transparency checkerboard the viewer shows behind a composition.

#include <optional>

#include "app/engine/Image.h"

namespace kavren::Raster {

inline constexpr int kCheckerSquare = 16;
inline constexpr double kCheckerDark = 0.16;  // the square at the top-left corner
inline constexpr double kCheckerLight = 0.22;

// Opaque grey squares of 16 × 16 pixels from the top-left corner, alternating dark and light, the
// last row and column clipped by the canvas. The canvas is floored at 1 × 1 but squares start only
// below the given sides, so a size of 0 gives one transparent pixel. Nothing when the canvas cannot
// be made.
std::optional<img::Image> checker(int width, int height);

}  // namespace kavren::Raster
