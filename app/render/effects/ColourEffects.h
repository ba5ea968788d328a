#pragma once

// The colour arms (levels, curves, hue and saturation, tint, fill, exposure, LUT) and the two keyers.
// Every arm returns a picture with the input's extent and never fails: a missing LUT leaves the
// input as it came. The keyers run the keying kernels (KeyingKernels.h).

#include <array>

#include "app/engine/Image.h"
#include "app/render/effects/EffectContext.h"

namespace kavren {

img::Image applyLevels(const img::Image& input, const EffectContext& ctx);
img::Image applyCurves(const img::Image& input, const EffectContext& ctx);
img::Image applyHueSaturation(const img::Image& input, const EffectContext& ctx);
img::Image applyTint(const img::Image& input, const EffectContext& ctx);
img::Image applyFill(const img::Image& input, const EffectContext& ctx);
img::Image applyExposure(const img::Image& input, const EffectContext& ctx);
img::Image applyLut(const img::Image& input, const EffectContext& ctx);
img::Image applyChromaKey(const img::Image& input, const EffectContext& ctx);
img::Image applyLumaKey(const img::Image& input, const EffectContext& ctx);

namespace fx {

// Per-colour functions in 32-bit floats. Each returns (r, g, b, a) with the colour already
// multiplied by a, the way colour tables hold their entries. Levels runs through a table of its
// entries; the two key entries are the plain definitions the keying kernels are held to.

// Levels: per channel t = (x − inBlack) / (inWhite − inBlack) (a span of 0.0001 or less divides by
// 0.0001), clamped to [0, 1] with NaN as 0, raised to 1 / gamma, mapped onto [outBlack, outWhite].
std::array<float, 4> levelsEntry(float r, float g, float b, float inBlack, float inWhite, float gamma, float outBlack,
                                 float outWhite);

// Luma key: a = S(low) · (1 − S(high)) of the Rec. 709 luminance, S(e) = smoothEdge from e over
// max(softness, 0.0008); invert above 0.5 keeps the outside of the band.
std::array<float, 4> lumaKeyEntry(float r, float g, float b, float low, float high, float softness, float invert);

// Chroma key: a = smoothEdge of the distance to the key colour from threshold over
// max(softness, 0.0008); green and blue beyond the other two channels are pulled back by despill.
std::array<float, 4> chromaKeyEntry(float r, float g, float b, float keyR, float keyG, float keyB, float threshold,
                                    float softness, float despill);

// The tone curve of the curves arm through (0, y0), (0.25, y1), (0.5, y2), (0.75, y3), (1, y4): a
// natural cubic spline, continued beyond [0, 1] along its end tangents. It acts on the square root
// of each linear channel, a perceptual scale on which the middle points fall on the mid-tones.
struct ToneCurve {
    std::array<float, 5> y{0, 0.25f, 0.5f, 0.75f, 1};
    std::array<float, 5> m{};  // second derivatives at the points

    explicit ToneCurve(const std::array<float, 5>& points);
    bool isIdentity() const;
    float operator()(float x) const;  // on the perceptual scale
};

// Hue rotation about the grey axis by `degrees`: positive turns red towards green (120° takes pure
// red to pure green). Row-major 3 × 3 acting on (r, g, b).
std::array<float, 9> hueRotation(double degrees);

}  // namespace fx

}  // namespace kavren
