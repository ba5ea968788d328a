#include "app/render/effects/WipeEffects.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "app/render/Compositing.h"
#include "app/render/Geometry.h"
#include "app/render/ImageHelpers.h"
#include "app/render/effects/GeneratorEffectsSupport.h"
#include "model/effects/PK.h"

namespace kavren {

using img::Image;
using fx::finiteOr;

namespace {

struct Mask {
    Image image;
    img::Rect rect;
    bool allWhite = false, allClear = false;
};

// Covered share of the pixel box [x − ½, x + ½] by the span [lo, hi].
inline double overlap(double x, double lo, double hi) {
    const double v = std::min(x + 0.5, hi) - std::max(x - 0.5, lo);
    return v > 0 ? std::min(v, 1.0) : 0.0;
}

// The visible share of a wipe: 1 − completion held to [0, 1]; below 0 or NaN everything shows.
double remaining(double completion) { return 1.0 - clampDouble(completion, 0.0, 1.0); }

// Paints coverage(bx, by) at every canvas pixel centre (canvas coordinates, y down).
template <class Coverage>
Mask paintMask(const fx::ContentCanvas& canvas, Coverage&& coverage) {
    Mask m;
    if (!canvas.fits()) return m;
    m.rect = canvas.rect();
    std::atomic<bool> someBelowOne{false}, someAboveZero{false};
    m.image = fx::produceRows(nullptr, m.rect, img::pixelsOf(m.rect), 8, [&](int y, int x0, int n, const float*, float* out) {
        const double by = canvas.canvasY(y);
        bool below = false, above = false;
        for (int k = 0; k < n; ++k) {
            // Rounding in the turned frames leaves crumbs at straight edges; a painter's 8-bit
            // canvas would not keep them either.
            float c = coverage(canvas.canvasX(x0 + k), by);
            c = c < 1e-6f ? 0.0f : c > 1.0f - 1e-6f ? 1.0f : c;
            below |= c < 1.0f, above |= c > 0.0f;
            out[4 * k] = out[4 * k + 1] = out[4 * k + 2] = out[4 * k + 3] = c;
        }
        if (below) someBelowOne.store(true, std::memory_order_relaxed);
        if (above) someAboveZero.store(true, std::memory_order_relaxed);
    });
    m.allWhite = !someBelowOne.load();
    m.allClear = !someAboveZero.load();
    return m;
}

Mask linearMask(const EffectInstance& effect, const ContentRect& content, double time, double seed) {
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(content, 2);
    const double R = std::hypot(canvas.width, canvas.height);
    const double angle = fx::radians(finiteOr(effect.number(PK::angle, time, seed, 0), 0));
    const double c = std::cos(angle), s = std::sin(angle);
    const double edge = -R + std::max(remaining(effect.number(PK::completion, time, seed, 0)) * 2 * R, 0.0);
    const double cx = canvas.width / 2.0, cy = canvas.height / 2.0;
    return paintMask(canvas, [&](double bx, double by) {
        // The rectangle's frame turns clockwise on screen; x there is what the edge cuts.
        const double xu = c * (bx - cx) + s * (by - cy);
        return float(overlap(xu, -R, edge));
    });
}

Mask radialMask(const EffectInstance& effect, const ContentRect& content, double time, double seed) {
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(content, 2);
    const double R = std::hypot(canvas.width, canvas.height);
    const double cx = finiteOr(effect.number(PK::centerX, time, seed, 0.5), 0.5) * canvas.width;
    const double cy = finiteOr(effect.number(PK::centerY, time, seed, 0.5), 0.5) * canvas.height;
    const double start = fx::radians(finiteOr(effect.number(PK::startAngle, time, seed, -90), -90));
    const double sweep = 2 * fx::kPi * remaining(effect.number(PK::completion, time, seed, 0));
    const double sx = std::cos(start), sy = std::sin(start);
    const double ex = std::cos(start + sweep), ey = std::sin(start + sweep);
    const bool full = sweep >= 2 * fx::kPi, none = !(sweep > 0), narrow = sweep <= fx::kPi;
    return paintMask(canvas, [&](double bx, double by) {
        if (none) return 0.0f;
        const double vx = bx - cx, vy = by - cy;
        const double disc = overlap(std::hypot(vx, vy), -1.0, R);
        if (full) return float(disc);
        // Angles grow clockwise on screen (y runs down). The pie from start to start + sweep is
        // the intersection (sweep up to half a turn) or the union (beyond) of two half-planes.
        const double afterStart = overlap(sx * vy - sy * vx, 0.0, HUGE_VAL);
        const double beforeEnd = overlap(ey * vx - ex * vy, 0.0, HUGE_VAL);
        return float(disc * (narrow ? std::min(afterStart, beforeEnd) : std::max(afterStart, beforeEnd)));
    });
}

Mask blindsMaskOf(const EffectInstance& effect, const ContentRect& content, double time, double seed) {
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(content, 2);
    const double widthIn = effect.number(PK::width, time, seed, 48);
    const double band = widthIn >= 4 ? std::min(widthIn, 1e9) : 4.0;
    const double strip = remaining(effect.number(PK::completion, time, seed, 0)) * band;
    const double angle = fx::radians(finiteOr(effect.number(PK::angle, time, seed, 0), 0));
    const double c = std::cos(angle), s = std::sin(angle);
    const double cx = canvas.width / 2.0, cy = canvas.height / 2.0;
    const double M = std::max(canvas.width, canvas.height);
    return paintMask(canvas, [&](double bx, double by) {
        // Strips start at −M, −M + band, …: position within the band in the turned frame.
        const double xu = cx + c * (bx - cx) + s * (by - cy) + M;
        const double local = xu - std::floor(xu / band) * band;
        const double v = overlap(local, 0, strip) + overlap(local, band, band + strip) + overlap(local, -band, -band + strip);
        return float(std::min(v, 1.0));
    });
}

Image wipe(const Image& input, const Mask& mask, double radius) {
    if (input.isEmpty() || mask.image.isEmpty()) return input;
    if (mask.allClear) return Image::transparent(input.extent());
    // A white mask stays white under the clamped blur: the layer shows over the canvas, untouched.
    if (mask.allWhite) return fx::fitExtent(img::crop(input, mask.rect), input.extent());
    return featherMask(input, mask.image, {}, radius);
}

}  // namespace

Image linearWipeMask(const EffectInstance& effect, const ContentRect& content, double time, double seed) {
    return linearMask(effect, content, time, seed).image;
}

Image radialWipeMask(const EffectInstance& effect, const ContentRect& content, double time, double seed) {
    return radialMask(effect, content, time, seed).image;
}

Image blindsMask(const EffectInstance& effect, const ContentRect& content, double time, double seed) {
    return blindsMaskOf(effect, content, time, seed).image;
}

Image featherMask(const Image& picture, const Image& mask, const ContentRect&, double radius) {
    const Image blurred = gaussianBlur(mask, std::isnan(radius) ? 0.0 : std::max(radius, 0.0));
    const img::Rect& e = picture.extent();
    return fx::fitExtent(img::blendWithMask(picture, Image::transparent(e), blurred, e), e);
}

Image applyLinearWipe(const Image& input, const EffectContext& ctx) {
    return wipe(input, linearMask(ctx.effect, ctx.content, ctx.time, ctx.seed),
                ctx.content.width * ctx.number(PK::feather, 0.04));
}

Image applyRadialWipe(const Image& input, const EffectContext& ctx) {
    return wipe(input, radialMask(ctx.effect, ctx.content, ctx.time, ctx.seed),
                ctx.content.width * ctx.number(PK::feather, 0.02));
}

Image applyVenetianBlinds(const Image& input, const EffectContext& ctx) {
    return wipe(input, blindsMaskOf(ctx.effect, ctx.content, ctx.time, ctx.seed), ctx.number(PK::feather, 0.08) * 40);
}

}  // namespace kavren
