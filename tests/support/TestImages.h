#pragma once

// Small images with known pixels for the engine and renderer tests, and comparisons that name the
// worst pixel.

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/engine/Image.h"

namespace kavren::img::test {

// An image over `window` (extent: the window unless given) whose pixel (x, y) is f(x, y).
inline Image makeImage(const IRect& window, const std::function<Pixel(int, int)>& f,
                       const Rect& extent = Rect::null()) {
    ImageWriter w(window, extent.isEmpty() ? Rect::of(window) : extent);
    for (int y = w.window().y0; y < w.window().y1; ++y)
        for (int x = w.window().x0; x < w.window().x1; ++x) {
            const Pixel p = f(x, y);
            float* d = w.row(y) + 4 * (x - w.window().x0);
            d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = p.a;
        }
    return std::move(w).finish();
}

// A deterministic pseudo-random premultiplied pixel: colour in [lo, hi) times alpha in [0, 1].
inline Pixel noisePixel(int x, int y, int salt = 0, float lo = 0.0f, float hi = 1.0f) {
    auto h = [&](int k) {
        unsigned v = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(salt * 4 + k) * 83492791u;
        v ^= v >> 13, v *= 0x5bd1e995u, v ^= v >> 15;
        return float(v & 0xffffff) / float(0x1000000);
    };
    const float a = h(3);
    return {(lo + (hi - lo) * h(0)) * a, (lo + (hi - lo) * h(1)) * a, (lo + (hi - lo) * h(2)) * a, a};
}

inline std::string describe(const Pixel& p) {
    std::ostringstream s;
    s << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
    return s.str();
}

// Every pixel of `area` within `tolerance` (absolute, per channel); reports the worst one.
inline ::testing::AssertionResult imagesNear(const Image& got, const Image& want, const IRect& area, double tolerance) {
    double worst = -1;
    int wx = 0, wy = 0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            const Pixel a = got.at(x, y), b = want.at(x, y);
            const double d =
                std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
            if (!(d <= worst)) worst = std::isnan(d) ? 1e300 : d, wx = x, wy = y;
        }
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "worst pixel (" << wx << ", " << wy << ") differs by " << worst << ": got "
                                         << describe(got.at(wx, wy)) << ", want " << describe(want.at(wx, wy))
                                         << " (tolerance " << tolerance << ")";
}

inline ::testing::AssertionResult pixelNear(const Pixel& got, const Pixel& want, double tolerance) {
    const double d = std::max(
        {std::fabs(got.r - want.r), std::fabs(got.g - want.g), std::fabs(got.b - want.b), std::fabs(got.a - want.a)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << describe(got) << ", want " << describe(want);
}

}  // namespace kavren::img::test
