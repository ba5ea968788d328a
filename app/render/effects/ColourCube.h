#pragma once

// Colour tables: a 3D table of n³ premultiplied (r, g, b, a) entries, red index fastest, then green,
// then blue; grid value i of an axis is i / (n − 1). Tables come from .cube files (LUTCube) or are
// built from a per-colour function.
//
// Applying a table: each pixel's colour is unpremultiplied, each channel taken from the table's
// domain (0 to 1 unless a file says otherwise) to [0, 1] and clamped there (NaN counts as 0), looked up by trilinear interpolation between the eight surrounding entries, and the
// interpolated entry, itself premultiplied, is multiplied by the pixel's alpha. So an entry (r, g,
// b, 1) sets the colour and keeps the pixel's coverage, and transparent pixels stay transparent.
// The table maps the engine's working values (linear light), whatever the file was made for.

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "app/engine/CubeReader.h"
#include "app/engine/Image.h"

namespace kavren {

// Largest table built from a function; larger sizes leave the image unchanged.
inline constexpr int kMaxBuiltCubeSize = 129;

// The image through the table, each channel first taken from the domain to [0, 1]. A dimension
// below 2, data whose length is not dimension³ × 4 or a domain that is not usable returns the image
// unchanged. Result: the input's extent.
img::Image applyColorCube(const img::Image& image, std::int64_t dimension, std::span<const float> data,
                          const CubeDomain& domain = {});
inline img::Image applyColorCube(const img::Image& image, const LUTCube& cube) {
    return applyColorCube(image, cube.dimension, cube.data, cube.domain);
}

// Red, green, blue (each 0–1) → the entry (r, g, b, a), premultiplied.
using CubeFunction = std::function<std::array<float, 4>(float r, float g, float b)>;

// The n³ table of `f` (blue outermost, red innermost), reserved in one piece. Empty when n is
// outside [2, kMaxBuiltCubeSize].
std::vector<float> buildCube(int n, const CubeFunction& f);

// The image through the table of `f` at size n; rebuilt on every call. A size outside
// [2, kMaxBuiltCubeSize] returns the image unchanged.
img::Image applyCube(const img::Image& image, int n, const CubeFunction& f);

// Levels, per channel (32-bit floats): t = (x − inBlack) / d with d = inWhite − inBlack when above
// 0.0001, else 0.0001; t clamped to [0, 1] (NaN gives 0); the channel becomes
// t^(1/gamma) · (outWhite − outBlack) + outBlack. Alpha 1.
CubeFunction levelsMapping(float inBlack, float inWhite, float gamma, float outBlack, float outWhite);

// The table twin of the luma-key kernel (KeyingKernels.h): l = Rec. 709 luma, a = S(low)·(1 − S(high))
// with S the soft step of keySmoothStep, inverted when invert > 0.5; entry (r·a, g·a, b·a, a).
CubeFunction lumaKeyMapping(float low, float high, float softness, float invert);

// The soft step both keyers use: u = (x − edge) / max(0.0001, (edge + max(softness, 0.0008)) − edge)
// clamped to [0, 1] (NaN gives 0), then u²·(3 − 2u).
float keySmoothStep(float edge, float softness, float x);

}  // namespace kavren
