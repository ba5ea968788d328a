#pragma once

// The decisions of the layer pipeline that need no pixels: whether a layer shows, how big its
// raster is, which time of its source it shows, and how much motion blur and depth of field it
// gets. Pure functions of the model; the pipeline (FrameRenderer) applies them in order.

#include <cstdint>
#include <optional>

#include "model/core/Values.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/project/PixelSize.h"
#include "model/scene/Camera.h"

namespace kavren::pipeline {

// Transparent border added around every layer's source before its effects, in pixels.
inline constexpr double kLayerPad = 100;
// A source larger than this on a side (or not finite) is one whose picture cannot be made: sizes
// come from files and must not turn into gigabyte allocations or overflowing integers.
inline constexpr double kMaxSourceSide = 32768;
// Margin around the composition kept for the depth-of-field blur's soft edges.
inline constexpr int kDepthOfFieldMargin = 40;

// Whether any layer other than a null, camera or light is soloed (hidden or not).
bool anySolo(const Composition& comp);

// Whether the layer takes part at composition time `time`. As a track matte: visible and
// inPoint <= time < outPoint exactly, solo ignored. Otherwise: visible, within its points moved
// 1e-7 s earlier, and soloed when anything is. Nulls, cameras and lights never pass.
bool passesGate(const Layer& layer, double time, bool anySolo, bool asMatte);

// Whether the layer composites the picture below it through its effects: its adjustment switch
// when set, otherwise whether it is an adjustment layer.
bool actsAsAdjustment(const Layer& layer);

// An adjustment layer whose switch is explicitly off passes the picture below through.
bool isSwitchedOffAdjustment(const Layer& layer);

// Sources are taken at exactly the asked time only when the caller asks so and the layer is not
// in draft quality.
bool sourceExact(const Layer& layer, bool exact);

// The integer raster size of a source of w × h pixels: each side rounded half away from zero and
// at least 1. Absent for a side that is not finite or exceeds kMaxSourceSide.
struct RasterDims {
    int width = 1;
    int height = 1;
    friend bool operator==(const RasterDims&, const RasterDims&) = default;
};
std::optional<RasterDims> rasterDims(const PixelSize& size);

// The time of the nested composition that a precomp layer shows at composition time `time`: the
// layer's source time, held to [0, duration − 0.0001], and with the nested composition's
// "preserve frame rate" snapped to its frames — never onto or past its duration, which would
// show an empty frame: a snap there takes the last frame before the end.
double precompLocalTime(const Layer& layer, const Composition& nested, double time);

// The shutter interval around `time`: opens at time + phase/360/fps, stays open angle/360/fps.
struct Shutter {
    double open = 0;
    double close = 0;
};
Shutter shutterInterval(const Composition& comp, double time);

// One directional smear: radius in pixels, angle in radians, counter-clockwise in the engine's
// y-up space.
struct Smear {
    double radius = 0;
    double angle = 0;
};

// The smear for an anchor that moves from p0 to p1 (composition pixels, y down) during the
// shutter: half the distance, scaled by samples/16, at most 70 pixels. Absent below 0.3 pixels
// (or NaN).
std::optional<Smear> smearBetween(Vec2 p0, Vec2 p1, std::int64_t samples);

// The layer's smear at `time`: its anchor projected at the shutter's opening through `cameraNow`
// (the camera at `time`, as placement uses) and at its closing through the camera of that moment.
// Absent when either point has no projection or the motion is too small.
std::optional<Smear> motionSmear(const Layer& layer, const Composition& comp, double time,
                                 const CameraFrame& cameraNow);

// The depth-of-field blur radius for a layer at `depth` along the view: 36 / aperture times the
// distance from the focus plane relative to the focus distance, at most 28. 0 when not finite.
double depthOfFieldBlur(double depth, double focusDistance, double aperture);
// Blurs at or below this are not applied.
inline constexpr double kMinDepthOfFieldBlur = 0.4;

}  // namespace kavren::pipeline
