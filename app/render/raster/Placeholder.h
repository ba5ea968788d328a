#pragma once

// The picture that stands in for a footage item or composition a layer names but the project no
// longer holds.

#include <optional>

#include "app/engine/Image.h"
#include "model/core/Values.h"

namespace kavren::Raster {

inline constexpr RGBA kPlaceholderBackground{0.25, 0.12, 0.28, 1};
inline constexpr RGBA kPlaceholderCross{0.93, 0.72, 0.28, 1};  // gold
inline constexpr double kPlaceholderCrossWidth = 4;

// The rectangle (0, 0, width, height) in a dark violet with both diagonals stroked over it in gold,
// 4 pixels wide with flat ends. Nothing when the canvas cannot be made.
std::optional<img::Image> placeholder(int width, int height);

}  // namespace kavren::Raster
