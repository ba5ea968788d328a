#pragma once

// The Gaussian blur with clamped edges: the image's edge pixels repeat outward without end, so no
// transparency comes in from outside its extent and the border does not darken. The result keeps
// the input's extent.
//
// Definition: the separable convolution with weights exp(−k² / 2σ²), |k| ≤ ceil(4σ), normalised to
// sum 1, first along rows and then along columns, each pixel index clamped to the extent's pixels.
// Small σ is computed exactly so; larger σ by a fourth-order recursive filter whose cost per pixel
// does not depend on σ (a blurred step differs from the definition by about 1e-4 of its height).
// `gaussianBlurReference` is the definition in plain code.

#include "app/engine/Image.h"

namespace kavren::img {

// σ ≤ 0 or NaN: the same image (cut to the region). σ is held to the extent's diagonal (the data's,
// for an infinite extent): more would change nothing visible and only cost time.
Image clampedGaussianBlur(const Image& image, double sigma, const Rect& region = Rect::infinite());

// Up to this σ the blur convolves directly; above it, recursively.
inline constexpr double kDirectBlurLimit = 3.0;

// The definition computed directly in double over the whole extent (finite extents only; for tests).
Image gaussianBlurReference(const Image& image, double sigma);

}  // namespace kavren::img
