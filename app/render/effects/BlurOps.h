#pragma once

// Blur operations of the effect engine that the core engine lacks. Points are engine coordinates
// (y up); every result keeps the input's extent.
//
// Zoom blur: each pixel p becomes the mean of the image along the ray from p towards the centre c,
// sampled at c + (p − c)·s for N scales s spaced evenly in log s from 1 down (or up) to S, where
// S = 1 − amount / 100 held to [0.05, 2]. So the centre stays sharp, streaks point at it, and their
// length grows with the distance from the centre and with the amount (amount 12 reaches 12 % of the
// way in); a negative amount streaks outward. N is the power of two that spaces the samples at
// most about one pixel apart at the farthest pixel (at most 4096). The fast path splits N into passes
// of up to 8 reads: a pass averages the image so far at scales q^(j·span), j < radix, about c, with
// q = S^(1 / (N − 1)) and span the product of the earlier radices, so three or four passes give the
// mean of all N samples; the repeated bilinear reads soften it slightly more than
// `zoomBlurReference`, which reads the N samples directly.
//
// Spin blur: the mean of seven copies rotated about the centre by (k / 6 − 0.5)·range, k = 0 … 6,
// range = amount in degrees; each copy weighs 1/7 (as a float) and the copies are added, alpha held
// to 1. `spinBlurReference` builds it from the engine's rotations, opacity and addition.
//
// Bloom (glow): the input screened with g = intensity × its clamped-edge Gaussian blur of σ =
// radius, per premultiplied channel: out = in + g·max(0, 1 − in), g clamped to [0, 1], alpha held to
// 1. It never darkens, leaves values above 1 as they are, spreads light into the transparent border,
// and grows with intensity; intensity 0 or less leaves the image as it is.

#include "app/engine/Image.h"
#include "model/core/Values.h"

namespace kavren::fx {

// Amount 0, NaN or a centre that is not finite: the same image.
img::Image zoomBlur(const img::Image& image, Vec2 centre, double amount);
img::Image zoomBlurReference(const img::Image& image, Vec2 centre, double amount);
// The passes of `zoomBlur` as a plain loop of bilinear reads per pixel, which the fast path matches
// up to float rounding.
img::Image zoomBlurPasses(const img::Image& image, Vec2 centre, double amount);
// The number of samples N of the zoom blur for this image (1 when it does nothing).
int zoomBlurSamples(const img::Image& image, Vec2 centre, double amount);

// Amount 0 (or not finite): the same image, which the seven copies sum to up to rounding.
img::Image spinBlur(const img::Image& image, double amountDegrees, Vec2 centre);
img::Image spinBlurReference(const img::Image& image, double amountDegrees, Vec2 centre);
// The copies as a plain loop of bilinear reads per pixel, which the fast path matches up to float
// rounding. Where a copy's edge falls between pixel centres it keeps the reads' faint fringe, which
// the engine's rotations (and so `spinBlurReference`) cut at the copy's bounding box.
img::Image spinBlurPixels(const img::Image& image, double amountDegrees, Vec2 centre);

// Radius NaN counts as 0 (no blur, the image screened with itself).
img::Image bloom(const img::Image& image, double radius, double intensity);

}  // namespace kavren::fx
