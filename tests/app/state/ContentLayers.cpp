/*
 * Builds the fixture composition, which holds one camera, light, text, shape and null layer, and
 * offers lookup and unrecorded edits of those layers by name. `change` works on a copy of the
 * shown project and puts it back whole, so no undo step is recorded.
 */
#include "tests/app/state/ContentLayers.h"

#include <stdexcept>

#include "model/project/LayerFactories.h"

namespace kavren::testing {

// `show` installs the project in `s`; the box shape is 100×50, with a red fill and a blue stroke.
ContentLayers::ContentLayers(std::int64_t width, std::int64_t height, double duration) {
    Composition comp = Composition::make("Content", width, height, 25, duration);
    const ShapeItem box = ShapeItem::box(ShapeItemKind::rectangle, 100, 50, 0);
    comp.layers = {
        LayerFactory::camera("Camera", comp, CameraNodeType::oneNode),
        LayerFactory::light("Light", comp, LightType::point),
        LayerFactory::text("Text", comp, "Hello", 100),
        LayerFactory::shape("Shape", comp, box, RGBA{1, 0, 0, 1}, RGBA{0, 0, 1, 1}),
        LayerFactory::null("Null", comp),
    };
    show(s, Project("Content Project", {}, {std::move(comp)}, {}, {}));
}

const Layer& ContentLayers::layer(const std::string& name) const {
    for (const Layer& l : comp().layers)
        if (l.name == name) return l;
    // Throwing makes a misspelled name fail the test, instead of returning a reference to nothing.
    throw std::runtime_error("no layer " + name);
}

// Every layer with that name in the first composition gets the edit, not only the first match.
void ContentLayers::change(const std::string& name, const std::function<void(Layer&)>& edit) {
    Project project = s.project();
    for (Layer& l : project.compositions.front().layers)
        if (l.name == name) edit(l);
    // The project goes back through `setProject` with no `pushUndo` call, which is why the edit is
    // not recorded.
    s.setProject(std::move(project));
}

}  // namespace kavren::testing
