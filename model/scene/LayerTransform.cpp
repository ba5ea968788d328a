#include "model/scene/LayerTransform.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/animation/Evaluate.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

double evalProp(const Layer& layer, PropID id, double time, double seed) {
    return evaluateProp(layer.prop(id), time, trackSeed(seed, TrackProp::transform(id)));
}

Vec3 anchorOf(const Layer& layer, double time, double seed) {
    return {evalProp(layer, PropID::anchorX, time, seed), evalProp(layer, PropID::anchorY, time, seed),
            layer.is3D ? evalProp(layer, PropID::anchorZ, time, seed) : 0.0};
}

// Finds parents and remembers the layers already on the chain. Short chains, the usual case,
// scan the layer list and the chain; past `indexAfter` steps both move to hash tables, so a chain
// as long as the layer list costs linear time instead of quadratic.
class ChainWalk {
public:
    explicit ChainWalk(const Composition& comp) : comp_(comp) {}

    const Layer* find(const Uuid& id) {
        if (byId_.empty()) return comp_.layer(id);
        const auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }

    bool seen(const Layer* layer) const {
        if (!seen_.empty()) return seen_.contains(layer);
        return std::find(chain.begin(), chain.end(), layer) != chain.end();
    }

    void add(const Layer* layer) {
        chain.push_back(layer);
        if (!seen_.empty()) {
            seen_.insert(layer);
        } else if (chain.size() > indexAfter) {
            for (const Layer& l : comp_.layers) byId_.try_emplace(l.id, &l);  // first occurrence wins
            seen_.insert(chain.begin(), chain.end());
        }
    }

    std::vector<const Layer*> chain;  // child first

private:
    static constexpr std::size_t indexAfter = 32;
    const Composition& comp_;
    std::unordered_map<Uuid, const Layer*> byId_;
    std::unordered_set<const Layer*> seen_;
};

// Absent when the id names no layer of the composition.
std::optional<Mat4> resolveWorld(const Uuid& layerID, const Composition& comp, double time) {
    const Layer* first = comp.layer(layerID);
    if (!first) return std::nullopt;
    if (!first->parentID) return localMatrix(*first, time);

    // Collect child → root. Lookup returns the first layer with an id, so a layer already on the
    // chain means an id already visited: the loop ends there.
    ChainWalk walk(comp);
    walk.add(first);
    bool endsInIdentity = false;
    for (const Layer* at = first; at->parentID;) {
        const Layer* parent = walk.find(*at->parentID);
        if (!parent || walk.seen(parent)) {
            endsInIdentity = true;
            break;
        }
        walk.add(parent);
        at = parent;
    }

    // Same association as resolving parent first: ((I ×) L_root × …) × L_child, with the identity
    // factor kept where a missing or repeated parent stands, so results match bit for bit.
    auto it = walk.chain.rbegin();
    Mat4 world = localMatrix(**it, time);
    if (endsInIdentity) world = Mat4::identity() * world;
    for (++it; it != walk.chain.rend(); ++it) world = world * localMatrix(**it, time);
    return world;
}

}  // namespace

Mat4 localMatrix(const Layer& layer, double time) {
    const double s = stableSeed(layer.id);
    const bool is3D = layer.is3D;
    const Vec3 a = anchorOf(layer, time, s);
    const Vec3 p{evalProp(layer, PropID::positionX, time, s), evalProp(layer, PropID::positionY, time, s),
                 is3D ? evalProp(layer, PropID::positionZ, time, s) : 0.0};
    const Vec3 k{evalProp(layer, PropID::scaleX, time, s) / 100, evalProp(layer, PropID::scaleY, time, s) / 100,
                 is3D ? evalProp(layer, PropID::scaleZ, time, s) / 100 : 1.0};
    const double rz = evalProp(layer, PropID::rotation, time, s);

    Mat4 r;
    if (is3D) {
        const Mat4 rotations = Mat4::rotationZ(rz) * Mat4::rotationY(evalProp(layer, PropID::rotationY, time, s)) *
                               Mat4::rotationX(evalProp(layer, PropID::rotationX, time, s));
        const Mat4 orientation = Mat4::rotationZ(evalProp(layer, PropID::orientationZ, time, s)) *
                                 Mat4::rotationY(evalProp(layer, PropID::orientationY, time, s)) *
                                 Mat4::rotationX(evalProp(layer, PropID::orientationX, time, s));
        r = rotations * orientation;
    } else {
        r = Mat4::rotationZ(rz);
    }
    return Mat4::translation(p) * r * Mat4::scale(k) * Mat4::translation({-a.x, -a.y, -a.z});
}

Mat4 worldMatrix(const Uuid& layerID, const Composition& comp, double time) {
    return resolveWorld(layerID, comp, time).value_or(Mat4::identity());
}

Vec3 anchorWorld(const Layer& layer, const Composition& comp, double time) {
    const Vec3 a = anchorOf(layer, time, stableSeed(layer.id));
    const auto world = resolveWorld(layer.id, comp, time);
    return world ? world->transformPoint(a) : a;
}

}  // namespace kavren
