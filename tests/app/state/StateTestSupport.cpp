#include "tests/app/state/StateTestSupport.h"

#include "model/project/LayerFactories.h"

namespace kavren::testing {

Project smallProject(const std::string& compName, std::int64_t width, std::int64_t height) {
    Composition comp = Composition::make(compName, width, height, 25, 4);
    comp.layers.push_back(LayerFactory::solid("Red", comp, RGBA{1, 0, 0, 1}, double(width) / 2, double(height) / 2));
    return Project("Small Project", {}, {std::move(comp)}, {}, {});
}

void show(AppState& state, const Project& project) {
    state.setProject(project);
    state.setActiveCompID(project.compositions.front().id);
}

}  // namespace kavren::testing
