#pragma once

// Bilinear reads of one image at pixel-index coordinates: the centre of pixel i is at u = i.
// Transparent outside the image's window; a constant image reads as its colour inside it. The
// reader keeps a reference to the image, which must outlive it.

#include <cmath>
#include <cstddef>

#include "app/engine/Image.h"
#include "app/engine/Simd.h"

namespace kavren::img {

// std::floor for |v| < 2^31, without the library call the baseline instruction set needs for it.
inline double floorSmall(double v) {
    const double t = double(int(v));
    return t > v ? t - 1.0 : t;
}

class BilinearReader {
public:
    explicit BilinearReader(const Image& image) : image_(image), w_(image.window()) {
        const Pixel c = image.constantColor();
        color_ = simd::f4{c.r, c.g, c.b, c.a};
    }

    simd::f4 at(double u, double v) const {
        using namespace simd;
        if (!(u > w_.x0 - 1 && u < w_.x1 && v > w_.y0 - 1 && v < w_.y1)) return splat(0.0f);
        // Within the window's reach |u|, |v| stay below the world limit, far inside int range.
        const double fu = floorSmall(u), fv = floorSmall(v);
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
    simd::f4 texel(int i, int j) const {
        if (!w_.contains(i, j)) return simd::splat(0.0f);
        if (image_.isConstant()) return color_;
        return simd::load(image_.row(j) + std::ptrdiff_t(i - w_.x0) * 4);
    }

private:
    const Image& image_;
    IRect w_;
    simd::f4 color_;
};

}  // namespace kavren::img
