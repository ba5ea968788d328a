#pragma once

// What the layer pipeline calls of the renderer's other families: the raster text, masks and
// track mattes, and the effect engine. Each is declared here once, with the contract the pipeline
// relies on.
//
// Every one of them never throws and never reports an error: where there is nothing to show it
// gives its defined substitute or an empty image / null QImage ("nothing").

#include <memory>

#include <QPainter>

#include "app/engine/Image.h"
#include "app/render/effects/EffectContext.h"
#include "model/effects/EffectInstance.h"
#include "model/project/CameraLightSettings.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/project/LayerKinds.h"
#include "model/project/Project.h"
#include "model/project/ShapeContent.h"
#include "model/project/TextContent.h"

namespace kavren {

// ---- Raster text ------------------------------------------------------------------------------

namespace Raster {

// A text layer's content at composition time, seeded with the layer seed, drawn on a canvas of
// width × height (top row first), character by character. Draws nothing without a running GUI
// application (fonts need it) or with a font size that is not above 0. (raster/Text.h)
void drawText(const TextContent& text, QPainter& painter, int width, int height, double time, double seed);

}  // namespace Raster

// ---- Masks and track mattes ------------------------------------------------------------------

// The layer's source picture (extent starting at the origin, layer pixels) cut by the layer's
// masks at composition time; the same extent. Without masks, or when none can be drawn, the
// picture itself. The masks make one coverage value per pixel (masks/Coverage.h), by which the
// picture is multiplied.
img::Image applyMasks(const img::Image& image, const Layer& layer, double time);

// The placed layer cut by the placed matte picture in `mode`, cropped to `bounds` (the
// composition rectangle). `none` returns the layer picture unchanged. The inverted modes keep the
// layer where the matte has nothing.
img::Image applyTrackMatte(const img::Image& image, const img::Image& matte, TrackMatte mode,
                           const img::Rect& bounds);

// The settings of the active camera: the first camera layer from index 0 that is visible with
// inPoint <= time < outPoint. Null when there is none or it has no settings; otherwise points
// into `comp` and lives as long as its layers.
const CameraSettings* activeCameraSettings(const Composition& comp, double time);

// ---- Effect engine ---------------------------------------------------------------------------

// One effect applied to the padded layer picture; the content rectangle says where the layer's
// own pixels lie (engine coordinates). Returns a picture with the input's extent; the input
// itself when the effect cannot run.
img::Image applyEffect(const img::Image& image, const EffectInstance& effect, const ContentRect& content,
                       double time, double seed, const KernelStore& kernels, const LutTable& luts);

}  // namespace kavren
