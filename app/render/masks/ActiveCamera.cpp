/*
 * Finds the camera settings of the first layer, from index 0, that isActiveCamera reports active
 * at the given time.
 */
#include "app/render/masks/Masks.h"
#include "model/scene/Camera.h"

namespace kavren {

const CameraSettings* activeCameraSettings(const Composition& comp, double time) {
    for (const Layer& layer : comp.layers)
        if (isActiveCamera(layer, time)) return layer.camera ? &*layer.camera : nullptr;
    return nullptr;
}

}  // namespace kavren
