#pragma once

// Effects with chosen parameters, and a picture laid out as the pipeline lays it: content inside a
// transparent border.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/render/effects/ApplyEffect.h"
#include "tests/support/TestImages.h"

namespace kavren::fxtest {

// The names every effect test reads.
using img::Image;
using img::IRect;
using img::Pixel;
using namespace img::test;

using Params = std::vector<std::pair<std::string, double>>;

inline EffectInstance makeEffect(EffectKind kind, const Params& params = {}) {
    EffectInstance e;
    e.kind = kind;
    for (const auto& [key, value] : params) e.params[key] = AnimProp1::constant(value);
    return e;
}

inline img::Image run(const img::Image& picture, const EffectInstance& effect, const ContentRect& content,
                      double time = 0) {
    static const LutTable luts;
    return applyEffect(picture, effect, content, time, 0, luts);
}

// A picture of `size` × `size` pixels whose content rectangle is `content` (whole pixels), filled
// by f(x, y) there and transparent around it.
template <class F>
img::Image padded(int size, const img::IRect& content, F&& f) {
    return img::test::makeImage({0, 0, size, size},
                                [&](int x, int y) { return content.contains(x, y) ? f(x, y) : img::Pixel{}; });
}

inline ContentRect contentOf(const img::IRect& r) {
    return {double(r.x0), double(r.y0), double(r.width()), double(r.height())};
}

// Whether every pixel of the image's extent is a finite number.
inline ::testing::AssertionResult allFinite(const img::Image& image) {
    const img::IRect px = image.pixels();
    for (int y = px.y0; y < px.y1; ++y)
        for (int x = px.x0; x < px.x1; ++x) {
            const img::Pixel p = image.at(x, y);
            if (!std::isfinite(p.r) || !std::isfinite(p.g) || !std::isfinite(p.b) || !std::isfinite(p.a) || p.a < 0 ||
                p.a > 1)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << img::test::describe(p);
        }
    return ::testing::AssertionSuccess();
}

}  // namespace kavren::fxtest
