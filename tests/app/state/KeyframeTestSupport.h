#pragma once

// A state showing one solid layer whose position X has three keys, for the keyframe commands.

#include <algorithm>
#include <vector>

#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {

class KeyedLayer {
public:
    // Keys at `times` (stored in that order), values 10, 20, 30 …; the composition runs at `fps`.
    explicit KeyedLayer(std::vector<double> times = {0.5, 1.5, 3.0}, double fps = 25) {
        Project project = smallProject();
        Composition& comp = project.compositions.front();
        comp.fps = fps;
        Layer& layer = comp.layers.front();
        layerID = layer.id;
        AnimProp1 prop = AnimProp1::constant(5);
        for (std::size_t i = 0; i < times.size(); ++i) {
            AnimProp1::Key key;
            key.id = Uuid::random();
            key.time = times[i];
            key.value = 10.0 * double(i + 1);
            keys.push_back(key.id);
            prop.keyframes.push_back(key);
        }
        layer.setAnim(PropID::positionX, prop);
        show(*h.state, project);
    }

    AppState& state() { return *h.state; }
    const Layer& layer() const { return *h.state->activeComposition()->layer(layerID); }
    AnimProp1 prop() const { return layer().anim(PropID::positionX); }
    // The key's time and value now; the key must exist.
    AnimProp1::Key key(const Uuid& id) const {
        const AnimProp1 p = prop();
        return *std::find_if(p.keyframes.begin(), p.keyframes.end(),
                             [&](const AnimProp1::Key& k) { return k.id == id; });
    }
    void setLocked(bool locked) {
        Project project = h.state->project();
        project.compositions.front().layers.front().locked = locked;
        h.state->setProject(project);
    }
    // Focus on the keyed track of the layer, as a click would leave it, with these keys selected.
    void focusWith(const std::set<Uuid>& selected) {
        h.state->select(layerID, false);
        h.state->setTrackFocus(track);
        h.state->setSelectedProp(PropID::positionX);
        h.state->setSelectedKeyIDs(selected);
        h.state->setSelectedKeyID(selected.empty() ? std::nullopt : std::optional<Uuid>(*selected.begin()));
    }

    StateHarness h;
    Uuid layerID;
    std::vector<Uuid> keys;
    TrackProp track = TrackProp::transform(PropID::positionX);
};

}  // namespace kavren::testing
