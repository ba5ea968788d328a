/*
 * Checks the sides and length of a premultiplied sRGB RGBA byte table, then converts it into an
 * engine image.
 */
#include "app/render/raster/ByteImage.h"

#include "app/engine/Srgb.h"
#include "app/render/raster/Canvas.h"

namespace kavren::Raster {

std::optional<img::Image> image(std::span<const std::uint8_t> bytes, int width, int height) {
    if (width < 1 || height < 1 || !canvasSize(width, height)) return std::nullopt;
    const std::size_t rowBytes = std::size_t(width) * 4;
    // Counts whole rows by division, so no product can overflow: width 10 with 100 bytes gives 2
    // rows, too few for height 3.
    if (bytes.size() / rowBytes < std::size_t(height)) return std::nullopt;
    img::Image out = img::fromSrgb8(bytes.data(), width, height, std::ptrdiff_t(rowBytes), img::ByteOrder::rgba,
                                    img::AlphaMode::premultiplied);
    if (out.isEmpty()) return std::nullopt;
    return out;
}

}  // namespace kavren::Raster
