#pragma once

// The drop shadow: the layer's silhouette in one colour, softened, moved and laid under the layer.
//
// Definition. Let `area` be the input's pixels (its data, for an infinite extent), A the input's
// alpha over it and B the clamped-edge Gaussian blur of A with σ = softness (none below 0.15; σ held
// to the area's diagonal). B is read bilinearly between pixel centres and fades to 0 over one pixel
// beyond the area's edge pixels (as if the pixels around the area were transparent). Pixel p of the
// result, with offset d and the colour premultiplied with the opacity in it:
//     p_in + colour · clamp(B(centre of p − d), 0, 1) · (1 − α_in)
// The result keeps the input's extent.
//
// `dropShadow` blurs the alpha alone, as one channel, over the layer's data grown by the blur's
// reach (4σ), and lays the layer over the shadow in the pass that reads it. `dropShadowReference` is
// the definition in plain loops over the whole area, blurring a grey picture of the alpha with the
// engine's four-channel blur (finite extents only; for tests). The two agree within 1e-6, except for
// the Gaussian's tail beyond 4σ (at most 3.2e-5 of the colour), which the fast path cuts as the
// engine's blur does.

#include "app/engine/Image.h"
#include "model/core/Values.h"

namespace kavren::fx {

struct DropShadow {
    img::Pixel colour;  // premultiplied, opacity included
    Vec2 offset;        // engine pixels (y up)
    double softness = 0;
};

// A transparent colour or an offset beyond the world limit: the input itself.
img::Image dropShadow(const img::Image& input, const DropShadow& shadow);
img::Image dropShadowReference(const img::Image& input, const DropShadow& shadow);

}  // namespace kavren::fx
