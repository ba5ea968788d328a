/*
 * Works out facts about one layer: how large its source is, which source time a composition time
 * maps to, whether it takes part in a frame, and whether a proposed parent link would close a
 * loop. Sizes fall back to the containing composition when a reference is absent or names nothing
 * in the project. Every function only reads the layer, project and composition and returns a
 * value.
 */
#include "model/project/LayerRules.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "model/project/LayerFactories.h"
#include "model/project/TextRasterSize.h"

namespace kavren {

namespace {

// With outPoint 2, a time of 1.99999995 is not below 2 − 1e-7 = 1.9999999, so the layer is already
// off.
constexpr double kTimeEpsilon = 1e-7;  // a layer starts and stops this much before its points
constexpr double kMinStretch = 1e-6;   // as a fraction of normal speed

PixelSize compSize(const Composition& comp) {
    return {static_cast<double>(comp.width), static_cast<double>(comp.height)};
}

// NaN is not >= 1, so it lands on the floor too.
double atLeastOne(double v) { return v >= 1 ? v : 1; }

// A linear scan by id over the project's footage; a zero or negative item side becomes 1.
PixelSize footageSize(const Layer& layer, const Project& project, const Composition& comp) {
    if (!layer.footageID) return compSize(comp);
    const auto it = std::find_if(project.footage.begin(), project.footage.end(),
                                 [&](const FootageItem& f) { return f.id == *layer.footageID; });
    if (it == project.footage.end()) return compSize(comp);
    // The clamp is done on the integers before the conversion to double.
    return {static_cast<double>(std::max<std::int64_t>(it->width, 1)),
            static_cast<double>(std::max<std::int64_t>(it->height, 1))};
}

PixelSize precompSize(const Layer& layer, const Project& project, const Composition& comp) {
    if (!layer.precompID) return compSize(comp);
    const Composition* nested = project.composition(*layer.precompID);
    return nested ? compSize(*nested) : compSize(comp);
}

}  // namespace

PixelSize sourcePixelSize(const Layer& layer, const Project& project, const Composition& comp) {
    switch (layer.kind) {
    case LayerKind::footage:
    case LayerKind::image: return footageSize(layer, project, comp);
    case LayerKind::solid: {
        const PixelSize fallback = compSize(comp);
        return {atLeastOne(layer.solidWidth.value_or(fallback.width)),
                atLeastOne(layer.solidHeight.value_or(fallback.height))};
    }
    case LayerKind::text: {
        const auto raster = textRasterSize(layer.text);
        return {raster.width, raster.height};
    }
    case LayerKind::shape:
    case LayerKind::adjustment: return compSize(comp);
    case LayerKind::nullObject:
    case LayerKind::camera:
    case LayerKind::light: return {100, 100};
    case LayerKind::precomp: return precompSize(layer, project, comp);
    }
    return compSize(comp);
}

// Example: timeStretch 200 and startTime 1 give a stretch of 2, so compTime 5 maps to (5 − 1) / 2
// = 2 s of source. Nothing clamps the result: times before startTime, or a negative stretch, give
// negative source times.
double sourceTime(const Layer& layer, double compTime) {
    const double stretch = layer.timeStretch / 100;
    if (std::fabs(stretch) < kMinStretch) return 0;
    return (compTime - layer.startTime) / stretch;
}

bool layerIsActive(const Layer& layer, double time, bool soloActive) {
    // Visibility is checked first, so a hidden layer is off even where it is soloed.
    if (!layer.visible) return false;
    if (time < layer.inPoint - kTimeEpsilon) return false;
    const bool inside = time < layer.outPoint - kTimeEpsilon;
    // Without a solo, or outside the span, `inside` is the whole answer; only a layer inside its
    // span under an active solo reaches the switch.
    if (!soloActive || !inside) return inside;
    switch (layer.kind) {
    case LayerKind::nullObject:
    case LayerKind::camera:
    case LayerKind::light: return true;
    default: return layer.solo;
    }
}

// Example: the child A is given the parent C, and C's parent is A. The walk visits C, then A,
// which equals the child, so the result is true. A proposed parent equal to the child is caught on
// the first pass.
bool parentWouldCycle(const Uuid& childID, const std::optional<Uuid>& parentID, const Composition& comp) {
    if (!parentID) return false;
    std::unordered_set<Uuid> seen;
    Uuid current = *parentID;
    while (true) {
        if (current == childID) return true;
        // Without this set, a chain B→D→B that never reaches the child would be walked forever.
        if (!seen.insert(current).second) return false;
        const Layer* layer = comp.layer(current);
        if (!layer || !layer->parentID) return false;
        current = *layer->parentID;
    }
}

}  // namespace kavren
