// The viewer's tool choice and the side effect each tool has when it is picked.

#include "app/state/AppState.h"
#include "model/project/LayerFactories.h"

namespace kavren {

namespace {

// 0.25 → 0.5 → 1 → 0.25; scales in between go to the next stop up.
double nextZoomStop(double scale) {
    // Scales in between snap up, e.g. 0.3 goes to 0.5 and 0.6 to 1; anything from 0.75 up, 2
    // included, wraps to 0.25.
    if (scale < 0.4) return 0.5;
    if (scale < 0.75) return 1.0;
    return 0.25;
}

}  // namespace

void AppState::useTool(EditTool tool) {
    // Choosing the rectangle tool while it is already current switches to the ellipse and returns
    // before the general path; choosing it again from the ellipse goes back to the rectangle, so
    // repeated presses alternate.
    if (tool == EditTool::mask && editTool_ == EditTool::mask) {
        setEditTool(EditTool::ellipse);
        setStatus(QStringLiteral("Ellipse tool \u2014 drag in the viewer to draw on a shape layer."));
        return;
    }
    setEditTool(tool);
    switch (tool) {
    case EditTool::selection: setStatus(QStringLiteral("Selection tool.")); break;
    case EditTool::hand: setStatus(QStringLiteral("Hand tool.")); break;
    case EditTool::zoom:
        // Each pick of the zoom tool steps the scale once, e.g. 0.5 to 1. The refresh also
        // replaces the status with the frame readout.
        setViewerScale(nextZoomStop(viewerScale_));
        refreshViewer();
        break;
    // Rotate sets no status of its own and only reveals the rotation property.
    case EditTool::rotate: reveal({PropID::rotation}); break;
    case EditTool::mask:
        setStatus(QStringLiteral("Rectangle tool \u2014 drag in the viewer. Press Q again for the ellipse."));
        break;
    case EditTool::ellipse: setStatus(QStringLiteral("Ellipse tool \u2014 drag in the viewer.")); break;
    case EditTool::pen:
        setStatus(QStringLiteral("Pen tool \u2014 click to add points. Click the first point to close."));
        break;
    case EditTool::type:
        // The same layer the new-text command makes.
        createLayer(QStringLiteral("Text"), [](const std::string& name, const Composition& comp) {
            return LayerFactory::text(name, comp, "Text", 80);
        });
        break;
    case EditTool::panBehind:
        setStatus(QStringLiteral("Pan Behind moves the anchor while the image stays put."));
        break;
    case EditTool::camera: setStatus(QStringLiteral("Camera tool. Use Layer > New > Camera for a new camera.")); break;
    }
}

}  // namespace kavren
