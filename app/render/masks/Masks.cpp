// A layer's source cut by its masks, and a placed layer cut by its track matte (declared in Masks.h).
// Both build one coverage value per pixel (Coverage.h) and multiply the picture by it.

#include <cmath>
#include <optional>

#include "app/engine/Compositing.h"
#include "app/engine/GaussianBlur.h"
#include "app/render/masks/Coverage.h"
#include "app/render/masks/Masks.h"
#include "app/render/raster/Canvas.h"
#include "app/render/raster/SingleMask.h"
#include "model/animation/Evaluate.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

// Feathers up to this radius leave the edge sharp: a blur that small changes no 8-bit value
// worth the pass.
constexpr double kSharpFeather = 0.2;

}  // namespace

img::Image applyMasks(const img::Image& image, const Layer& layer, double time) {
    if (layer.masks.empty() || image.isEmpty()) return image;
    // Masks are drawn at the picture's own size, so their cost follows the layer, not the frame.
    const img::Rect& e = image.extent();
    const std::optional<int> width = Raster::canvasSide(e.width());
    const std::optional<int> height = Raster::canvasSide(e.height());
    if (!width || !height) return image;
    const img::Rect canvas = img::Rect::xywh(0, 0, *width, *height);
    const double seed = layerSeed(layer);

    std::optional<img::Image> combined;
    for (const Mask& mask : layer.masks) {
        std::optional<img::Image> drawn = Raster::singleMask(mask, *width, *height, time, seed);
        if (!drawn) continue;
        const double feather = evaluateProp(mask.feather, time, seed);
        if (feather > kSharpFeather) *drawn = img::clampedGaussianBlur(*drawn, feather, canvas);
        const masks::MaskShaping shaping{evaluateProp(mask.opacity, time, seed) / 100, mask.inverted};
        combined = masks::joinMask(combined ? &*combined : nullptr, *drawn, shaping, mask.mode, canvas);
    }
    if (!combined) return image;

    // The coverage is drawn from the origin; a picture that starts elsewhere (callers move it to
    // the origin first) takes it along by whole pixels.
    const bool placed = std::fabs(e.x0) <= img::kWorldLimit && std::fabs(e.y0) <= img::kWorldLimit;
    const int dx = placed ? int(std::lround(e.x0)) : 0, dy = placed ? int(std::lround(e.y0)) : 0;
    const img::Image coverage = dx || dy ? combined->shifted(dx, dy) : *combined;
    return img::weightByAlpha(image, coverage.withExtent(e), e);
}

img::Image applyTrackMatte(const img::Image& image, const img::Image& matte, TrackMatte mode, const img::Rect& bounds) {
    if (mode == TrackMatte::none) return image;
    return masks::matteImage(image, matte, mode, bounds);
}

}  // namespace kavren
