/*
 * Implements the colour arms and the per-colour entry functions they and the tables share. Each
 * arm reads its parameters from the EffectContext. It returns the input unchanged when the input
 * is empty or the parameters make the arm an identity; otherwise it maps the premultiplied RGBA
 * pixels through mapPixels. Most arms unpremultiply, work on the colour, then multiply alpha back
 * in. Levels goes through a 17³ colour table of levelsEntry values; the LUT arm goes through
 * applyColourTable and mixImages; the keyers hand off to the keying kernels. ToneCurve solves its
 * spline once when it is built and is then evaluated per channel by curves.
 */
#include "app/render/effects/ColourEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/engine/Colour.h"
#include "app/engine/ImageHelpers.h"
#include "app/engine/PixelOps.h"
#include "app/engine/Simd.h"
#include "app/engine/Srgb.h"
#include "app/render/effects/ColourEffectsTable.h"
#include "app/render/effects/GeneratorEffectsSupport.h"
#include "app/render/effects/KeyingKernels.h"
#include "model/effects/PK.h"

namespace kavren {

using img::Image;
using namespace img::simd;

namespace fx {

namespace {

// Clamped to [0, 1]; NaN counts as 0.
inline float unit(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

}  // namespace

std::array<float, 4> levelsEntry(float r, float g, float b, float inBlack, float inWhite, float gamma, float outBlack,
                                 float outWhite) {
    const float d = inWhite - inBlack;
    // A span of 0.0001 or less divides by 0.0001, so equal black and white points give a near-hard
    // step instead of dividing by zero.
    const float span = d > 0.0001f ? d : 0.0001f;
    const float inverseGamma = 1.0f / gamma;
    const auto map = [&](float x) {
        return std::pow(unit((x - inBlack) / span), inverseGamma) * (outWhite - outBlack) + outBlack;
    };
    return {map(r), map(g), map(b), 1.0f};
}

std::array<float, 4> lumaKeyEntry(float r, float g, float b, float low, float high, float softness, float invert) {
    const float l = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float s = softness > 0.0008f ? softness : 0.0008f;
    // The band between low and high: 1 when the luma is above low's ramp and below high's ramp.
    float a = smoothEdge(l, low, s) * (1.0f - smoothEdge(l, high, s));
    if (invert > 0.5f) a = 1.0f - a;
    return {r * a, g * a, b * a, a};
}

std::array<float, 4> chromaKeyEntry(float r, float g, float b, float keyR, float keyG, float keyB, float threshold,
                                    float softness, float despill) {
    const float s = softness > 0.0008f ? softness : 0.0008f;
    // Euclidean RGB distance from the key colour; pixels near the key get low alpha.
    const float d = std::sqrt((r - keyR) * (r - keyR) + (g - keyG) * (g - keyG) + (b - keyB) * (b - keyB));
    const float a = smoothEdge(d, threshold, s);
    // Green above max(r, b) is reduced by the despill fraction: (0.2, 0.8, 0.3) with despill 0.6
    // has an excess of 0.5, giving g2 = 0.5.
    const float g2 = std::max(g - despill * std::max(g - std::max(r, b), 0.0f), 0.0f);
    const float b2 = std::max(b - despill * std::max(b - std::max(r, g), 0.0f), 0.0f);
    return {r * a, g2 * a, b2 * a, a};
}

// m[0] and m[4] keep their zero default, which is the natural end condition. The 96 comes from 6 /
// h² with h = 0.25.
ToneCurve::ToneCurve(const std::array<float, 5>& points) : y(points) {
    // Natural spline over knots 0.25 apart: M[i−1] + 4·M[i] + M[i+1] = 96·(y[i+1] − 2·y[i] + y[i−1]),
    // M[0] = M[4] = 0, solved by elimination down the tridiagonal.
    float rhs[3], diag[3];
    for (int i = 0; i < 3; ++i) rhs[i] = 96.0f * (y[i + 2] - 2.0f * y[i + 1] + y[i]);
    // Forward elimination with unit off-diagonals: diag becomes 4, 3.75, ≈3.733.
    diag[0] = 4.0f;
    for (int i = 1; i < 3; ++i) {
        const float k = 1.0f / diag[i - 1];
        diag[i] = 4.0f - k;
        rhs[i] -= k * rhs[i - 1];
    }
    // Back substitution from the last unknown upwards.
    m[3] = rhs[2] / diag[2];
    m[2] = (rhs[1] - m[3]) / diag[1];
    m[1] = (rhs[0] - m[2]) / diag[0];
}

// An exact float comparison; the default points compare equal here because applyCurves passes them
// unchanged.
bool ToneCurve::isIdentity() const { return y == std::array<float, 5>{0, 0.25f, 0.5f, 0.75f, 1}; }

float ToneCurve::operator()(float x) const {
    constexpr float h = 0.25f;
    // This catches negative values and NaN; NaN returns y[0].
    if (!(x >= 0.0f)) {
        if (std::isnan(x)) return y[0];
        // A straight line with the spline's slope at 0, (y1 − y0) / h − h · m[1] / 6, since m[0]
        // is zero.
        return y[0] + ((y[1] - y[0]) / h - h * m[1] / 6.0f) * x;
    }
    if (x > 1.0f) return y[4] + ((y[4] - y[3]) / h + h * m[3] / 6.0f) * (x - 1.0f);
    // The cap at 3 puts x = 1 in the last segment instead of a fifth one.
    const int i = std::min(int(x * 4.0f), 3);
    // a and b are the distances from x to the right and left knots of segment i.
    const float a = (float(i + 1) * h) - x, b = x - float(i) * h;
    return (m[i] * a * a * a + m[i + 1] * b * b * b) / (6.0f * h) + (y[i] / h - m[i] * h / 6.0f) * a +
           (y[i + 1] / h - m[i + 1] * h / 6.0f) * b;
}

std::array<float, 9> hueRotation(double degrees) {
    // fmod keeps the angle within ±360 before the trigonometry.
    const double t = radians(std::fmod(degrees, 360.0));
    // A rotation about the grey axis (1, 1, 1) / √3. At 120°: c = −0.5, s = 0.5, k = 0.5, so the
    // first row is (0, 0, 1) and the second is (1, 0, 0), taking red to green.
    const double c = std::cos(t), s = std::sin(t) / std::sqrt(3.0), k = (1 - c) / 3;
    return {float(c + k), float(k - s), float(k + s),  //
            float(k + s), float(c + k), float(k - s),  //
            float(k - s), float(k + s), float(c + k)};
}

}  // namespace fx

namespace {

float f32(double v) { return float(v); }

// Zero or NaN alpha gives zero instead of a division.
inline f4 unpremultiplied(f4 p, float a) { return a > 0.0f ? p / a : splat(0.0f); }

}  // namespace

Image applyLevels(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const float k = f32(fx::param(ctx, PK::inBlack, 0)), w = f32(fx::param(ctx, PK::inWhite, 1));
    // The gamma floor of 0.05 keeps 1 / gamma finite, at most 20.
    const float gamma = f32(std::max(fx::param(ctx, PK::gamma, 1), 0.05));
    const float o = f32(fx::param(ctx, PK::outBlack, 0)), p = f32(fx::param(ctx, PK::outWhite, 1));
    // Default parameters skip building the table.
    if (k == 0.0f && w == 1.0f && gamma == 1.0f && o == 0.0f && p == 1.0f) return input;
    const fx::ColourTable table = fx::buildColourTable(
        17, [&](float r, float g, float b) { return fx::levelsEntry(r, g, b, k, w, gamma, o, p); });
    return fx::applyColourTable(input, table);
}

Image applyCurves(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const auto point = [&](std::string_view key, double fallback) {
        // Each control point is clamped to [0, 1].
        return f32(clampDouble(ctx.number(key, fallback), 0.0, 1.0));
    };
    const fx::ToneCurve curve(
        {point(PK::y0, 0), point(PK::y1, 0.25), point(PK::y2, 0.5), point(PK::y3, 0.75), point(PK::y4, 1)});
    if (curve.isIdentity()) return input;
    const auto channel = [&](float c) {
        // A signed square root onto the perceptual scale, then a signed square back: c = 0.25
        // gives x = 0.5, which the identity curve returns as 0.5, and that squares back to 0.25.
        const float x = std::copysign(std::sqrt(std::fabs(c)), c);
        const float y = curve(x);
        return y * std::fabs(y);
    };
    return img::mapPixels(input, img::Rect::infinite(), true, [&](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i) {
            const float a = in[4 * i + 3];
            if (!(a > 0.0f)) {
                store(out + 4 * i, splat(0.0f));
                continue;
            }
            for (int ch = 0; ch < 3; ++ch) out[4 * i + ch] = channel(in[4 * i + ch] / a) * a;
            out[4 * i + 3] = a;
        }
    });
}

Image applyHueSaturation(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const double hue = fx::param(ctx, PK::hue, 0);
    const float saturation = f32(fx::param(ctx, PK::saturation, 1));
    const float brightness = f32(fx::param(ctx, PK::brightness, 0));
    // Without a hue turn, the existing colour controls do the saturation and brightness, with
    // contrast 1.
    if (hue == 0) return img::colorControls(input, saturation, brightness, 1.0f);
    const std::array<float, 9> m = fx::hueRotation(hue);
    // Columns of the row-major matrix, so col0·r + col1·g + col2·b is the matrix times (r, g, b),
    // with alpha untouched.
    const f4 col0{m[0], m[3], m[6], 0}, col1{m[1], m[4], m[7], 0}, col2{m[2], m[5], m[8], 0};
    return img::mapPixels(input, img::Rect::infinite(), true, [=](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i) {
            const f4 p = load(in + 4 * i);
            const float a = p[3];
            // A rotation is linear, so it may act on premultiplied colour; the controls may not.
            const f4 r = col0 * p[0] + col1 * p[1] + col2 * p[2];
            f4 c = a > 0.0f ? r / a : splat(0.0f);
            const float L = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
            // Saturation scales the distance from Rec. 709 luma; brightness is then added to the
            // unpremultiplied colour.
            c = L + (c - L) * saturation;
            c = c + brightness;
            store(out + 4 * i, withAlpha(c * a, splat(a)));
        }
    });
}

Image applyTint(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    // The defaults are black for the dark end and gold for the light end, both converted to
    // linear.
    const img::Pixel dark = img::linearColor(fx::colourParam(ctx, "black", RGBA::black));
    const img::Pixel light = img::linearColor(fx::colourParam(ctx, "white", RGBA::gold));
    const double amount = clampDouble(ctx.number(PK::amount, 1), 0.0, 1.0);
    // Amounts near 0 skip the work, and amounts near 1 snap to exactly 1.
    if (amount <= 0.001) return input;
    const f4 t = splat(amount >= 0.999 ? 1.0f : f32(amount));
    const f4 c0{dark.r, dark.g, dark.b, dark.a}, c1{light.r, light.g, light.b, light.a};
    return img::mapPixels(input, img::Rect::infinite(), true, [=](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i) {
            const f4 p = load(in + 4 * i);
            const float a = p[3];
            const f4 c = unpremultiplied(p, a);
            const float L = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
            // Luma clamped to [0, 1] picks a point on the dark-to-light ramp: L = 0.5 lands
            // halfway between the two colours.
            const float l = L > 0.0f ? std::min(L, 1.0f) : 0.0f;
            const f4 mapped = (c0 + (c1 - c0) * l) * a;
            // Blends the original pixel towards the tinted one by t.
            store(out + 4 * i, p + (mapped - p) * t);
        }
    });
}

Image applyFill(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const img::Pixel colour = img::linearColor(fx::colourParam(ctx, "color", RGBA::gold));
    double o = clampDouble(ctx.number(PK::opacity, 1), 0.0, 1.0);
    if (o >= 0.999) o = 1;
    // The colour times opacity, scaled by each pixel's alpha: the colour is replaced and the
    // coverage kept.
    const f4 k = f4{colour.r, colour.g, colour.b, colour.a} * f32(o);
    return img::mapPixels(input, img::Rect::infinite(), true, [=](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i) store(out + 4 * i, k * in[4 * i + 3]);
    });
}

Image applyExposure(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    // Beyond ±64 stops every colour is black or out of any range a picture can hold.
    const double ev = std::clamp(fx::param(ctx, PK::ev, 0), -64.0, 64.0);
    // Power is 1 / gamma, with gamma floored at 0.05.
    const float power = f32(1.0 / std::max(fx::param(ctx, PK::gamma, 1), 0.05));
    const float gain = f32(std::exp2(ev));
    // With no gamma, exposure is a plain per-channel gain that leaves alpha alone, or no change at
    // all at 0 EV.
    if (power == 1.0f) return gain == 1.0f ? input : img::scaleChannels(input, {gain, gain, gain, 1.0f});
    return img::mapPixels(input, img::Rect::infinite(), true, [=](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i) {
            const float a = in[4 * i + 3];
            for (int ch = 0; ch < 3; ++ch) {
                // The gain acts on the unpremultiplied colour.
                const float c = a > 0.0f ? in[4 * i + ch] / a * gain : 0.0f;
                // The power is taken on the magnitude and the sign restored below; the cap turns
                // an infinite result into the largest float.
                const float v = std::min(std::pow(std::fabs(c), power), std::numeric_limits<float>::max());
                out[4 * i + ch] = std::copysign(v, c) * a;
            }
            out[4 * i + 3] = a;
        }
    });
}

Image applyLut(const Image& input, const EffectContext& ctx) {
    // An effect with no LUT path, or a path not among the loaded tables, leaves the input
    // unchanged.
    if (input.isEmpty() || !ctx.effect.lutPath) return input;
    const auto found = ctx.luts.find(*ctx.effect.lutPath);
    if (found == ctx.luts.end()) return input;
    const LUTCube& cube = found->second;
    // A table with entries that are not numbers is no acceptable table.
    if (!std::all_of(cube.data.begin(), cube.data.end(), [](float v) { return std::isfinite(v); })) return input;
    const double intensity = ctx.number(PK::intensity, 1);
    if (!(intensity > 0.001)) return input;  // also NaN: nothing of the table shows
    // The table's result is passed to mixImages with the input and the intensity.
    return mixImages(input, fx::applyColourTable(input, cube.dimension, cube.data, cube.domain), intensity);
}

Image applyChromaKey(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    // The key is a colour like every other: its sRGB slot value is compared in linear light, as the
    // pixels are. Its alpha plays no part.
    RGBA keyColour = fx::colourParam(ctx, "screen", RGBA{0, 1, 0, 1});
    keyColour.a = 1;
    const img::Pixel key = img::linearColor(keyColour);
    // Defaults: threshold 0.4, softness 0.12, despill 0.6.
    const float t = f32(fx::param(ctx, PK::threshold, 0.4)), s = f32(fx::param(ctx, PK::softness, 0.12));
    const float p = f32(fx::param(ctx, PK::despill, 0.6));
    return chromaKeyKernel(input, key.r, key.g, key.b, t, s, p);
}

Image applyLumaKey(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    // Defaults: a band of 0 to 1, softness 0.05, not inverted.
    const float low = f32(fx::param(ctx, PK::low, 0)), high = f32(fx::param(ctx, PK::high, 1));
    const float s = f32(fx::param(ctx, PK::softness, 0.05)), v = f32(fx::param(ctx, PK::invert, 0));
    return lumaKeyKernel(input, low, high, s, v);
}

}  // namespace kavren
