#include "model/project/DuplicateIDs.h"

#include <set>

#include "model/project/LayerAnims.h"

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

    // Keys across every animated value of the layer, which share one scope.
    void layerKeys(Layer& layer) {
        std::set<Uuid> scope;
        forEachAnim(layer, [&](AnimProp1& prop) {
            for (AnimProp1::Key& key : prop.keyframes) claim(scope, key.id);
        });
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
