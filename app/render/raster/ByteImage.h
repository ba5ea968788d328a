#pragma once

// An engine image from a table of RGBA bytes that the effect engine computed (the wave warp's
// displacement map).

#include <cstdint>
#include <optional>
#include <span>

#include "app/engine/Image.h"

namespace kavren::Raster {

// `bytes` holds width × height pixels, top row first, rows of exactly width × 4 bytes in the order
// red, green, blue, alpha, colour premultiplied by alpha and sRGB-encoded. The result has extent
// (0, 0, width, height), y up. Nothing when a side is below 1 or refused by the canvas size rule,
// or when the table is shorter than width × height × 4 bytes (extra bytes are ignored).
std::optional<img::Image> image(std::span<const std::uint8_t> bytes, int width, int height);

}  // namespace kavren::Raster
