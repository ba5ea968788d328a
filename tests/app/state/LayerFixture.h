#pragma once

// A state showing one composition with a null "N", a 64 × 36 solid "S" and a camera "Cam", from
// the top; the splash is still up, so no frame is rendered.

#include <functional>
#include <string>

#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {

struct LayerFixture {
    explicit LayerFixture(double fps = 25, std::int64_t width = 1920, std::int64_t height = 1080, double duration = 4) {
        Composition comp = Composition::make("C", width, height, fps, duration);
        comp.layers.push_back(LayerFactory::null("N", comp));
        comp.layers.push_back(LayerFactory::solid("S", comp, RGBA{1, 0, 0, 1}, 64, 36));
        comp.layers.push_back(LayerFactory::camera("Cam", comp, CameraNodeType::oneNode));
        show(s, Project("P", {}, {comp}, {}, {}));
    }

    const Composition& comp() const { return s.project().compositions.front(); }
    const Layer& layer(const std::string& name) const {
        for (const Layer& l : comp().layers)
            if (l.name == name) return l;
        return comp().layers.front();
    }
    Uuid id(const std::string& name) const { return layer(name).id; }
    // Changes the project directly, with no undo step: the set-up of a case.
    void edit(const std::string& name, const std::function<void(Layer&)>& change) {
        Project project = s.project();
        for (Layer& l : project.compositions.front().layers)
            if (l.name == name) change(l);
        s.setProject(project);
    }
    void makePrimary(const std::string& name) { s.setPrimaryLayerID(id(name)); }
    void lock(const std::string& name) {
        edit(name, [](Layer& l) { l.locked = true; });
    }

    StateHarness h;
    AppState& s = *h.state;
};

inline const QString unlockToEdit(const std::string& name) {
    return QStringLiteral("Unlock ") + QString::fromStdString(name) +
           QStringLiteral(" to edit it. The lock switch still turns it off.");
}

}  // namespace kavren::testing
