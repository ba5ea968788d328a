#include "model/project/DuplicateIDs.h"

#include <set>

namespace kavren {

namespace {

class Renewal {
public:
    // The first holder keeps the id; a later one takes a fresh id that nothing in the scope holds.
    void claim(std::set<Uuid>& scope, Uuid& id) {
        if (scope.insert(id).second) return;
        do {
            id = Uuid::random();
        } while (!scope.insert(id).second);
        ++renewed;
    }

    template <class List>
    void list(List& items) {
        std::set<Uuid> scope;
        for (auto& item : items) claim(scope, item.id);
    }

    void keys(std::set<Uuid>& scope, AnimProp1& prop) {
        for (AnimProp1::Key& key : prop.keyframes) claim(scope, key.id);
    }
    void keys(std::set<Uuid>& scope, AnimColor& color) {
        for (AnimProp1* channel : {&color.r, &color.g, &color.b, &color.a}) keys(scope, *channel);
    }

    // Every animated value the layer holds. A value added to a layer's records belongs here too.
    void layerKeys(Layer& layer) {
        std::set<Uuid> scope;
        for (const auto& [id, name] : json::EnumTraits<PropID>::cases) keys(scope, layer.prop(id));
        if (CameraSettings* c = layer.camera ? &*layer.camera : nullptr)
            for (AnimProp1* p : {&c->zoom, &c->focalLength, &c->focusDistance, &c->aperture, &c->pointOfInterestX,
                                 &c->pointOfInterestY, &c->pointOfInterestZ})
                keys(scope, *p);
        if (LightSettings* l = layer.light ? &*layer.light : nullptr)
            for (AnimProp1* p : {&l->intensity, &l->coneAngle, &l->coneFeather, &l->falloff, &l->pointOfInterestX,
                                 &l->pointOfInterestY, &l->pointOfInterestZ})
                keys(scope, *p);
        for (Mask& m : layer.masks)
            for (AnimProp1* p : {&m.feather, &m.opacity, &m.expansion, &m.x, &m.y, &m.width, &m.height})
                keys(scope, *p);
        for (EffectInstance& e : layer.effects) {
            for (auto& [key, param] : e.params) keys(scope, param);
            for (auto& [key, color] : e.colors) keys(scope, color);
        }
        if (TextContent* t = layer.text ? &*layer.text : nullptr) {
            keys(scope, t->color);
            for (TextAnimator& a : t->animators)
                for (AnimProp1* p :
                     {&a.positionX, &a.positionY, &a.opacity, &a.scale, &a.rangeStart, &a.rangeEnd, &a.rangeOffset})
                    keys(scope, *p);
        }
        if (ShapeContent* s = layer.shape ? &*layer.shape : nullptr) {
            keys(scope, s->fill);
            keys(scope, s->stroke);
            for (AnimProp1* p : {&s->strokeWidth, &s->trimStart, &s->trimEnd, &s->trimOffset, &s->repeaterCopies,
                                 &s->repeaterOffsetX, &s->repeaterOffsetY, &s->repeaterRotation, &s->repeaterScale})
                keys(scope, *p);
        }
    }

    void layer(Layer& layer) {
        list(layer.masks);
        for (Mask& m : layer.masks) list(m.points);
        list(layer.effects);
        list(layer.markers);
        if (layer.text) list(layer.text->animators);
        if (layer.shape) {
            list(layer.shape->items);
            for (ShapeItem& item : layer.shape->items) list(item.points);
        }
        layerKeys(layer);
    }

    std::size_t renewed = 0;
};

}  // namespace

std::size_t renewDuplicateIDs(Project& project) {
    Renewal renewal;
    renewal.list(project.compositions);
    renewal.list(project.footage);
    renewal.list(project.bins);
    renewal.list(project.renderQueue);
    for (Composition& comp : project.compositions) {
        renewal.list(comp.layers);
        renewal.list(comp.markers);
        for (Layer& layer : comp.layers) renewal.layer(layer);
    }
    return renewal.renewed;
}

}  // namespace kavren
