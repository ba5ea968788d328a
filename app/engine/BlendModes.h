#pragma once

// The eighteen layer blend modes.
//
// Every mode composites by one equation, on premultiplied s (the layer, "source") and d (what lies
// below, "backdrop"), with unpremultiplied colours Cs = s / αs and Cd = d / αd (0 where α is 0):
//
//     result colour = s·(1 − αd) + d·(1 − αs) + αs·αd·B(Cd, Cs)
//     result alpha  = αs + αd − αs·αd
//
// so where only one layer covers a pixel it shows unchanged. B per mode, applied per channel unless
// marked otherwise:
//
//     normal      Cs                                 (plain source-over)
//     add         Cd + Cs                            (result colour is simply s + d)
//     multiply    Cd·Cs
//     screen      Cd + Cs − Cd·Cs
//     overlay     hardLight with the layers swapped
//     softLight   Cs ≤ ½: Cd − (1 − 2Cs)·Cd·(1 − Cd);  else Cd + (2Cs − 1)·(D(Cd) − Cd),
//                 D(x) = ((16x − 12)x + 4)x for x ≤ ¼, √x above
//     hardLight   Cs ≤ ½: 2Cs·Cd;  else screen(Cd, 2Cs − 1)
//     darken      min(Cd, Cs)
//     lighten     max(Cd, Cs)
//     colorDodge  Cd ≤ 0: 0;  Cs ≥ 1: 1;  else min(1, Cd / (1 − Cs))
//     colorBurn   Cd ≥ 1: 1;  Cs ≤ 0: 0;  else 1 − min(1, (1 − Cd) / Cs)
//     difference  |Cd − Cs|
//     exclusion   Cd + Cs − 2·Cd·Cs
//     subtract    max(0, Cs − Cd)                    (the layer minus what is below; never negative)
//     hue         SetLum(SetSat(Cs, Sat(Cd)), Lum(Cd))     (whole colour)
//     saturation  SetLum(SetSat(Cd, Sat(Cs)), Lum(Cd))     (whole colour)
//     color       SetLum(Cs, Lum(Cd))                      (whole colour)
//     luminosity  SetLum(Cd, Lum(Cs))                      (whole colour)
//
// with Lum(C) = 0.3·r + 0.59·g + 0.11·b, Sat(C) = max − min, SetSat scaling the channels so that
// max − min becomes the given value (all 0 for a grey), and SetLum adding the luminance difference
// and then pulling the colour back into [0, 1] about its luminance (towards grey L when L itself
// lies outside [0, 1]). `blendReference` is this table in plain code; the row kernels are algebraic
// rewrites of it (premultiplied, without divisions where the mode allows) and are tested against it.

#include "app/engine/Image.h"
#include "model/project/LayerBlendMode.h"

namespace kavren::img {

// `fg`, its every channel scaled by `opacity` (clamped to [0, 1]; NaN counts as 0), composited onto
// `bg` by `mode`. Result extent: the union of the two extents cut to `region`; only pixels where
// either input has content are computed. Where the layer is transparent the backdrop is returned
// without a copy.
Image blend(const Image& fg, const Image& bg, LayerBlendMode mode, float opacity, const Rect& region);

// `blend`, where the caller hands over its backdrop: when that handle is the buffer's only one and
// the layer's data lies within its window, the layer is blended into that buffer in place and
// nothing beyond the layer's data is touched. Otherwise exactly `blend`. `bg` is left empty or as
// it was.
Image blendOnto(const Image& fg, Image&& bg, LayerBlendMode mode, float opacity, const Rect& region);

// One pixel by the equation above, in double: the definition the fast kernels must match.
Pixel blendReference(LayerBlendMode mode, const Pixel& fg, const Pixel& bg);
// The fast row kernel behind `blend`: n pixels, fg scaled by `opacity` first.
void blendRow(LayerBlendMode mode, const float* fg, const float* bg, float opacity, float* out, int n);
// blendRow built for the baseline instruction set alone, for tests: the wider build gives the same bits.
void blendRowBaseline(LayerBlendMode mode, const float* fg, const float* bg, float opacity, float* out, int n);

}  // namespace kavren::img
