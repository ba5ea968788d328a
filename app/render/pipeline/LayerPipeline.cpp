// One layer's finished picture: gate, source, masks, pad, effects, light, placement, motion blur,
// depth of field and track matte, in that order. Masks cut the source before any effect, effects
// see the layer in its own pixel space, and the matte acts on the placed picture.

#include <algorithm>
#include <cmath>

#include "app/engine/DirectionalBlur.h"
#include "app/engine/Geometry.h"
#include "app/engine/ImageHelpers.h"
#include "app/engine/Srgb.h"
#include "app/render/effects/ApplyEffect.h"
#include "app/render/footage/FootageDecoder.h"
#include "app/render/masks/Masks.h"
#include "app/render/pipeline/FrameRenderer.h"
#include "app/render/pipeline/PipelineRules.h"
#include "app/render/pipeline/RasterIntake.h"
#include "app/render/raster/Canvas.h"
#include "app/render/raster/Placeholder.h"
#include "app/render/raster/Shape.h"
#include "app/render/raster/Text.h"
#include "model/project/LayerRules.h"
#include "model/scene/LayerTransform.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

using namespace pipeline;

img::Rect grown(const img::Rect& r, double by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

// The quad's bounding box in engine space (y up).
img::Rect engineBounds(const Quad& q, double compHeight) {
    const Vec2 corners[] = {q.topLeft, q.topRight, q.bottomRight, q.bottomLeft};
    img::Rect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec2& c : corners) {
        r.x0 = std::min(r.x0, c.x), r.x1 = std::max(r.x1, c.x);
        r.y0 = std::min(r.y0, c.y), r.y1 = std::max(r.y1, c.y);
    }
    return {r.x0, compHeight - r.y1, r.x1, compHeight - r.y0};
}

// Text and shape layers without their content draw nothing, wherever they are.
bool hasContent(const Layer& layer) {
    switch (layer.kind) {
    case LayerKind::text: return layer.text.has_value();
    case LayerKind::shape: return layer.shape.has_value();
    default: return true;
    }
}

bool runsEffects(const Layer& layer) {
    return layer.effectsOn.value_or(true) &&
           std::any_of(layer.effects.begin(), layer.effects.end(), [](const EffectInstance& e) { return e.enabled; });
}

// Draws on a canvas of the layer's size and takes in only the part with visible pixels.
std::optional<img::Image> fromRaster(int width, int height, const Raster::DrawStep& step) {
    return Raster::drawAndTake(width, height, step,
                               [](const QImage& canvas, QRect& touched) { return rasterImage(canvas, &touched); });
}

}  // namespace

std::optional<img::Image> FrameRenderer::source(const Layer& layer, Walk& walk, CompStack& stack, int width,
                                                int height) {
    const double seed = layerSeed(layer);
    switch (layer.kind) {
    case LayerKind::footage:
    case LayerKind::image: {
        auto picture = footage_->footageImage(layer, walk.project, sourceTime(layer, walk.time),
                                              sourceExact(layer, walk.exact), width, height);
        if (!picture || picture->isEmpty()) return std::nullopt;
        return picture;
    }
    case LayerKind::solid:
        return img::Image::constant(img::linearColor(layer.solidColor.value_or(RGBA::white)),
                                    img::Rect::xywh(0, 0, width, height));
    case LayerKind::text:
        if (!layer.text) return std::nullopt;
        return textRasters_.picture(
            layer.id, Raster::textFrame(*layer.text, width, height, walk.time, seed),
            [&](const Raster::TextFrame& frame) {
                return fromRaster(width, height, [&](QPainter& painter) { Raster::drawTextFrame(frame, painter); });
            });
    case LayerKind::shape:
        if (!layer.shape) return std::nullopt;
        return shapeRasters_.picture(
            layer.id, Raster::shapeFrame(*layer.shape, width, height, walk.time, seed),
            [&](const Raster::ShapeFrame& frame) {
                return fromRaster(width, height, [&](QPainter& painter) { Raster::drawShapeFrame(frame, painter); });
            });
    case LayerKind::precomp: {
        const Composition* nested = layer.precompID ? walk.project.composition(*layer.precompID) : nullptr;
        if (!nested) return Raster::placeholder(width, height);
        return nestedRender(walk.project, *nested, precompLocalTime(layer, *nested, walk.time), stack,
                            sourceExact(layer, walk.exact));
    }
    case LayerKind::adjustment:
    case LayerKind::nullObject:
    case LayerKind::camera:
    case LayerKind::light: break;
    }
    return std::nullopt;
}

std::optional<img::PlacedImage> FrameRenderer::placed(const Layer& layer, const img::Image& accum, Walk& walk,
                                                      CompStack& stack, bool asMatte) {
    const Composition& comp = walk.comp;
    const double time = walk.time;
    const img::Rect& bounds = walk.bounds;
    const double compHeight = double(comp.height);

    if (!passesGate(layer, time, walk.anySolo, asMatte)) return std::nullopt;

    const PixelSize size = sourcePixelSize(layer, walk.project, comp);
    const std::optional<RasterDims> dims = rasterDims(size);
    if (!dims) return std::nullopt;

    if (isSwitchedOffAdjustment(layer)) {
        if (asMatte) return std::nullopt;
        return accum;
    }
    const bool adjustment = actsAsAdjustment(layer);
    if (!adjustment && !hasContent(layer)) return std::nullopt;

    // Where the layer lands does not depend on its pixels, so it is settled first: a layer that
    // lands nowhere near the frame costs nothing. It still gives a (transparent) picture, which
    // as a track matte hides the layer below, as the placed picture would.
    const CameraFrame& camera = walk.camera();
    const std::optional<Quad> quad = layerQuad(layer, size.width, size.height, comp, time, camera, kLayerPad);
    if (!quad) return std::nullopt;
    const img::Image clear = img::Image::transparent(bounds);
    // Beyond the depth-of-field margin (and a pixel for resampling) nothing reaches the frame.
    if (engineBounds(*quad, compHeight).intersected(grown(bounds, kDepthOfFieldMargin + 1)).isEmpty()) return clear;

    std::optional<Smear> smear;
    if (comp.motionBlurEnabled && layer.motionBlur) smear = motionSmear(layer, comp, time, camera);
    double focusBlur = 0;
    if (layer.is3D) {
        const CameraSettings* settings = activeCameraSettings(comp, time);
        if (settings && settings->depthOfField) {
            const double depth = (anchorWorld(layer, comp, time) - camera.position).dot(camera.forward);
            focusBlur = depthOfFieldBlur(depth, camera.focusDistance, camera.aperture);
        }
    }
    const bool focus = focusBlur > kMinDepthOfFieldBlur;
    const img::Rect focusBounds = grown(bounds, kDepthOfFieldMargin);

    std::optional<img::Image> picture =
        adjustment ? std::optional<img::Image>(accum) : source(layer, walk, stack, dims->width, dims->height);
    if (!picture) return std::nullopt;

    const img::Rect origin = picture->extent();
    if (!(std::fabs(origin.x0) < 0.01 && std::fabs(origin.y0) < 0.01))
        picture = img::translate(*picture, -origin.x0, -origin.y0);
    picture = img::crop(*picture, img::Rect{0, 0, size.width, size.height});

    const bool effects = runsEffects(layer);
    if (picture->dataRect().isEmpty() && !effects) return clear;

    picture = applyMasks(*picture, layer, time);
    picture = padImage(*picture, kLayerPad);

    if (effects) {
        loadLuts(layer);
        const double seed = layerSeed(layer);
        const ContentRect content{kLayerPad, kLayerPad, size.width, size.height};
        const img::Rect padded = picture->extent();
        for (const EffectInstance& effect : layer.effects) {
            if (!effect.enabled) continue;
            picture = img::crop(applyEffect(*picture, effect, content, time, effectSeed(seed, effect), luts_), padded);
        }
    }

    if (layer.is3D && !walk.lights().empty()) {
        const Shade shade = shadeLayer(anchorWorld(layer, comp, time), layerNormal(layer, comp, time), walk.lights());
        picture = withShade(*picture, shade);
    }

    // Placement computes only what the later steps read: the frame, or the frame and the
    // depth-of-field margin (motion blur starts from the frame alone).
    const img::Rect clip = smear || !focus ? bounds : focusBounds;
    img::PlacedImage result = placeDeferred(*picture, *quad, compHeight, clip);
    if (result.extent().isEmpty()) return clear;

    if (smear) result = result.cropped(bounds).smeared(smear->radius, smear->angle, focus ? focusBounds : bounds);
    if (focus) result = gaussianBlur(img::crop(result.image(), focusBounds), focusBlur);

    if (!asMatte && layer.trackMatte != TrackMatte::none) {
        const auto self =
            std::find_if(comp.layers.begin(), comp.layers.end(), [&](const Layer& l) { return l.id == layer.id; });
        if (self != comp.layers.end() && self != comp.layers.begin()) {
            const std::optional<img::PlacedImage> matte = placed(*std::prev(self), accum, walk, stack, true);
            if (matte) result = applyTrackMatte(result.image(), matte->image(), layer.trackMatte, bounds);
        }
    }
    return result.cropped(bounds);
}

}  // namespace kavren
