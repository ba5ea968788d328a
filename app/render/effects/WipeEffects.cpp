#include "app/render/effects/WipeEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/engine/Compositing.h"
#include "app/engine/Geometry.h"
#include "app/engine/ImageHelpers.h"
#include "app/engine/Simd.h"
#include "app/render/effects/GeneratorEffectsSupport.h"
#include "app/render/effects/WipeEffectsSoften.h"
#include "model/effects/PK.h"

namespace kavren {

using fx::finiteOr;
using img::Image;

namespace {

// The covered share of the box [x − w/2, x + w/2] by the span [lo, hi].
inline double overlap(double x, double lo, double hi, double w) {
    const double v = (std::min(x + w * 0.5, hi) - std::max(x - w * 0.5, lo)) / w;
    return v > 0 ? std::min(v, 1.0) : 0.0;
}

// Rounding in the turned frames leaves crumbs at straight edges; a painter's 8-bit canvas would not
// keep them either.
inline float settled(double c) { return c < 1e-6 ? 0.0f : c > 1 - 1e-6 ? 1.0f : float(c); }

// The visible share of a wipe: 1 − completion held to [0, 1]; below 0 or NaN everything shows.
double remaining(double completion) { return 1.0 - clampDouble(completion, 0.0, 1.0); }

// Each shape gives its white coverage over a box of w × h canvas pixels around canvas point (x, y)
// (y down). Straight edges are measured across the box along the edge's normal, which is exact for
// a pixel and an edge parallel to its sides, and close otherwise.

struct LinearShape {
    double R, c, s, edge, cx, cy;

    LinearShape(const EffectInstance& effect, const fx::ContentCanvas& canvas, double time, double seed) {
        R = std::hypot(canvas.width, canvas.height);
        const double angle = fx::radians(finiteOr(effect.number(PK::angle, time, seed, 0), 0));
        c = std::cos(angle), s = std::sin(angle);
        edge = -R + std::max(remaining(effect.number(PK::completion, time, seed, 0)) * 2 * R, 0.0);
        cx = canvas.width / 2.0, cy = canvas.height / 2.0;
    }

    float operator()(double x, double y, double w, double h) const {
        // The rectangle's frame turns clockwise on screen; x there is what the edge cuts.
        const double xu = c * (x - cx) + s * (y - cy);
        return settled(overlap(xu, -R, edge, std::fabs(c) * w + std::fabs(s) * h));
    }
};

struct RadialShape {
    double R, cx, cy, sx, sy, ex, ey;
    bool full, none, narrow;

    RadialShape(const EffectInstance& effect, const fx::ContentCanvas& canvas, double time, double seed) {
        R = std::hypot(canvas.width, canvas.height);
        cx = finiteOr(effect.number(PK::centerX, time, seed, 0.5), 0.5) * canvas.width;
        cy = finiteOr(effect.number(PK::centerY, time, seed, 0.5), 0.5) * canvas.height;
        const double start = fx::radians(finiteOr(effect.number(PK::startAngle, time, seed, -90), -90));
        const double sweep = 2 * fx::kPi * remaining(effect.number(PK::completion, time, seed, 0));
        sx = std::cos(start), sy = std::sin(start);
        ex = std::cos(start + sweep), ey = std::sin(start + sweep);
        full = sweep >= 2 * fx::kPi, none = !(sweep > 0), narrow = sweep <= fx::kPi;
    }

    float operator()(double x, double y, double w, double h) const {
        if (none) return 0.0f;
        const double vx = x - cx, vy = y - cy, size = (w + h) * 0.5;
        const double disc = overlap(std::hypot(vx, vy), -size, R, size);
        if (full) return settled(disc);
        // Angles grow clockwise on screen (y runs down). The pie from start to start + sweep is
        // the intersection (sweep up to half a turn) or the union (beyond) of two half-planes.
        const double afterStart = overlap(sx * vy - sy * vx, 0.0, HUGE_VAL, size);
        const double beforeEnd = overlap(ey * vx - ex * vy, 0.0, HUGE_VAL, size);
        return settled(disc * (narrow ? std::min(afterStart, beforeEnd) : std::max(afterStart, beforeEnd)));
    }
};

struct BlindsShape {
    double band, strip, c, s, cx, cy, M;

    BlindsShape(const EffectInstance& effect, const fx::ContentCanvas& canvas, double time, double seed) {
        const double width = effect.number(PK::width, time, seed, 48);
        band = width >= 4 ? std::min(width, 1e9) : 4.0;
        strip = remaining(effect.number(PK::completion, time, seed, 0)) * band;
        const double angle = fx::radians(finiteOr(effect.number(PK::angle, time, seed, 0), 0));
        c = std::cos(angle), s = std::sin(angle);
        cx = canvas.width / 2.0, cy = canvas.height / 2.0;
        M = std::max(canvas.width, canvas.height);
    }

    float operator()(double x, double y, double w, double h) const {
        // Strips start at −M, −M + band, …: the position within the band in the turned frame.
        const double xu = cx + c * (x - cx) + s * (y - cy) + M;
        const double local = xu - std::floor(xu / band) * band;
        const double across = std::min(std::fabs(c) * w + std::fabs(s) * h, band);
        const double v = overlap(local, 0, strip, across) + overlap(local, band, band + strip, across) +
                         overlap(local, -band, -band + strip, across);
        return settled(std::min(v, 1.0));
    }
};

// The shape at every canvas pixel, as a grey image over the canvas.
template <class Shape>
Image paintMask(const fx::ContentCanvas& canvas, const Shape& shape) {
    if (!canvas.fits()) return {};
    const img::Rect rect = canvas.rect();
    return fx::produceRows(nullptr, rect, img::pixelsOf(rect), 8, [&](int y, int x0, int n, const float*, float* out) {
        const double by = canvas.canvasY(y);
        for (int k = 0; k < n; ++k) {
            const float c = shape(canvas.canvasX(x0 + k), by, 1.0, 1.0);
            out[4 * k] = out[4 * k + 1] = out[4 * k + 2] = out[4 * k + 3] = c;
        }
    });
}

// The common arm: the shape over the content, softened by `radius`, keeps the layer where white.
template <class Shape>
Image wipe(const Image& input, const EffectContext& ctx, double radius) {
    if (input.isEmpty()) return input;
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(ctx.content, 2);
    if (!canvas.fits()) return input;
    const Shape shape(ctx.effect, canvas, ctx.time, ctx.seed);
    const double r = std::isnan(radius) ? 0.0 : std::max(radius, 0.0);
    const img::IRect area = img::pixelsOf(canvas.rect());
    fx::SoftPlane mask = fx::SoftPlane::fromMeans(
        area, fx::softCellFor(r),
        [&](double x, double y, double w, double h) { return shape(x - canvas.left, canvas.top - y, w, h); });
    if (mask.empty()) return input;
    if (mask.allZero()) return Image::transparent(input.extent());
    // A white mask stays white under the clamped blur: the layer shows over the canvas, untouched.
    if (mask.allOne()) return fx::fitExtent(img::crop(input, canvas.rect()), input.extent());
    mask.blur(r);
    return fx::produceRows(&input, input.extent(), input.dataRect().intersected(mask.support()), 10,
                           [&](int y, int x0, int n, const float* in, float* out) {
                               thread_local std::vector<float> m;
                               m.resize(std::size_t(n));
                               mask.sampleRow(x0 + 0.5, y + 0.5, n, m.data());
                               for (int k = 0; k < n; ++k) {
                                   const float v = std::clamp(m[std::size_t(k)], 0.0f, 1.0f);
                                   img::simd::store(out + 4 * k, img::simd::load(in + 4 * k) * v);
                               }
                           });
}

}  // namespace

Image linearWipeMask(const EffectInstance& effect, const ContentRect& content, double time, double seed) {
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(content, 2);
    return paintMask(canvas, LinearShape(effect, canvas, time, seed));
}

Image radialWipeMask(const EffectInstance& effect, const ContentRect& content, double time, double seed) {
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(content, 2);
    return paintMask(canvas, RadialShape(effect, canvas, time, seed));
}

Image blindsMask(const EffectInstance& effect, const ContentRect& content, double time, double seed) {
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(content, 2);
    return paintMask(canvas, BlindsShape(effect, canvas, time, seed));
}

Image featherMask(const Image& picture, const Image& mask, const ContentRect&, double radius) {
    const Image blurred = gaussianBlur(mask, std::isnan(radius) ? 0.0 : std::max(radius, 0.0));
    const img::Rect& e = picture.extent();
    return fx::fitExtent(img::blendWithMask(picture, Image::transparent(e), blurred, e), e);
}

Image applyLinearWipe(const Image& input, const EffectContext& ctx) {
    return wipe<LinearShape>(input, ctx, ctx.content.width * fx::param(ctx, PK::feather, 0.04));
}

Image applyRadialWipe(const Image& input, const EffectContext& ctx) {
    return wipe<RadialShape>(input, ctx, ctx.content.width * fx::param(ctx, PK::feather, 0.02));
}

Image applyVenetianBlinds(const Image& input, const EffectContext& ctx) {
    return wipe<BlindsShape>(input, ctx, fx::param(ctx, PK::feather, 0.08) * 40);
}

}  // namespace kavren
