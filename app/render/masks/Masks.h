#pragma once

// Masks, track mattes and the active camera as the layer pipeline uses them. None of these throws
// or reports an error: where there is nothing to show they give the picture unchanged.

#include "app/engine/Image.h"
#include "model/project/CameraLightSettings.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/project/LayerKinds.h"

namespace kavren {

// The layer's source picture (extent starting at the origin, layer pixels) cut by the layer's
// masks at composition time; the same extent. Without masks, or when none can be drawn, the
// picture itself. The masks make one coverage value per pixel (masks/Coverage.h), by which the
// picture is multiplied.
img::Image applyMasks(const img::Image& image, const Layer& layer, double time);

// The placed layer cut by the placed matte picture in `mode`, cropped to `bounds` (the
// composition rectangle). `none` returns the layer picture unchanged. The inverted modes keep the
// layer where the matte has nothing.
img::Image applyTrackMatte(const img::Image& image, const img::Image& matte, TrackMatte mode, const img::Rect& bounds);

// The settings of the first active camera (from index 0). Null when there is none or it has no
// settings; otherwise points into `comp` and lives as long as its layers.
const CameraSettings* activeCameraSettings(const Composition& comp, double time);

}  // namespace kavren
