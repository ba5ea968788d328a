/*
 * Implements forEachAnim with a single template shared by the const and non-const overloads, so
 * both visit the same tracks in the same order. The transform is always visited. The camera,
 * light, text and shape parts are visited only when present, and masks and effects once per
 * element. Each colour counts as four separate tracks, one per channel.
 */
#include "model/project/LayerAnims.h"

namespace kavren {

namespace {

// One walk for both constnesses: `L` is Layer or const Layer, and every reference below takes
// the same constness from it.
template <typename L, typename Visit>
void walk(L& layer, const Visit& visit) {
    // The four channels are visited in r, g, b, a order, each as its own track.
    const auto colour = [&](auto& c) {
        visit(c.r);
        visit(c.g);
        visit(c.b);
        visit(c.a);
    };
    // The transform comes first, in PropID case order, through Layer::prop. For a const layer this
    // picks the const overload.
    for (const PropID id : json::allCases<PropID>()) visit(layer.prop(id));
    if (layer.camera) {
        auto& c = *layer.camera;
        // The braced list holds pointers of one deduced type, so they carry the camera's constness
        // through to visit.
        for (auto* p : {&c.zoom, &c.focalLength, &c.focusDistance, &c.aperture, &c.pointOfInterestX,
                        &c.pointOfInterestY, &c.pointOfInterestZ})
            visit(*p);
    }
    if (layer.light) {
        auto& l = *layer.light;
        for (auto* p : {&l.intensity, &l.coneAngle, &l.coneFeather, &l.falloff, &l.pointOfInterestX,
                        &l.pointOfInterestY, &l.pointOfInterestZ})
            visit(*p);
    }
    if (layer.text) {
        colour(layer.text->color);
        // Every animator contributes the same seven tracks, in the listed order.
        for (auto& a : layer.text->animators)
            for (auto* p :
                 {&a.positionX, &a.positionY, &a.opacity, &a.scale, &a.rangeStart, &a.rangeEnd, &a.rangeOffset})
                visit(*p);
    }
    if (layer.shape) {
        auto& s = *layer.shape;
        colour(s.fill);
        colour(s.stroke);
        for (auto* p : {&s.strokeWidth, &s.trimStart, &s.trimEnd, &s.trimOffset, &s.repeaterCopies, &s.repeaterOffsetX,
                        &s.repeaterOffsetY, &s.repeaterRotation, &s.repeaterScale})
            visit(*p);
    }
    for (auto& m : layer.masks)
        for (auto* p : {&m.feather, &m.opacity, &m.expansion, &m.x, &m.y, &m.width, &m.height}) visit(*p);
    // Parameters and then colours are visited in each container's own iteration order.
    for (auto& e : layer.effects) {
        for (auto& [key, p] : e.params) visit(p);
        for (auto& [key, c] : e.colors) colour(c);
    }
}

}  // namespace

void forEachAnim(Layer& layer, const std::function<void(AnimProp1&)>& visit) { walk(layer, visit); }

void forEachAnim(const Layer& layer, const std::function<void(const AnimProp1&)>& visit) { walk(layer, visit); }

}  // namespace kavren
