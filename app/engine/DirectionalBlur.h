#pragma once

// The directional (motion) blur: each pixel becomes the mean of the image along the segment through
// its centre from −radius to +radius in the direction (cos angle, sin angle), angle in radians,
// counter-clockwise in the engine's y-up space. The image is transparent outside its extent (no
// clamping), so edges fade out along the smear.
//
// Between whole pixel indices along the smear's main axis (x when it leans more to x than y) the
// image is read linearly along the segment. Short smears are one sparse convolution per pixel.
// Long ones sample each line of the smear's slope once, take its exact running mean, and blend the
// two lines around a pixel, which softens across the smear by at most a quarter pixel² and costs
// the same per pixel for any radius. `directionalBlurReference` integrates the bilinear image
// along each pixel's segment numerically: the definition both paths are held to.

#include <vector>

#include "app/engine/Image.h"

namespace kavren::img {

// Radius ≤ 0 or NaN (or a non-finite angle): the same image (cut to the region). The radius is held
// to the extent's diagonal (the data's, for an infinite extent). Extent: the input's grown by the
// smear, cut to the region.
Image directionalBlur(const Image& image, double radius, double angle, const Rect& region = Rect::infinite());

// The definition by plain numerical integration of bilinear samples, in double (finite extents only;
// for tests). Same extent and window as the fast path.
Image directionalBlurReference(const Image& image, double radius, double angle);

// How `directionalBlur` treats an image, known from its extent and data alone (a buffered image
// assumed), so that a caller can make the short convolution's rows on demand from rows it makes
// itself. `kind` says which: `same` (the image cut to the region), `convolve` (out pixel (x, y) is
// the sum of taps[k].w × in pixel (x + dx, y + dy), written over `window` of `extent`), or `other`
// (ask directionalBlur).
struct SmearPlan {
    enum Kind { same, convolve, other } kind = other;
    struct Tap {
        int dx, dy;
        float w;
    };
    std::vector<Tap> taps;
    int dx0 = 0, dx1 = 0, dy0 = 0, dy1 = 0;  // the taps' reach, both ends included
    Rect extent;
    IRect window;
};
SmearPlan planSmear(const Rect& extent, const IRect& data, double radius, double angle, const Rect& region);

// One output row of a `convolve` plan: in[r] holds input row y + dy0 + r from column x0 + dx0, for
// n + dx1 − dx0 pixels; out gets pixels x0 … x0 + n − 1 of row y.
void smearRow(const SmearPlan& plan, const float* const* in, float* out, int n);

}  // namespace kavren::img
