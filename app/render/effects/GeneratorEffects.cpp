#include "app/render/effects/GeneratorEffects.h"

#include <algorithm>
#include <cmath>

#include "app/engine/ImageHelpers.h"
#include "app/engine/Simd.h"
#include "app/render/effects/GeneratorEffectsDisplace.h"
#include "app/render/effects/GeneratorEffectsNoise.h"
#include "app/render/effects/GeneratorEffectsSupport.h"
#include "model/effects/PK.h"

namespace kavren {

using img::Image;
using namespace img::simd;
using fx::finiteOr;

namespace {

// The mixing weight of a dissolve towards the generated picture, or a negative number when the
// input is to be returned untouched (amount ≤ 0.001, NaN included).
float mixWeight(double amount) {
    const double t = clampDouble(amount, 0.0, 1.0);
    if (t <= 0.001) return -1.0f;
    return t >= 0.999 ? 1.0f : float(t);
}

}  // namespace

Image applyNoise(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const float t = mixWeight(ctx.number(PK::amount, 0.18));
    if (t < 0) return input;
    const bool monochrome = ctx.number(PK::monochrome, 1) > 0.5;
    const double time = finiteOr(ctx.time, 0);
    // The grain slides by (37, 18.5) pixels a second; sample (x, y) of the moved field is lattice
    // position (x − 37·time, y − 18.5·time).
    const double du = -37.0 * time, dv = -18.5 * time;
    const f4 weight = splat(t);
    return fx::produceRows(&input, input.extent(), input.dataRect(), 16,
                           [&](int y, int x0, int n, const float* in, float* out) {
                               std::vector<float> grain(std::size_t(n) * 4);
                               fx::sampleNoiseRow(x0 + du, 1.0, y + dv, n, grain.data());
                               for (int k = 0; k < n; ++k) {
                                   f4 g = load(grain.data() + 4 * k);
                                   if (monochrome) {
                                       const float L = 0.2126f * g[0] + 0.7152f * g[1] + 0.0722f * g[2];
                                       g = f4{L, L, L, 1.0f};
                                   }
                                   const f4 p = load(in + 4 * k);
                                   store(out + 4 * k, p + (g * p[3] - p) * weight);
                               }
                           });
}

Image fractalNoise(const Image& input, double contrast, double brightness, double scale, int complexity,
                   double evolution) {
    if (input.isEmpty()) return input;
    if (!(scale > 0) || !std::isfinite(scale)) return Image::transparent(input.extent());
    const int octaves = std::clamp(complexity, 1, 6);
    const double e = finiteOr(evolution, 0);
    const float c = float(std::clamp(finiteOr(contrast, 1), -fx::kParamLimit, fx::kParamLimit));
    const float b = float(std::clamp(finiteOr(brightness, 0), -fx::kParamLimit, fx::kParamLimit));
    return fx::produceRows(
        &input, input.extent(), input.dataRect(), 6 * octaves, [&](int y, int x0, int n, const float* in, float* out) {
            std::vector<float> sum(std::size_t(n), 0.0f);
            for (int k = 0; k < octaves; ++k) {
                const double f = double(1 << k), step = f / scale;
                fx::accumulateNoiseLuma((x0 + 0.5 - e * f) * step - 0.5, step, (y + 0.5 - 0.37 * e * f) * step - 0.5, n,
                                        float(1.0 / f), sum.data());
            }
            // The octaves' alphas add up to at least 1 and are held there, so
            // the sum is already the unpremultiplied colour.
            for (int k = 0; k < n; ++k) {
                const float v = ((sum[std::size_t(k)] + b) - 0.5f) * c + 0.5f;
                store(out + 4 * k, f4{v, v, v, 1.0f} * in[4 * k + 3]);
            }
        });
}

Image applyFractalNoise(const Image& input, const EffectContext& ctx) {
    const double complexity = std::round(ctx.number(PK::complexity, 4));
    // A complexity that is not a number has no octave count; the default one serves.
    const int octaves = std::isnan(complexity) ? 4 : int(std::clamp(complexity, 1.0, 6.0));
    const double scale = ctx.number(PK::scale, 1);
    return fractalNoise(input, fx::param(ctx, PK::contrast, 1.2), fx::param(ctx, PK::brightness, 0),
                        std::isnan(scale) ? 1.0 : scale, octaves, ctx.number(PK::evolution, 0) + finiteOr(ctx.time, 0));
}

Image applyTurbulentDisplace(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const double sizeIn = ctx.number(PK::size, 80);
    const double s = sizeIn >= 4 ? std::min(sizeIn, 1e9) : 4.0;
    const double e = finiteOr(ctx.number(PK::evolution, 0) + 20.0 * finiteOr(ctx.time, 0), 0);
    const double amount = fx::param(ctx, PK::amount, 30);
    if (amount == 0) return input;
    // The field scaled by s / 64 after moving by (e, 0.3·e): pixel centre q reads field position
    // q·64 / s − (e, 0.3·e).
    const double step = 64.0 / s;
    const float scale = float(amount);
    const double reach = std::fabs(amount) * std::max(double(fx::kNeutral), 1.0 - fx::kNeutral);
    return fx::displace(input, reach, [&](int y, int x0, int n, float* d) {
        std::vector<float> field(std::size_t(n) * 4);
        fx::sampleNoiseRow((x0 + 0.5) * step - e - 0.5, step, (y + 0.5) * step - 0.3 * e - 0.5, n, field.data());
        for (int k = 0; k < n; ++k) {
            d[2 * k] = scale * (field[4 * std::size_t(k)] - fx::kNeutral);
            d[2 * k + 1] = scale * (field[4 * std::size_t(k) + 1] - fx::kNeutral);
        }
    });
}

std::vector<std::uint8_t> fx::waveWarpMap(int width, int height, double frequency, double phase, double angle) {
    std::vector<std::uint8_t> bytes(256 * 256 * 4, 255);
    const double c = std::cos(radians(angle)), s = std::sin(radians(angle)), phi = radians(phase);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const double v = ((x / 256.0) * width * c + (y / 256.0) * height * s) * frequency * 0.04 + phi;
            const double q = clampDouble(0.5 + 0.5 * std::sin(v), 0.0, 1.0);
            std::uint8_t* p = &bytes[(std::size_t(y) * 256 + std::size_t(x)) * 4];
            p[0] = std::uint8_t(q * 255.0);
            p[1] = 128;
            p[2] = 128;
        }
    return bytes;
}

Image applyWaveWarp(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const double amplitude = fx::param(ctx, PK::amplitude, 16), frequency = fx::param(ctx, PK::frequency, 2);
    const double phase = fx::param(ctx, PK::phase, 0), angle = fx::param(ctx, PK::angle, 0);
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(ctx.content, 0);
    if (amplitude == 0 || !(canvas.contentWidth > 0) || !(canvas.contentHeight > 0)) return input;
    const std::vector<std::uint8_t> bytes = fx::waveWarpMap(canvas.width, canvas.height, frequency, phase, angle);
    // Only red varies; green is the neutral byte and moves nothing.
    std::vector<float> red(256 * 256);
    for (std::size_t i = 0; i < red.size(); ++i) red[i] = float(bytes[4 * i]) / 255.0f;
    // The map is stretched over the content rectangle and read bilinearly; beyond the content its
    // edge values carry on, so the displaced edge of the layer shows in the border as well.
    const double sx = 256.0 / canvas.contentWidth, sy = 256.0 / canvas.contentHeight;
    const float scale = float(amplitude);
    const auto mapAt = [&](double mx, double my) {
        mx = std::clamp(mx, 0.0, 255.0), my = std::clamp(my, 0.0, 255.0);
        const int i = std::min(int(mx), 254), j = std::min(int(my), 254);
        const float wx = float(mx - i), wy = float(my - j);
        const float* r0 = &red[std::size_t(j) * 256 + std::size_t(i)];
        const float* r1 = r0 + 256;
        const float top = r0[0] + (r0[1] - r0[0]) * wx, bottom = r1[0] + (r1[1] - r1[0]) * wx;
        return top + (bottom - top) * wy;
    };
    const double reach = std::fabs(amplitude) * std::max(double(fx::kNeutral), 1.0 - fx::kNeutral);
    return fx::displace(input, reach, [&](int y, int x0, int n, float* d) {
        const double my = canvas.canvasY(y) * sy - 0.5;
        for (int k = 0; k < n; ++k) {
            d[2 * k] = scale * (mapAt(canvas.canvasX(x0 + k) * sx - 0.5, my) - fx::kNeutral);
            d[2 * k + 1] = 0.0f;
        }
    });
}

}  // namespace kavren
