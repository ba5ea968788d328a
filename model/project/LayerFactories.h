#pragma once

#include <optional>
#include <string>

#include "model/core/Uuid.h"
#include "model/core/Values.h"
#include "model/project/CameraLightSettings.h"
#include "model/project/Composition.h"
#include "model/project/Footage.h"
#include "model/project/Layer.h"
#include "model/project/Mask.h"
#include "model/project/ShapeContent.h"
#include "model/project/TextRasterSize.h"

// The editor's new layers and default masks. Each factory starts from the plain layer that
// `Layer(name, kind, comp.width, comp.height, comp.duration)` makes (fresh id, anchor and
// position at the composition's centre, in 0, out at the duration) and changes only what its
// comment says. Every animatable set is a constant. Nothing is inserted, checked or clamped.
namespace kavren::LayerFactory {

// Shape content of the one item with fill and stroke on, stroke width 4, repeater off.
Layer shape(std::string name, const Composition& comp, const ShapeItem& item, const RGBA& fill, const RGBA& stroke);

// White centred "Helvetica Neue" text of font size `size`; the anchor is at the centre of its
// raster (textRasterSize), the position stays at the composition's centre.
Layer text(std::string name, const Composition& comp, std::string string, double size);

// Anchor at the origin.
Layer null(std::string name, const Composition& comp);

// 3D, anchor at the origin, standing z = max(width × 50/36, 1) in front of the composition's
// centre with a 50 mm lens focused there and aimed at the centre.
Layer camera(std::string name, const Composition& comp, CameraNodeType node);

// 3D, anchor at the origin, 500 pixels in front of the centre (ambient lights at z 0); white,
// intensity 100, shadows off, aimed at the centre.
Layer light(std::string name, const Composition& comp, LightType type);

// The composition's size unless a size is given (given sizes are not clamped); anchor at the
// solid's centre; no pixel aspect.
Layer solid(std::string name, const Composition& comp, const RGBA& color, std::optional<double> width,
            std::optional<double> height);

// The adjustment switch stays absent, which counts as on for an adjustment layer.
Layer adjustment(std::string name, const Composition& comp);

// A footage layer for a movie, an image layer for a still; anchor at the item's centre (its size
// raised to at least 1). A movie ends after its duration (at least one frame of `comp`), never
// after the composition.
Layer footage(std::string name, const Composition& comp, const FootageItem& item);

// Shows `sourceID`; its anchor, position and out point come from `comp`, the composition the
// layer is made for, not from the nested one.
Layer precomp(std::string name, const Composition& comp, const Uuid& sourceID);

// "Rectangle Mask": the box 15 % in from every edge.
Mask rectangleMask(double compWidth, double compHeight);
// "Ellipse Mask": the box 20 % in from every edge.
Mask ellipseMask(double compWidth, double compHeight);
// "Pen Mask": a closed four-point curve through the middle of each side of the box spanning
// 20–80 % of the width and 25–75 % of the height; the first point has no incoming handle.
Mask penMask(double compWidth, double compHeight);

}  // namespace kavren::LayerFactory
