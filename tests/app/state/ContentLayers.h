#pragma once

// A composition holding one layer of each content kind the inspector edits, for the camera,
// light, text, shape and mask command tests.

#include <functional>
#include <string>

#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {

struct ContentLayers {
    // A non-square composition, `width` × `height` at 25 fps, `duration` seconds long, with the
    // layers "Camera", "Light" (point), "Text" ("Hello", size 100), "Shape" and "Null".
    explicit ContentLayers(std::int64_t width = 640, std::int64_t height = 360, double duration = 10);

    const Composition& comp() const { return s.project().compositions.front(); }
    const Layer& layer(const std::string& name) const;
    Uuid id(const std::string& name) const { return layer(name).id; }
    // Makes the layer primary.
    void pick(const std::string& name) { s.setPrimaryLayerID(id(name)); }
    // Changes the layer in place in the shown project, recording nothing.
    void change(const std::string& name, const std::function<void(Layer&)>& edit);
    // Moves the merge clock on past the undo merge window.
    void later() { h.clock.t += 1; }

    StateHarness h;
    AppState& s = *h.state;
};

}  // namespace kavren::testing
