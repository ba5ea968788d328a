#include "app/render/pipeline/RenderSeams.h"

namespace kavren {

const CameraSettings* activeCameraSettings(const Composition& comp, double time) {
    for (const Layer& layer : comp.layers) {
        // The time range has no tolerance here: a camera whose out point is the time is over.
        if (layer.kind != LayerKind::camera || !layer.visible) continue;
        if (!(layer.inPoint <= time && time < layer.outPoint)) continue;
        return layer.camera ? &*layer.camera : nullptr;
    }
    return nullptr;
}

}  // namespace kavren
