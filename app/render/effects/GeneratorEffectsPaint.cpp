// The painted generators: the two gradients and the light leak.

#include <algorithm>
#include <array>
#include <cmath>

#include "app/engine/ImageHelpers.h"
#include "app/engine/Simd.h"
#include "app/engine/Srgb.h"
#include "app/render/effects/GeneratorEffects.h"
#include "app/render/effects/GeneratorEffectsNoise.h"
#include "app/render/effects/GeneratorEffectsSupport.h"
#include "model/effects/PK.h"

namespace kavren {

using img::Image;
using namespace img::simd;
using fx::finiteOr;
using fx::lanes;

namespace {

// t is not clamped here; every caller passes a t inside [0, 1].
RGBA lerp(const RGBA& a, const RGBA& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Gradients blend the sRGB-encoded colours, as a painter does on an sRGB canvas; the blend enters
// the engine in linear light. The ramp is tabulated finely enough that reading it linearly between
// entries stays well below one 8-bit step.
constexpr int kRampSteps = 1024;

// 1025 entries, so rampAt can always read entry i + 1. Entry i is the sRGB blend at i / 1024,
// converted to linear light.
std::vector<f4> rampTable(const RGBA& a, const RGBA& b) {
    std::vector<f4> table(kRampSteps + 1);
    for (int i = 0; i <= kRampSteps; ++i)
        table[std::size_t(i)] = lanes(img::linearColor(lerp(a, b, double(i) / kRampSteps)));
    return table;
}

inline f4 rampAt(const std::vector<f4>& table, float t) {
    // t is held to [0, 1], and NaN fails t > 0 and reads as 0. For t = 0.5, x = 512 gives entry
    // 512 exactly. For t = 1, x = 1024, i is capped at 1023 and the weight 1 lands on the last
    // entry.
    const float x = (t > 0.0f ? std::min(t, 1.0f) : 0.0f) * float(kRampSteps);
    const int i = std::min(int(x), kRampSteps - 1);
    const f4 lo = table[std::size_t(i)], hi = table[std::size_t(i) + 1];
    return lo + (hi - lo) * (x - float(i));
}

}  // namespace

Image applyGradientRamp(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(ctx.content, 1);
    if (!canvas.fits()) return input;
    // Start and end are fractions of the content size, turned into canvas pixels; the defaults
    // give (0.5·W, 0) and (0.5·W, H).
    const double sx = fx::param(ctx, PK::startX, 0.5) * canvas.contentWidth;
    const double sy = fx::param(ctx, PK::startY, 0) * canvas.contentHeight;
    const double ex = fx::param(ctx, PK::endX, 0.5) * canvas.contentWidth;
    const double ey = fx::param(ctx, PK::endY, 1) * canvas.contentHeight;
    const std::vector<f4> ramp =
        rampTable(fx::colourParam(ctx, "a", RGBA::black), fx::colourParam(ctx, "b", RGBA::gold));
    const double dx = ex - sx, dy = ey - sy, length2 = dx * dx + dy * dy;
    // With start and end on one point the ramp has no direction: colour a lies before the point
    // (to its left) and colour b from the point on, the gradient extended to both sides.
    const bool degenerate = !(length2 > 1e-18);
    // Only pixels inside both the content rectangle and the input's data are painted.
    const img::IRect window = img::pixelsOf(canvas.rect()).intersected(input.dataRect());
    return fx::produceRows(&input, input.extent(), window, 6, [&](int y, int x0, int n, const float* in, float* out) {
        const double by = canvas.canvasY(y);
        for (int k = 0; k < n; ++k) {
            const double bx = canvas.canvasX(x0 + k);
            // t is the pixel's projection onto the start-to-end vector over its squared length.
            // With start (50, 0) and end (50, 100), dx = 0, dy = 100 and length2 = 10000, so a
            // pixel at by = 25 gets t = 2500 / 10000 = 0.25.
            const double t = degenerate ? (bx < sx ? 0.0 : 1.0) : ((bx - sx) * dx + (by - sy) * dy) / length2;
            // Scaling by the input's alpha keeps the result premultiplied, and the gradient takes
            // the layer's shape.
            store(out + 4 * k, rampAt(ramp, float(t)) * in[4 * k + 3]);
        }
    });
}

Image applyFourColorGradient(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const double amount = clampDouble(ctx.number(PK::amount, 1), 0.0, 1.0);
    if (amount <= 0.001) return input;
    const f4 weight = splat(amount >= 0.999 ? 1.0f : float(amount));
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(ctx.content, 2);
    if (!canvas.fits()) return input;
    const RGBA c1 = fx::colourParam(ctx, "c1", RGBA::black), c2 = fx::colourParam(ctx, "c2", RGBA::white);
    const RGBA c3 = fx::colourParam(ctx, "c3", RGBA::black), c4 = fx::colourParam(ctx, "c4", RGBA::gold);
    // 28 × 28 flat cells; each is painted half a pixel wider and taller than its share, over the
    // cells before it, so the cell a pixel shows is the one whose share holds the pixel's centre.
    constexpr int kCells = 28;
    // Row i runs along y and column j along x. v blends c1→c2 and c3→c4 across the columns, and u
    // blends those two across the rows. The corner cells sit at 1/56 and 55/56, so they are near
    // c1 … c4 but not exactly equal to them.
    std::array<f4, kCells * kCells> cells;
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const double v = std::min((j + 0.5) / kCells, 1.0), u = std::min((i + 0.5) / kCells, 1.0);
            cells[std::size_t(i * kCells + j)] = lanes(img::linearColor(lerp(lerp(c1, c2, v), lerp(c3, c4, v), u)));
        }
    const img::IRect inside = img::pixelsOf(canvas.rect());
    // With canvas.width = 280, cellsPerX = 0.1, so canvasX 135 falls in column 13.
    const double cellsPerX = double(kCells) / canvas.width, cellsPerY = double(kCells) / canvas.height;
    return fx::produceRows(&input, input.extent(), input.dataRect(), 4,
                           [&](int y, int x0, int n, const float* in, float* out) {
                               const bool rowInside = y >= inside.y0 && y < inside.y1;
                               // The cell row is found once per image row and clamped to 0 … 27.
                               const int i = std::clamp(int(canvas.canvasY(y) * cellsPerY), 0, kCells - 1);
                               for (int k = 0; k < n; ++k) {
                                   const f4 p = load(in + 4 * k);
                                   f4 cell = splat(0.0f);
                                   // Outside the content rectangle the cell stays transparent
                                   // black, so at weight 1 such a pixel is cleared.
                                   if (rowInside && x0 + k >= inside.x0 && x0 + k < inside.x1) {
                                       const int j = std::clamp(int(canvas.canvasX(x0 + k) * cellsPerX), 0, kCells - 1);
                                       cell = cells[std::size_t(i * kCells + j)];
                                   }
                                   // Moves the pixel towards the cell colour (times its alpha) by
                                   // the amount's weight.
                                   store(out + 4 * k, p + (cell * p[3] - p) * weight);
                               }
                           });
}

namespace fx {

namespace {

// atan2 within about 1e-5 radians, for per-pixel angles where the library call would dominate.
inline float fastAtan2(float y, float x) {
    // Folds the point into the first octant so the ratio a = lo / hi lies in [0, 1], where an odd
    // polynomial approximates atan. At a = 1 it gives about 0.7852, near π/4.
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float hi = std::max(ax, ay), lo = std::min(ax, ay);
    // The origin, and NaN input, give 0.
    if (!(hi > 0.0f)) return 0.0f;
    const float a = lo / hi, s = a * a;
    float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
    // Then it reflects back: π/2 − r when |y| > |x|, π − r when x < 0, and the sign of y. For (−1,
    // 1): r ≈ π/4, becomes 3π/4 and stays positive.
    if (ay > ax) r = 1.57079637f - r;
    if (x < 0.0f) r = 3.14159274f - r;
    return y < 0.0f ? -r : r;
}

// The sun-beam brightness over the plane, for one set of parameters.
class SunField {
public:
    SunField(Vec2 center, double sunRadius, double maxRadius, double striation, double time)
        : cx_(center.x),
          cy_(center.y),
          sun_(finiteOr(sunRadius, 0)),
          max_(finiteOr(maxRadius, 0)),
          striation_(float(finiteOr(striation, 0))) {
        // The rays' pattern around the circle: smooth value noise over 48 cells, turned and
        // re-drawn as `time` moves, sharpened by a contrast of 1.375.
        const double t = std::clamp(finiteOr(time, 0), -1e6, 1e6);
        // The pattern is re-drawn at 3 noise steps and turned by 2 of the 48 cells per unit of
        // time.
        const double morph = t * 3.0, turn = t * 2.0;
        const double m0 = std::floor(morph);
        const auto smooth = [](double w) { return w * w * (3 - 2 * w); };
        const double wm = smooth(morph - m0);
        const auto cell = [&](double i, double m) {
            // Wraps the cell index into 0 … 47, so the 48 cells repeat around the full circle; −1
            // reads cell 47 and 48 reads cell 0.
            const auto wrapped = std::int64_t(i - 48.0 * std::floor(i / 48.0));
            return double(latticeColour(wrapped, std::int64_t(m) + 7919)[0]);
        };
        for (int k = 0; k < kProfile; ++k) {
            const double a = double(k) / kProfile * 48.0 + turn;
            const double a0 = std::floor(a), wa = smooth(a - a0);
            // first and second are angle-smoothed noise at draws m0 and m0 + 1, and wm blends
            // between them.
            const double first = cell(a0, m0) + (cell(a0 + 1, m0) - cell(a0, m0)) * wa;
            const double second = cell(a0, m0 + 1) + (cell(a0 + 1, m0 + 1) - cell(a0, m0 + 1)) * wa;
            profile_[std::size_t(k)] = float(std::pow(first + (second - first) * wm, 1.375));
        }
        // The extra entry repeats entry 0, so interpolation past index 4095 wraps around instead
        // of reading past the end.
        profile_[kProfile] = profile_[0];
    }

    // Brightness in [0, 1] at engine point (x, y).
    float at(double x, double y) const {
        const float dx = float(x - cx_), dy = float(y - cy_);
        const float r = std::sqrt(dx * dx + dy * dy);
        float v = 0.0f;
        if (sun_ > 0) {
            // Disc coverage fades over one pixel at the rim. With sun = 1.2: r = 0 gives 1, r =
            // 1.2 gives 0.5, r = 1.7 gives 0.
            v = std::clamp(float(sun_) - r + 0.5f, 0.0f, 1.0f);
            // A glow that falls off quadratically to zero at six sun radii.
            const float glow = 1.0f - r / float(6 * sun_);
            if (glow > 0.0f) v += glow * glow;
        }
        if (r < max_ && striation_ != 0.0f) {
            const float fall = 1.0f - r / float(max_);
            // Maps the angle from −π … π onto profile index −2048 … 2048, and shifts negatives up
            // by 4096.
            float a = fastAtan2(dy, dx) * float(kProfile / (2 * kPi));
            if (a < 0.0f) a += float(kProfile);
            const int i = std::min(int(a), kProfile - 1);
            const float ray =
                profile_[std::size_t(i)] + (profile_[std::size_t(i) + 1] - profile_[std::size_t(i)]) * (a - float(i));
            // The ray brightness fades as the square of the remaining distance, reaching zero at
            // max_.
            v += striation_ * ray * fall * fall;
        }
        return std::clamp(v, 0.0f, 1.0f);
    }

private:
    static constexpr int kProfile = 4096;
    double cx_, cy_, sun_, max_;
    float striation_;
    std::array<float, kProfile + 1> profile_{};
};

}  // namespace

Image sunbeams(const img::Rect& extent, Vec2 center, const img::Pixel& k, double sunRadius, double maxRadius,
               double striation, double time) {
    // Built once per call, since the constructor fills all 4097 profile entries.
    const SunField field(center, sunRadius, maxRadius, striation, time);
    const f4 colour = lanes(k);
    return produceRows(nullptr, extent, img::pixelsOf(extent), 12, [&](int y, int x0, int n, const float*, float* out) {
        // Sampled at pixel centres.
        for (int i = 0; i < n; ++i) store(out + 4 * i, colour * field.at(x0 + i + 0.5, y + 0.5));
    });
}

}  // namespace fx

Image lightLeak(const Image& input, const ContentRect& content, double intensity, double angle, Vec2 center,
                double warm) {
    if (input.isEmpty()) return input;
    const double w = std::clamp(finiteOr(warm, 0), -fx::kParamLimit, fx::kParamLimit);
    const double i = std::clamp(finiteOr(intensity, 0), -fx::kParamLimit, fx::kParamLimit);
    // Red stays 1, while green and blue drop as warm rises. At warm 0.8, green is 0.76 and blue
    // 0.22, before img::linearColor converts them.
    const img::Pixel k = img::linearColor({1, 0.72 + 0.2 * (1 - w), 0.15 + 0.35 * (1 - w), 1});
    // The beams' share follows the opacity rule: held to [0, 1], full from 0.999.
    double beams = clampDouble(clampDouble(i, 0.0, 2.0), 0.0, 1.0);
    if (beams >= 0.999) beams = 1;
    // With the default intensity 0.75 and warm 0.8, the wash is 0.12 · 0.75 · 0.8 = 0.072.
    double wash = clampDouble(0.12 * i * w, 0.0, 1.0);
    if (wash >= 0.999) wash = 1;
    if (beams == 0 && wash == 0) return input;
    // The sun radius is 1.2 and the rays reach the larger content side. At the defaults, striation
    // is 0.4125 and the angle 35 gives a time of 0.25.
    const fx::SunField field(center, 1.2, std::max(finiteOr(content.width, 0), finiteOr(content.height, 0)), 0.55 * i,
                             finiteOr(angle, 0) / 140.0);
    const f4 beamColour = lanes(k) * float(beams), washColour = lanes(k) * float(wash);
    return fx::produceRows(&input, input.extent(), input.pixels(), 16,
                           [&](int y, int x0, int n, const float* in, float* out) {
                               for (int x = 0; x < n; ++x) {
                                   // Alpha is capped at 1 after each addition; the colour channels
                                   // are not capped.
                                   f4 lit = load(in + 4 * x) + beamColour * field.at(x0 + x + 0.5, y + 0.5);
                                   lit = withAlpha(lit, splat(std::min(lit[3], 1.0f)));
                                   lit = lit + washColour;
                                   store(out + 4 * x, withAlpha(lit, splat(std::min(lit[3], 1.0f))));
                               }
                           });
}

Image applyLightLeak(const Image& input, const EffectContext& ctx) {
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(ctx.content, 0);
    const double cx = fx::param(ctx, PK::centerX, 0.5), cy = fx::param(ctx, PK::centerY, 0.5);
    // Engine y runs up, so cy is measured down from the content's top edge; 0.5, 0.5 is the
    // content centre.
    const Vec2 center{canvas.left + cx * canvas.contentWidth, canvas.top - cy * canvas.contentHeight};
    return lightLeak(input, ctx.content, fx::param(ctx, PK::intensity, 0.75), fx::param(ctx, PK::angle, 35), center,
                     fx::param(ctx, PK::warm, 0.8));
}

}  // namespace kavren
