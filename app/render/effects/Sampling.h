#pragma once

// Bilinear reads of an image for the distortion and blur operations of this folder. Coordinates
// are pixel indices: the centre of pixel (i, j) is at (i, j), so engine point (x, y) is read at
// (x − 0.5, y − 0.5). Outside the image's window the image is transparent.

#include <cmath>

#include "app/render/Image.h"
#include "app/render/Simd.h"

namespace kavren::fx {

using img::simd::f4;

class Bilinear {
public:
    explicit Bilinear(const img::Image& image) : image_(image), w_(image.window()) {
        const img::Pixel c = image.constantColor();
        color_ = f4{c.r, c.g, c.b, c.a};
    }

    f4 at(double u, double v) const {
        using namespace img::simd;
        if (!(u > w_.x0 - 1 && u < w_.x1 && v > w_.y0 - 1 && v < w_.y1)) return splat(0.0f);
        const double fu = std::floor(u), fv = std::floor(v);
        const int i = int(fu), j = int(fv);
        const f4 fx = splat(float(u - fu)), fy = splat(float(v - fv));
        f4 t00, t10, t01, t11;
        if (!image_.isConstant() && i >= w_.x0 && i + 1 < w_.x1 && j >= w_.y0 && j + 1 < w_.y1) {
            const float* r0 = image_.row(j) + std::ptrdiff_t(i - w_.x0) * 4;
            const float* r1 = image_.row(j + 1) + std::ptrdiff_t(i - w_.x0) * 4;
            t00 = load(r0), t10 = load(r0 + 4), t01 = load(r1), t11 = load(r1 + 4);
        } else {
            t00 = texel(i, j), t10 = texel(i + 1, j), t01 = texel(i, j + 1), t11 = texel(i + 1, j + 1);
        }
        return (t00 * (1.0f - fx) + t10 * fx) * (1.0f - fy) + (t01 * (1.0f - fx) + t11 * fx) * fy;
    }

    // The pixel (i, j) itself.
    f4 texel(int i, int j) const {
        using namespace img::simd;
        if (!w_.contains(i, j)) return splat(0.0f);
        if (image_.isConstant()) return color_;
        return load(image_.row(j) + std::ptrdiff_t(i - w_.x0) * 4);
    }

private:
    const img::Image& image_;
    img::IRect w_;
    f4 color_;
};

}  // namespace kavren::fx
