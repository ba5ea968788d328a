#pragma once

// Distortions of the effect engine. Each pixel p reads the image (bilinearly) at a source point;
// points are engine coordinates (y up); every result keeps the input's extent.
//
// Bump: inside the circle of radius R about the centre c, p reads c + (p − c)·f with
// f = 1 − scale·(1 − (r/R)²)², r = |p − c|. Scale > 0 magnifies the middle (a bulge), scale < 0
// shrinks it (a pinch); the rim (f = 1, with zero slope), everything outside the circle and the
// centre itself stay where they are.
//
// Twirl: inside the circle of radius R, p reads c + rot(−θ(r))·(p − c), which turns the picture by
// θ(r) = angle·t²(3 − 2t), t = 1 − r/R, about the centre: the full angle (radians, counter-clockwise in
// y-up space) near the centre, smoothly nothing at the rim and outside.
//
// Affine tile: the image's extent (its pixel grid) scaled by s about the origin and repeated
// without end, cut back to the extent: p reads the point p / s wrapped into the extent, with
// bilinear reads that wrap across the seams. Each pixel reads one point, so small scales alias.

#include "app/engine/Image.h"
#include "model/core/Values.h"

namespace kavren::fx {

// Scale 0 (or not finite): the same image. Radius below 1 or NaN counts as 1.
img::Image bumpDistortion(const img::Image& image, Vec2 centre, double radius, double scale);
// Angle 0 (or not finite): the same image. Radius below 1 or NaN counts as 1.
img::Image twirlDistortion(const img::Image& image, Vec2 centre, double radius, double angle);
// Scale 1: the same image. An empty or infinite extent, or a scale that is not positive and finite:
// the same image.
img::Image affineTile(const img::Image& image, double scale);

}  // namespace kavren::fx
