/*
 * Pure rules over the layer, composition and camera models, with no pixels involved.
 * FrameRenderer::placed calls the gate, raster size, adjustment tests, smear and depth-of-field
 * rules, and FrameRenderer::source calls sourceExact and precompLocalTime. Each function handles
 * NaN, zero or negative inputs itself and returns absent or a fallback value instead.
 */
#include "app/render/pipeline/PipelineRules.h"

#include <algorithm>
#include <cmath>

#include "model/project/LayerKinds.h"
#include "model/project/LayerRules.h"
#include "model/scene/LayerTransform.h"

namespace kavren::pipeline {

bool anySolo(const Composition& comp) {
    return std::any_of(comp.layers.begin(), comp.layers.end(),
                       [](const Layer& l) { return l.solo && isVisual(l.kind); });
}

bool passesGate(const Layer& layer, double time, bool soloed, bool asMatte) {
    if (!isVisual(layer.kind)) return false;
    if (asMatte) return layer.visible && layer.inPoint <= time && time < layer.outPoint;
    return layerIsActive(layer, time, soloed);
}

// An unset switch falls back to the kind. The renderer tests isSwitchedOffAdjustment first, so an
// adjustment layer switched off passes the picture below through instead of being treated as
// ordinary content.
bool actsAsAdjustment(const Layer& layer) { return layer.adjustmentOn.value_or(layer.kind == LayerKind::adjustment); }

bool isSwitchedOffAdjustment(const Layer& layer) {
    return layer.kind == LayerKind::adjustment && layer.adjustmentOn == false;
}

bool sourceExact(const Layer& layer, bool exact) { return exact && !layer.draftQuality.value_or(false); }

std::optional<RasterDims> rasterDims(const PixelSize& size) {
    const auto side = [](double v) -> std::optional<int> {
        // Rounding and the minimum of 1 work like this: 0.4 rounds to 0 and becomes 1, 1920.5
        // becomes 1921, and -5 passes the bound but also becomes 1.
        if (!(std::fabs(v) <= kMaxSourceSide)) return std::nullopt;  // NaN fails too
        return std::max(1, int(std::round(v)));
    };
    const auto w = side(size.width), h = side(size.height);
    if (!w || !h) return std::nullopt;
    return RasterDims{*w, *h};
}

double precompLocalTime(const Layer& layer, const Composition& nested, double time) {
    const double upper = nested.duration - 0.0001;
    // A duration of 0.0001 s or less, or NaN, leaves no valid time, so the nested composition is
    // shown at 0.
    if (!(upper >= 0)) return 0;
    const double local = clampDouble(sourceTime(layer, time), 0, upper);
    if (!nested.preserveFrameRate) return local;

    // A NaN or non-positive rate becomes 0.001 fps so the divisions below stay finite.
    const double fps = std::isnan(nested.fps) ? 0.001 : std::max(0.001, nested.fps);
    // For example, with duration 1, 24 fps and local 0.9999, the frame is round(23.9976) = 24,
    // which lands on the duration. The loop steps back to frame 23, giving 0.9583.
    double frame = std::round(local * fps);
    // Rounding may carry the last half frame onto the duration; step back to the frame before.
    // Two steps cover any rounding; past that (absurd rates) keep the unsnapped time.
    for (int step = 0; step < 2 && frame > 0 && frame / fps >= nested.duration; ++step) frame -= 1;
    const double snapped = frame / fps;
    return std::isfinite(snapped) && snapped >= 0 && snapped < nested.duration ? snapped : local;
}

Shutter shutterInterval(const Composition& comp, double time) {
    // Rates below 1 fps, or NaN, count as 1. For example, with phase -90, angle 180 and 24 fps,
    // the shutter opens 0.0104 s early and stays open 0.0208 s.
    const double fps = std::isnan(comp.fps) ? 1.0 : std::max(1.0, comp.fps);
    const double open = time + comp.shutterPhase / 360 / fps;
    return {open, open + comp.shutterAngle / 360 / fps};
}

std::optional<Smear> smearBetween(Vec2 p0, Vec2 p1, std::int64_t samples) {
    const double n = double(std::max<std::int64_t>(1, samples));
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    // For example, a 10-pixel move with 16 samples gives 10 × 0.5 × 16 × 0.0625 = 5 pixels.
    const double radius = std::min(std::hypot(dx, dy) * 0.5 * n * 0.0625, 70.0);
    if (!(radius >= 0.3)) return std::nullopt;
    // Negating dy turns the y-down composition motion into an angle in the engine's y-up space.
    return Smear{radius, std::atan2(-dy, dx)};
}

std::optional<Smear> motionSmear(const Layer& layer, const Composition& comp, double time,
                                 const CameraFrame& cameraNow) {
    const Shutter shutter = shutterInterval(comp, time);
    const double w = double(comp.width), h = double(comp.height);
    // The opening reuses the camera the frame is placed with (at `time`); only the closing looks up
    // the camera of its own moment, so camera motion before `time` adds no smear.
    const auto p0 = projectPoint(anchorWorld(layer, comp, shutter.open), cameraNow, w, h, layer.is3D);
    if (!p0) return std::nullopt;
    const auto p1 =
        projectPoint(anchorWorld(layer, comp, shutter.close), cameraFrame(comp, shutter.close), w, h, layer.is3D);
    if (!p1) return std::nullopt;
    return smearBetween(*p0, *p1, comp.motionBlurSamples);
}

double depthOfFieldBlur(double depth, double focusDistance, double aperture) {
    // For example, aperture 2, depth 1500 and focus 1000 give 18 × 500 / 1000 = 9. The max avoids
    // dividing by focus distances below 1. An aperture of 0 gives infinity, which the cap holds to
    // 28.
    const double blur = 36 / aperture * std::fabs(depth - focusDistance) / std::max(1.0, focusDistance);
    if (std::isnan(blur)) return 0;
    return std::min(blur, 28.0);
}

}  // namespace kavren::pipeline
