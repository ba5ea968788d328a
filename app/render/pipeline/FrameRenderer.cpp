// The composition walk: background, compositing order, opacity and blending, and the guard
// against endless nesting. The picture of each single layer comes from LayerPipeline.cpp.

#include "app/render/pipeline/FrameRenderer.h"

#include "app/render/footage/FootageDecoder.h"

#include <bit>

#include "app/engine/BlendModes.h"
#include "app/engine/CubeReader.h"
#include "app/engine/Geometry.h"
#include "app/engine/Srgb.h"
#include "app/render/effects/ApplyEffect.h"
#include "app/render/masks/Masks.h"
#include "app/render/pipeline/CompositingOrder.h"
#include "app/render/pipeline/PipelineRules.h"
#include "app/render/raster/Text.h"
#include "model/animation/Evaluate.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

// The footage decoder is created with the renderer and shared through a shared_ptr.
FrameRenderer::FrameRenderer() : footage_(std::make_shared<FootageDecoder>()) {}

FrameRenderer::~FrameRenderer() = default;

// Per-composition state for one walk; the composition rectangle and the solo check are worked out
// once here.
FrameRenderer::Walk::Walk(const Project& project, const Composition& comp, double time, bool exact)
    : project(project),
      comp(comp),
      time(time),
      exact(exact),
      bounds(img::Rect::xywh(0, 0, double(comp.width), double(comp.height))),
      anySolo(pipeline::anySolo(comp)) {}

// Evaluated on first use and reused for the rest of the walk, so a composition with no 3D run
// never builds a camera frame.
const CameraFrame& FrameRenderer::Walk::camera() {
    if (!cameraFrame) cameraFrame = kavren::cameraFrame(comp, time);
    return *cameraFrame;
}

// Lights are evaluated lazily too, at most once per Walk.
const std::vector<LightEval>& FrameRenderer::Walk::lights() {
    if (!lightList) lightList = evaluateLights(comp, time);
    return *lightList;
}

// depth_ counts nested Sessions. Only the outermost one clears the nested-frame cache, so nested
// compositions rendered within one frame share cached results.
FrameRenderer::Session::Session(FrameRenderer& r) : renderer_(r) {
    if (renderer_.depth_++ == 0) renderer_.nestedFrames_.clear();
}

FrameRenderer::Session::~Session() {
    // Only when the outermost Session ends are the nested cache and the footage, shape and text
    // caches told the frame is over.
    if (--renderer_.depth_ != 0) return;
    renderer_.nestedFrames_.clear();
    renderer_.footage_->endFrame();
    renderer_.shapeRasters_.endFrame();
    renderer_.textRasters_.endFrame();
}

img::Image FrameRenderer::nestedRender(const Project& project, const Composition& nested, double time, CompStack& stack,
                                       bool exact) {
    // Time is keyed by its bit pattern, so only identical doubles match; 0.0 and −0.0 differ. The
    // stack is in the key, so the same composition reached through different parents renders
    // separately.
    NestedKey key{nested.id, std::bit_cast<std::uint64_t>(time), exact, stack};
    if (const auto it = nestedFrames_.find(key); it != nestedFrames_.end()) return it->second;
    img::Image frame = renderComp(project, nested, time, stack, exact);
    nestedFrames_.emplace(std::move(key), frame);
    return frame;
}

img::Image FrameRenderer::renderComp(const Project& project, const Composition& comp, double time, CompStack& stack,
                                     bool exact) {
    const Session session(*this);
    const img::Rect bounds = img::Rect::xywh(0, 0, double(comp.width), double(comp.height));
    // A composition already on the stack (a cycle), or nesting at the limit, gives a flat
    // nesting-colour frame instead of recursing.
    if (stack.contains(comp.id) || stack.size() >= kMaxNesting)
        return img::Image::constant(img::linearColor(kNestingColor), bounds);

    stack.insert(comp.id);
    // Removes the id on every exit path, so sibling nestings see the stack as it was.
    struct Leave {
        CompStack& stack;
        const Uuid& id;
        ~Leave() { stack.erase(id); }
    } leave{stack, comp.id};

    Walk walk(project, comp, time, exact);
    img::Image accum = img::Image::constant(img::linearColor(comp.background), bounds);
    const auto order = pipeline::compositingOrder(comp, time, [&]() -> const CameraFrame& { return walk.camera(); });
    // Layers that do not look at the picture below are blended together, in bands that stay in
    // cache through the stack; one that does (an adjustment, or a track matte that may be one)
    // first gets the picture so far.
    std::vector<img::LayerBlend> pending;
    // Blends the layers gathered so far onto accum in one pass and empties the list.
    const auto flush = [&] {
        accum = img::blendStack(pending, std::move(accum), bounds);
        pending.clear();
    };
    for (const std::size_t index : order) {
        const Layer& layer = comp.layers[index];
        const double seed = trackSeed(layer, TrackProp::transform(PropID::opacity));
        // Clamped into [0, 1]: for example, 150% gives 1 and −20% gives 0.
        const double opacity = clampDouble(evaluateProp(layer.opacity, time, seed) / 100, 0, 1);
        // A layer without opacity leaves what lies below unchanged in every blend mode.
        if (opacity <= 0) continue;
        // These layers read the picture below, so it must be fully blended before they are placed.
        if (pipeline::actsAsAdjustment(layer) || pipeline::isSwitchedOffAdjustment(layer) ||
            layer.trackMatte != TrackMatte::none)
            flush();
        std::optional<img::PlacedImage> picture = placed(layer, accum, walk, stack, false);
        if (!picture) continue;
        // Opacity is folded into the blend, one pass; from 0.999 up it counts as full.
        const float k = opacity >= 0.999 ? 1.0f : float(opacity);
        pending.push_back({picture->cropped(bounds), layer.blendMode, k});
    }
    flush();
    return img::crop(accum, bounds);
}

std::optional<img::Image> FrameRenderer::placedLayer(const Layer& layer, const img::Image& accum,
                                                     const Project& project, const Composition& comp, double time,
                                                     CompStack& stack, bool exact, bool asMatte) {
    // A single layer placed outside renderComp opens its own Session, so the caches end their
    // frame when this call is the outermost.
    const Session session(*this);
    Walk walk(project, comp, time, exact);
    const std::optional<img::PlacedImage> picture = placed(layer, accum, walk, stack, asMatte);
    if (!picture) return std::nullopt;
    return picture->image();
}

void FrameRenderer::forgetFootage(const std::string& path) {
    // Drops the path from the footage cache and from both LUT caches, so the next use reads the
    // file again.
    footage_->forget(path);
    luts_.erase(path);
    failedLuts_.erase(path);
}

void FrameRenderer::forgetAllFootage() {
    footage_->forgetAll();
    shapeRasters_.clear();
    textRasters_.clear();
    luts_.clear();
    failedLuts_.clear();
}

void FrameRenderer::rememberLUT(const std::string& path) {
    // A loaded LUT is kept; otherwise the file is read even if an earlier read failed.
    if (luts_.contains(path)) return;
    readLut(path, media::fileStamp(path));
}

std::optional<CubeError> FrameRenderer::lutProblem(const std::string& path) {
    if (luts_.contains(path)) return std::nullopt;
    const media::FileStamp stamp = media::fileStamp(path);
    const auto failed = failedLuts_.find(path);
    // A failure is retried only when the file's stamp has changed since it was recorded.
    if (failed == failedLuts_.end() || failed->second.stamp != stamp) readLut(path, stamp);
    if (luts_.contains(path)) return std::nullopt;
    // When the read fails, readLut has just recorded the failure, so at() finds it.
    return failedLuts_.at(path).why;
}

void FrameRenderer::readLut(const std::string& path, const media::FileStamp& stamp) {
    // The stamp is taken before the read: a file changed meanwhile is read again next time.
    CubeRead read = readCubeFile(path);
    if (read.table) {
        luts_.emplace(path, std::move(*read.table));
        failedLuts_.erase(path);
    } else {
        failedLuts_.insert_or_assign(path, FailedLut{stamp, std::move(read.error)});
    }
}

// Preloads the LUT of every enabled LUT effect that names a file; any problem is recorded and not
// returned here.
void FrameRenderer::loadLuts(const Layer& layer) {
    for (const EffectInstance& effect : layer.effects)
        if (effect.enabled && effect.kind == EffectKind::lut && effect.lutPath) lutProblem(*effect.lutPath);
}

}  // namespace kavren
