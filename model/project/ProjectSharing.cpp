#include "model/project/ProjectSharing.h"

#include <unordered_set>

#include "model/project/PropID.h"

namespace kavren {

namespace {

std::size_t animBytes(const AnimProp1& anim) {
    return anim.keyframes.capacity() * sizeof(AnimProp1::Key) + (anim.expression ? anim.expression->capacity() : 0);
}

std::size_t animBytes(const AnimColor& c) { return animBytes(c.r) + animBytes(c.g) + animBytes(c.b) + animBytes(c.a); }

// A map node: the value, the key and roughly four pointers of tree links.
constexpr std::size_t kNodeBytes = 4 * sizeof(void*);

std::size_t compositionBytes(const Composition& comp) {
    return sizeof(Composition) + comp.name.capacity() + comp.markers.capacity() * sizeof(Marker) +
           comp.layers.size() * 2 * sizeof(void*);
}

// Whether `list` holds this very object: a scan while few are asked about, then a set of
// addresses, so that both a one-layer edit and a reorder of thousands stay linear.
template <class T>
class Holder {
public:
    explicit Holder(const CowList<T>& list) : list_(list) {}
    bool holds(const T* item) {
        if (++asked_ <= kScans) return list_.indexOf(item) < list_.size();
        if (addresses_.empty())
            for (const T& each : list_) addresses_.insert(&each);
        return addresses_.contains(item);
    }

private:
    static constexpr int kScans = 8;
    const CowList<T>& list_;
    int asked_ = 0;
    std::unordered_set<const T*> addresses_;
};

// The layers of `kept` that `other` does not hold as the very same objects, checked index by
// index first, which is how an edit leaves them.
std::size_t unsharedLayerBytes(const Composition& kept, const Composition* other) {
    if (!other) {
        std::size_t bytes = 0;
        for (const Layer& layer : kept.layers) bytes += approxBytes(layer);
        return bytes;
    }
    if (kept.layers.sharesBody(other->layers)) return 0;
    std::size_t bytes = 0;
    Holder<Layer> others(other->layers);
    for (std::size_t i = 0; i < kept.layers.size(); ++i) {
        const Layer& layer = kept.layers[i];
        if (i < other->layers.size() && &other->layers[i] == &layer) continue;
        if (!others.holds(&layer)) bytes += approxBytes(layer);
    }
    return bytes;
}

}  // namespace

std::size_t approxBytes(const Layer& layer) {
    std::size_t bytes = sizeof(Layer) + layer.name.capacity() + layer.markers.capacity() * sizeof(Marker);
    for (const auto& [id, name] : json::EnumTraits<PropID>::cases) bytes += animBytes(layer.prop(id));
    for (const Mask& mask : layer.masks) bytes += sizeof(Mask) + mask.points.capacity() * sizeof(MaskPoint);
    for (const EffectInstance& effect : layer.effects) {
        bytes += sizeof(EffectInstance) + effect.name.capacity();
        for (const auto& [key, anim] : effect.params)
            bytes += kNodeBytes + key.capacity() + sizeof(anim) + animBytes(anim);
        for (const auto& [key, color] : effect.colors)
            bytes += kNodeBytes + key.capacity() + sizeof(color) + animBytes(color);
    }
    if (layer.text) {
        bytes += layer.text->string.capacity() + layer.text->fontName.capacity() +
                 layer.text->animators.capacity() * sizeof(TextAnimator);
    }
    if (layer.shape)
        for (const ShapeItem& item : layer.shape->items)
            bytes += sizeof(ShapeItem) + item.points.capacity() * sizeof(MaskPoint);
    return bytes;
}

std::size_t unsharedBytes(const Project& kept, const Project& other) {
    // The record and its plain lists are copied with every snapshot.
    std::size_t bytes = sizeof(Project) + kept.footage.capacity() * sizeof(FootageItem) +
                        kept.renderQueue.capacity() * sizeof(RenderItem) + kept.bins.capacity() * sizeof(ProjectBin);
    if (kept.compositions.sharesBody(other.compositions)) return bytes;
    bytes += kept.compositions.size() * 2 * sizeof(void*);
    Holder<Composition> others(other.compositions);
    for (std::size_t i = 0; i < kept.compositions.size(); ++i) {
        const Composition& comp = kept.compositions[i];
        if (i < other.compositions.size() && &other.compositions[i] == &comp) continue;
        if (others.holds(&comp)) continue;
        bytes += compositionBytes(comp) + unsharedLayerBytes(comp, other.composition(comp.id));
    }
    return bytes;
}

}  // namespace kavren
