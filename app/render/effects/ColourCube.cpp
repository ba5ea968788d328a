/*
 * Applies 3D colour tables to images. applyColorCube checks the size, data length and domain,
 * wraps the data in a CubeLookup, and maps each pixel: unpremultiply, look up by trilinear
 * interpolation, then scale the entry by alpha capped at 1. buildCube samples a CubeFunction on an
 * n³ grid in the red-fastest order CubeLookup reads, and applyCube feeds that table straight into
 * applyColorCube. levelsMapping and lumaKeyMapping return such functions, and keySmoothStep is the
 * soft step the luma key uses.
 */
#include "app/render/effects/ColourCube.h"

#include <algorithm>
#include <cmath>

#include "app/engine/PixelOps.h"
#include "app/engine/Simd.h"

namespace kavren {

namespace {

using namespace img::simd;

// Borrows the table's data and does not copy it, so the data must outlive the lookup.
struct CubeLookup {
    const float* data;
    int n;
    float scale;  // n − 1
    // Per axis, the domain's start and 1 / its width (0 and 1 for the usual domain: no change).
    std::array<float, 3> start, width;

    // The caller has already checked the domain with isUsable, so no width is zero; the reciprocal
    // is stored so each lookup multiplies.
    CubeLookup(const float* data, int n, const CubeDomain& d) : data(data), n(n), scale(float(n - 1)) {
        for (std::size_t k = 0; k < 3; ++k) start[k] = d.min[k], width[k] = 1.0f / (d.max[k] - d.min[k]);
    }

    // Grid cell and fraction along axis k for an unpremultiplied channel.
    void axis(std::size_t k, float c, int& i, float& f) const {
        c = (c - start[k]) * width[k];
        c = c > 0.0f ? std::min(c, 1.0f) : 0.0f;  // NaN → 0
        const float x = c * scale;
        // Capping the cell at n − 2 keeps i + 1 inside the grid: with n = 17 and c = 1, x = 16, i
        // = 15 and f = 1, so the top entry gets full weight.
        i = std::min(int(x), n - 2);
        f = x - float(i);
    }

    f4 at(float r, float g, float b) const {
        int ir, ig, ib;
        float fr, fg, fb;
        axis(0, r, ir, fr), axis(1, g, ig, fg), axis(2, b, ib, fb);
        // Strides are in floats. Because they are ptrdiff_t, ib · sb is computed in ptrdiff_t and
        // does not overflow int even at n = 4096.
        const std::ptrdiff_t sr = 4, sg = std::ptrdiff_t(n) * 4, sb = std::ptrdiff_t(n) * n * 4;
        const float* p = data + ir * sr + ig * sg + ib * sb;
        const f4 wr = splat(fr), wg = splat(fg), wb = splat(fb);
        const auto lerp = [](f4 a, f4 b, f4 t) { return a + (b - a) * t; };
        // Interpolates along red at the four green/blue corners, then along green, then along
        // blue.
        const f4 c00 = lerp(load(p), load(p + sr), wr);
        const f4 c10 = lerp(load(p + sg), load(p + sg + sr), wr);
        const f4 c01 = lerp(load(p + sb), load(p + sb + sr), wr);
        const f4 c11 = lerp(load(p + sb + sg), load(p + sb + sg + sr), wr);
        return lerp(lerp(c00, c10, wg), lerp(c01, c11, wg), wb);
    }
};

}  // namespace

img::Image applyColorCube(const img::Image& image, std::int64_t dimension, std::span<const float> data,
                          const CubeDomain& domain) {
    // Bounding the dimension first keeps the n³ · 4 check below from overflowing and keeps the int
    // cast exact.
    if (dimension < 2 || dimension > 4096 || !domain.isUsable()) return image;
    const auto n = std::uint64_t(dimension);
    if (data.size() != n * n * n * 4) return image;
    const CubeLookup lookup(data.data(), int(dimension), domain);
    return img::mapPixels(image, image.extent(), true, [&](const float* in, float* out, int count) {
        for (int i = 0; i < count; ++i, in += 4, out += 4) {
            const float a = in[3];
            // Zero, negative and NaN alpha all fail this test, so such pixels become fully
            // transparent.
            if (!(a > 0.0f)) {
                store(out, splat(0.0f));
                continue;
            }
            const float k = 1.0f / a;
            // The colour is unpremultiplied by the full alpha, but the entry is scaled by alpha
            // capped at 1.
            store(out, lookup.at(in[0] * k, in[1] * k, in[2] * k) * splat(std::min(a, 1.0f)));
        }
    });
}

std::vector<float> buildCube(int n, const CubeFunction& f) {
    std::vector<float> table;
    if (n < 2 || n > kMaxBuiltCubeSize) return table;
    table.reserve(std::size_t(n) * n * n * 4);
    const float step = float(n - 1);
    // Blue is the outer loop and red the inner one, which gives the red-fastest layout that
    // CubeLookup's strides expect.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Grid value i / (n − 1): with n = 17 the samples are 0, 0.0625, … 1.
                const auto e = f(float(r) / step, float(g) / step, float(b) / step);
                table.insert(table.end(), e.begin(), e.end());
            }
    return table;
}

img::Image applyCube(const img::Image& image, int n, const CubeFunction& f) {
    if (n < 2 || n > kMaxBuiltCubeSize) return image;
    const std::vector<float> table = buildCube(n, f);
    return applyColorCube(image, n, table);
}

CubeFunction levelsMapping(float k, float w, float gamma, float o, float p) {
    return [=](float r, float g, float b) {
        const auto level = [&](float x) {
            const float d = w - k;
            // When the span is 0.0001 or less, it divides by 0.0001.
            float t = d > 0.0001f ? (x - k) / d : (x - k) / 0.0001f;
            t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
            // Example: black 0.1, white 0.9, gamma 2 and output 0 to 1 take x = 0.5 to t = 0.5,
            // which becomes √0.5 ≈ 0.707.
            return std::pow(t, 1.0f / gamma) * (p - o) + o;
        };
        return std::array<float, 4>{level(r), level(g), level(b), 1.0f};
    };
}

float keySmoothStep(float edge, float softness, float x) {
    // The softness floor keeps the ramp from collapsing to a hard edge.
    const float s = std::max(softness, 0.0008f);
    float u = (x - edge) / std::max(0.0001f, (edge + s) - edge);
    u = std::isnan(u) ? 0.0f : std::clamp(u, 0.0f, 1.0f);
    // Smoothstep: u = 0.5 gives 0.5, and the ends give 0 and 1 with a flat slope.
    return u * u * (3.0f - 2.0f * u);
}

CubeFunction lumaKeyMapping(float low, float high, float softness, float invert) {
    return [=](float r, float g, float b) {
        const float l = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        // Alpha rises over [low, low + s] and falls over [high, high + s], so it keeps the band
        // between them.
        float a = keySmoothStep(low, softness, l) * (1.0f - keySmoothStep(high, softness, l));
        if (invert > 0.5f) a = 1.0f - a;
        return std::array<float, 4>{r * a, g * a, b * a, a};
    };
}

}  // namespace kavren
