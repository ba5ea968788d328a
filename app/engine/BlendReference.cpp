// The blend equation of BlendModes.h in plain double arithmetic, one pixel at a time.

#include <algorithm>
#include <cmath>

#include "app/engine/BlendMath.h"
#include "app/engine/BlendModes.h"

namespace kavren::img {

namespace {

using blendmath::Rgb;

// One channel of B for the separable modes, with d from the backdrop and s from the layer, both
// unpremultiplied.
double separable(LayerBlendMode mode, double d, double s) {
    switch (mode) {
    case LayerBlendMode::normal: return s;
    case LayerBlendMode::add: return d + s;
    case LayerBlendMode::multiply: return d * s;
    case LayerBlendMode::screen: return d + s - d * s;
    // The arguments are swapped. For example, d = 0.3 gives 2·0.3·s when d ≤ ½.
    case LayerBlendMode::overlay: return separable(LayerBlendMode::hardLight, s, d);
    case LayerBlendMode::softLight: {
        // At s = 0.5 the term vanishes, so the backdrop is returned unchanged.
        if (s <= 0.5) return d - (1 - 2 * s) * d * (1 - d);
        // Both branches meet at d = 0.25: ((4 − 12)·0.25 + 4)·0.25 = 0.5, which equals √0.25.
        const double D = d <= 0.25 ? ((16 * d - 12) * d + 4) * d : std::sqrt(d);
        return d + (2 * s - 1) * (D - d);
    }
    case LayerBlendMode::hardLight: return s <= 0.5 ? 2 * s * d : separable(LayerBlendMode::screen, d, 2 * s - 1);
    case LayerBlendMode::darken: return std::min(d, s);
    case LayerBlendMode::lighten: return std::max(d, s);
    case LayerBlendMode::colorDodge:
        // The checks run in this order, so d = 0 with s = 1 gives 0, and the division runs only
        // when 1 − s > 0.
        if (d <= 0) return 0;
        if (s >= 1) return 1;
        return std::min(1.0, d / (1 - s));
    case LayerBlendMode::colorBurn:
        // Likewise, d = 1 with s = 0 gives 1, and the division runs only when s > 0.
        if (d >= 1) return 1;
        if (s <= 0) return 0;
        return 1 - std::min(1.0, (1 - d) / s);
    case LayerBlendMode::difference: return std::fabs(d - s);
    case LayerBlendMode::exclusion: return d + s - 2 * d * s;
    case LayerBlendMode::subtract: return std::max(0.0, s - d);
    // Reached only by modes outside this switch, which composite as normal.
    default: return s;
    }
}

Rgb<double> nonSeparable(LayerBlendMode mode, const Rgb<double>& d, const Rgb<double>& s) {
    using namespace blendmath;
    switch (mode) {
    case LayerBlendMode::hue: return setLum(setSat(s, sat(d)), lum(d));
    case LayerBlendMode::saturation: return setLum(setSat(d, sat(s)), lum(d));
    case LayerBlendMode::color: return setLum(s, lum(d));
    // Called only for the four whole-colour modes, so the default covers luminosity alone.
    default: return setLum(d, lum(s));  // luminosity
    }
}

}  // namespace

Pixel blendReference(LayerBlendMode mode, const Pixel& fg, const Pixel& bg) {
    const double s[4] = {fg.r, fg.g, fg.b, fg.a}, d[4] = {bg.r, bg.g, bg.b, bg.a};
    const double as = s[3], ad = d[3];
    Rgb<double> cs{}, cd{};
    for (int i = 0; i < 3; ++i) {
        // A pixel with no alpha has colour 0, which avoids 0/0.
        cs.c[i] = as > 0 ? s[i] / as : 0;
        cd.c[i] = ad > 0 ? d[i] / ad : 0;
    }
    Rgb<double> B{};
    const bool whole = mode == LayerBlendMode::hue || mode == LayerBlendMode::saturation ||
                       mode == LayerBlendMode::color || mode == LayerBlendMode::luminosity;
    if (whole)
        B = nonSeparable(mode, cd, cs);
    else
        for (int i = 0; i < 3; ++i) B.c[i] = separable(mode, cd.c[i], cs.c[i]);
    double out[4];
    // Where only one layer covers the pixel, for example αs = 1 and αd = 0, the result is s
    // unchanged.
    for (int i = 0; i < 3; ++i) out[i] = s[i] * (1 - ad) + d[i] * (1 - as) + as * ad * B.c[i];
    out[3] = as + ad - as * ad;
    // Everything is computed in double and rounded to float once, at the end.
    return {float(out[0]), float(out[1]), float(out[2]), float(out[3])};
}

}  // namespace kavren::img
