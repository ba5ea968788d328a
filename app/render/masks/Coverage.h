#pragma once

// Coverage: how much of a layer a mask or a track matte lets through, one value m in [0, 1] per
// pixel, 0 wherever no shape is. Inverting, joining and applying coverage act on that one value,
// never on colour: inverting a grey picture while keeping its alpha would leave it transparent
// and hide the whole layer.
//
// A coverage image is grey with every stored channel equal to m, (m, m, m, m): white at alpha m,
// which is exactly what a mask drawn in opaque white on transparency already is. Readers take m
// from alpha.

#include "app/engine/Image.h"
#include "model/project/LayerKinds.h"
#include "model/project/Mask.h"

namespace kavren::masks {

// What happens to one drawn mask before it joins the masks before it.
struct MaskShaping {
    double opacity = 1;  // fraction; clamped into [0, 1], NaN counts as 0
    bool inverted = false;
};

// One mask's own coverage from the drawn coverage d: d · opacity, then 1 − that when inverted.
float shapedCoverage(float drawn, const MaskShaping& shaping);
// The coverage the first mask drawn starts from: m itself, or 1 − m in subtract mode (taking a
// shape away from nothing would leave nothing).
float firstCoverage(float m, MaskMode mode);
// A later mask joined onto the coverage c of those before it: max(c, m) to add, max(0, c − m) to
// subtract, min(c, m) to intersect.
float joinedCoverage(float combined, float m, MaskMode mode);

// The drawn mask (coverage from its alpha) shaped and joined onto `combined`, which is null for
// the first mask drawn. The result has extent `extent` (pixels outside both inputs read as 0) and
// only the pixels where it can be non-zero are computed.
img::Image joinMask(const img::Image* combined, const img::Image& drawn, const MaskShaping& shaping, MaskMode mode,
                    const img::Rect& extent);

// The coverage a track matte pixel (premultiplied linear) gives in `mode`: its alpha for `alpha`;
// its Rec. 709 luminance for `luma` (stored values, so a transparent matte gives 0, and held to
// [0, alpha]); 1 − those for the inverted modes; 1 for `none`.
float matteCoverage(const img::Pixel& matte, TrackMatte mode);

// The image multiplied by the matte's coverage in `mode`, pixel by pixel, with extent `bounds`
// (transparent where the image has nothing). The matte counts as transparent outside its own
// data, so the inverted modes keep the image there. Only the image's data is computed.
img::Image matteImage(const img::Image& image, const img::Image& matte, TrackMatte mode, const img::Rect& bounds);

// Both in plain per-pixel code through Image::at, for tests: the same results over the same
// extents (finite ones only).
img::Image joinMaskReference(const img::Image* combined, const img::Image& drawn, const MaskShaping& shaping,
                             MaskMode mode, const img::Rect& extent);
img::Image matteImageReference(const img::Image& image, const img::Image& matte, TrackMatte mode,
                               const img::Rect& bounds);

}  // namespace kavren::masks
