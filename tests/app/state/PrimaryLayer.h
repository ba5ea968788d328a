#pragma once

// A state over fakes whose active composition holds one given layer on top, primary and selected:
// the starting point of the tests of the views that edit the primary layer.

#include <algorithm>
#include <cstdint>
#include <string>

#include "model/project/Layer.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {

// The layer with the id in the active composition; it must be there.
inline const Layer& layerIn(const AppState& state, const Uuid& id) {
    const auto& layers = state.activeComposition()->layers;
    return *std::ranges::find_if(layers, [&](const Layer& l) { return l.id == id; });
}

// The layer primary and the only one selected, as a click on its row leaves it.
inline void makePrimary(AppState& state, const Uuid& id) {
    state.setPrimaryLayerID(id);
    state.setSelectedLayerIDs({id});
}

// `layer` on top of the project's first composition, the project shown, the layer primary and
// selected; returns its id.
inline Uuid showPrimaryLayer(AppState& state, Project project, const Layer& layer) {
    auto& layers = project.compositions.front().layers;
    layers.insert(layers.begin(), layer);
    show(state, project);
    makePrimary(state, layer.id);
    return layer.id;
}

struct PrimaryLayerFixture {
    StateHarness h;
    AppState& s = *h.state;
    Uuid id;
    explicit PrimaryLayerFixture(const Layer& layer, Project project = smallProject("C", 1920, 1080))
        : id(showPrimaryLayer(s, std::move(project), layer)) {}
    const Layer& layer() const { return layerIn(s, id); }
};

}  // namespace kavren::testing
