#pragma once

// Stylize operations of the effect engine. Points are engine coordinates (y up); lengths are
// pixels; every result keeps the input's extent. Colour operations act on the unpremultiplied
// colour and premultiply again; alpha is kept unless stated.
//
// Vignette: with d the distance from the centre over `reach`, t = clamp(d / radius, 0, 1) (radius
// 0 or less: t = 1), colour × max(0, 1 − intensity·t²(3 − 2t)). The centre keeps its colour, the
// darkening grows smoothly outward and reaches `intensity` at radius × reach; alpha is kept.
//
// Pixellate: square cells of side `size`, one cell centred on the centre point; every pixel takes
// the bilinear value of the image at its cell's centre.
//
// Posterize: each unpremultiplied channel clamped to [0, 1] and rounded to the nearest of `levels`
// evenly spaced values from 0 to 1 (levels rounded half away from zero, at least 2).
//
// Edges: the Sobel gradient of each premultiplied colour channel (kernels [−1 0 1; −2 0 2; −1 0 1]
// and its transpose, over the image's transparent surroundings), E = max(intensity, 0)·|∇|/4, so a
// step of height h gives h·intensity. The result is E over black: alpha max(source alpha, E of the
// brightest channel) held to [0, 1], colour E.
//
// Emboss: the 3 × 3 correlation of the premultiplied colour with the weights, rows from the top of
// the picture as seen (y + 1) to the bottom, columns left to right:
//     (−2s, −s, 0), (−s, s, s), (0, s, 2s)
// plus a bias of 0.5 × the pixel's own alpha, then held to [0, alpha]; the alpha is the source's.
// The bias scaled by alpha keeps transparent surroundings transparent (a bias added to alpha as
// well would turn them half-transparent grey) and keeps the colour a valid premultiplied one.
//
// Dot screen (halftone): with (u, v) the pixel's offset from the centre rotated by −angle (radians,
// counter-clockwise in y-up space), the screen S = 0.5 + 0.25·(cos 2πu/w + cos 2πv/w) makes a grid of
// round dots of pitch w. With L the Rec. 709 luma of the colour clamped to [0, 1], e = max(0.5·(1 −
// sharpness), 5e-5) and T = e + S·(1 − 2e), the grey value is clamp((L − T) / 2e + 0.5, 0, 1): white
// stays white, black stays black, dark dots grow as the colour darkens, sharpness 1 gives (almost)
// hard dots. The result is that grey under the source's alpha.

#include "app/engine/Image.h"
#include "model/core/Values.h"

namespace kavren::fx {

// Intensity 0 (or NaN): the same image. NaN radius counts as 0.
img::Image vignette(const img::Image& image, Vec2 centre, double reach, double intensity, double radius);
// Size below 1 (or NaN) counts as 1; a centre that is not finite gives the same image.
img::Image pixellate(const img::Image& image, Vec2 centre, double size);
img::Image posterize(const img::Image& image, double levels);
img::Image edges(const img::Image& image, double intensity);
img::Image emboss(const img::Image& image, double strength);
// Width below 1 (or NaN) counts as 1; sharpness is held to [0, 1] (NaN gives 0).
img::Image dotScreen(const img::Image& image, Vec2 centre, double angle, double width, double sharpness);

}  // namespace kavren::fx
