#pragma once

// Masks and pictures for the mask and matte tests: boxes in layer pixels (y down) and readings of
// engine images by row from the top.

#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/engine/Image.h"
#include "model/project/Mask.h"

namespace kavren::masks::test {

inline AnimProp1 k(double v) { return AnimProp1::constant(v); }

// A rectangle mask over (x, y, w, h) of the layer, fully opaque, sharp and not grown.
inline Mask box(double x, double y, double w, double h, MaskMode mode = MaskMode::add, bool inverted = false) {
    Mask m;
    m.id = Uuid::random();
    m.kind = MaskKind::rectangle;
    m.mode = mode;
    m.inverted = inverted;
    m.x = k(x), m.y = k(y), m.width = k(w), m.height = k(h);
    m.opacity = k(100);
    return m;
}

inline Mask withOpacity(Mask m, double percent) {
    m.opacity = k(percent);
    return m;
}

inline Mask withFeather(Mask m, double pixels) {
    m.feather = k(pixels);
    return m;
}

// The pixel at column x, row y counted from the top of the image's pixels.
inline img::Pixel fromTop(const img::Image& image, int x, int yFromTop) {
    const img::IRect all = image.pixels();
    return image.at(all.x0 + x, all.y1 - 1 - yFromTop);
}

inline std::string describe(const img::Pixel& p) {
    std::ostringstream s;
    s << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
    return s.str();
}

inline ::testing::AssertionResult pixelNear(const img::Pixel& got, const img::Pixel& want, float tolerance) {
    const bool ok = std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
                    std::fabs(got.b - want.b) <= tolerance && std::fabs(got.a - want.a) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << describe(got) << ", want " << describe(want) << " ± "
                                         << tolerance;
}

// Every pixel of the two images' common extent equal within the tolerance; the message names the
// worst pixel.
inline ::testing::AssertionResult sameImage(const img::Image& got, const img::Image& want, float tolerance) {
    if (!(got.extent() == want.extent())) return ::testing::AssertionFailure() << "the extents differ";
    const img::IRect all = got.pixels();
    float worst = 0;
    int wx = 0, wy = 0;
    for (int y = all.y0; y < all.y1; ++y)
        for (int x = all.x0; x < all.x1; ++x) {
            const img::Pixel a = got.at(x, y), b = want.at(x, y);
            const float d =
                std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
            if (!(d <= worst)) worst = d, wx = x, wy = y;
        }
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "worst pixel (" << wx << ", " << wy << "): " << describe(got.at(wx, wy))
                                         << " against " << describe(want.at(wx, wy));
}

}  // namespace kavren::masks::test
