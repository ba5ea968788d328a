/*
 * Computes mask and track-matte coverage, one value m in [0, 1] per pixel, stored grey as (m, m,
 * m, m). joinMask shapes a drawn mask by opacity and inversion and joins it onto the coverage of
 * earlier masks, computing only the rectangle where the result can be non-zero. matteImage
 * multiplies an image by its matte's coverage over the image's data. The scalar functions are
 * shared by the combinePixels paths and the per-pixel Reference forms, so both compute the same
 * values per pixel.
 */
#include "app/render/masks/Coverage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/engine/PixelOps.h"

namespace kavren::masks {

namespace {

// Clamps to [0, 1]: for example, 1.5 gives 1 and −0.2 gives 0.
float coverageUnit(double v) { return v > 0 ? (v < 1 ? float(v) : 1.0f) : 0.0f; }  // NaN gives 0

// The same clamp for float coverage; NaN fails both comparisons and gives 0.
float clampUnit(float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; }

// Writes the grey coverage format: m in every channel.
void putGrey(float* out, float m) { out[0] = out[1] = out[2] = out[3] = m; }

// Where a coverage image can be non-zero: the drawn data, or everywhere once inverted.
img::IRect shapedSupport(const img::Image& drawn, const MaskShaping& shaping, const img::IRect& all) {
    // Inverting turns the 0 outside the drawn data into 1, so the whole extent may be non-zero.
    return shaping.inverted ? all : drawn.dataRect().intersected(all);
}

// With no earlier coverage, subtract starts from 1 − m, which is 1 wherever nothing is drawn, so
// it spans everything. Add can grow the earlier coverage to the union, subtract can only lower it,
// and intersect needs both to be non-zero.
img::IRect joinedSupport(const img::Image* combined, const img::IRect& own, MaskMode mode, const img::IRect& all) {
    if (!combined) return mode == MaskMode::subtract ? all : own;
    const img::IRect before = combined->dataRect().intersected(all);
    switch (mode) {
    case MaskMode::add: return before.united(own);
    case MaskMode::subtract: return before;
    case MaskMode::intersect: return before.intersected(own);
    }
    // Reached only for a mode outside the enumerators; computing everything is the widest choice.
    return all;
}

// One pixel of joinMask: the drawn alpha shaped, then joined, or turned into a first coverage when
// nothing came before.
float joinedAt(const float* combined, const float* drawn, const MaskShaping& shaping, MaskMode mode) {
    const float m = shapedCoverage(drawn[3], shaping);
    return combined ? joinedCoverage(combined[3], m, mode) : firstCoverage(m, mode);
}

}  // namespace

float shapedCoverage(float drawn, const MaskShaping& shaping) {
    // For example, drawn 0.8 at opacity 0.5 gives 0.4; inverted it gives 0.6.
    const float m = clampUnit(drawn * coverageUnit(shaping.opacity));
    return shaping.inverted ? 1 - m : m;
}

float firstCoverage(float m, MaskMode mode) { return mode == MaskMode::subtract ? 1 - m : m; }

float joinedCoverage(float combined, float m, MaskMode mode) {
    switch (mode) {
    case MaskMode::add: return std::max(combined, m);
    // Clamped at 0: for example, c 0.7 minus m 0.9 gives 0, not −0.2.
    case MaskMode::subtract: return std::max(0.0f, combined - m);
    case MaskMode::intersect: return std::min(combined, m);
    }
    return combined;
}

img::Image joinMask(const img::Image* combined, const img::Image& drawn, const MaskShaping& shaping, MaskMode mode,
                    const img::Rect& extent) {
    const img::IRect all = img::pixelsOf(extent);
    const img::IRect window = joinedSupport(combined, shapedSupport(drawn, shaping, all), mode, all);
    if (!combined) {
        // First mask: one input, and only the drawn alpha feeds the result.
        return img::combinePixels<1>({&drawn}, extent, window, [&](const float* const* in, float* out, int n) {
            for (int i = 0; i < n; ++i) putGrey(out + 4 * i, joinedAt(nullptr, in[0] + 4 * i, shaping, mode));
        });
    }
    return img::combinePixels<2>({combined, &drawn}, extent, window, [&](const float* const* in, float* out, int n) {
        for (int i = 0; i < n; ++i) putGrey(out + 4 * i, joinedAt(in[0] + 4 * i, in[1] + 4 * i, shaping, mode));
    });
}

float matteCoverage(const img::Pixel& matte, TrackMatte mode) {
    const float alpha = clampUnit(matte.a);
    const auto luma = [&] {
        // The weights sum to 1, so a grey matte (0.5, 0.5, 0.5, 0.5) gives l = 0.5, within its
        // alpha.
        const float l = 0.2126f * matte.r + 0.7152f * matte.g + 0.0722f * matte.b;
        return l > 0 ? (l < alpha ? l : alpha) : 0.0f;
    };
    switch (mode) {
    case TrackMatte::none: return 1;
    case TrackMatte::alpha: return alpha;
    case TrackMatte::alphaInverted: return 1 - alpha;
    case TrackMatte::luma: return luma();
    case TrackMatte::lumaInverted: return 1 - luma();
    }
    return 1;
}

img::Image matteImage(const img::Image& image, const img::Image& matte, TrackMatte mode, const img::Rect& bounds) {
    // Only the image's data rectangle is computed: outside it the image is transparent, so any
    // coverage gives 0.
    return img::combinePixels<2>({&image, &matte}, bounds, image.dataRect(),
                                 [mode](const float* const* in, float* out, int n) {
                                     for (int i = 0; i < n; ++i) {
                                         const float* p = in[1] + 4 * i;
                                         const float m = matteCoverage(img::Pixel{p[0], p[1], p[2], p[3]}, mode);
                                         for (int c = 0; c < 4; ++c) out[4 * i + c] = in[0][4 * i + c] * m;
                                     }
                                 });
}

// Visits every pixel of the extent, not just the support joinMask computes, so tests also check
// that skipped pixels really are 0.
img::Image joinMaskReference(const img::Image* combined, const img::Image& drawn, const MaskShaping& shaping,
                             MaskMode mode, const img::Rect& extent) {
    const img::IRect all = img::pixelsOf(extent);
    img::ImageWriter writer(all, extent);
    for (int y = all.y0; y < all.y1; ++y)
        for (int x = all.x0; x < all.x1; ++x) {
            const img::Pixel d = drawn.at(x, y);
            const float m = shapedCoverage(d.a, shaping);
            putGrey(writer.row(y) + 4 * (x - all.x0),
                    combined ? joinedCoverage(combined->at(x, y).a, m, mode) : firstCoverage(m, mode));
        }
    return std::move(writer).finish();
}

img::Image matteImageReference(const img::Image& image, const img::Image& matte, TrackMatte mode,
                               const img::Rect& bounds) {
    const img::IRect all = img::pixelsOf(bounds);
    img::ImageWriter writer(all, bounds);
    for (int y = all.y0; y < all.y1; ++y)
        for (int x = all.x0; x < all.x1; ++x) {
            const img::Pixel p = image.at(x, y);
            const float m = matteCoverage(matte.at(x, y), mode);
            float* out = writer.row(y) + 4 * (x - all.x0);
            out[0] = p.r * m, out[1] = p.g * m, out[2] = p.b * m, out[3] = p.a * m;
        }
    return std::move(writer).finish();
}

}  // namespace kavren::masks
