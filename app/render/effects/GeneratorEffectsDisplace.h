#pragma once

// Displacement: every output pixel reads the input a little way off, by an offset that a map gives
// per pixel. Displacement maps are data, not colour: a map value m moves the read by
// scale × (m − kNeutral), so the byte 128 moves nothing.

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/render/Image.h"
#include "app/render/Simd.h"
#include "app/render/effects/GeneratorEffectsSupport.h"

namespace kavren::fx {

inline constexpr float kNeutral = 128.0f / 255.0f;

// Bilinear reads of an image at pixel-index coordinates (pixel i's centre is at u = i), transparent
// outside its window.
class BilinearReader {
public:
    explicit BilinearReader(const img::Image& image) : image_(image), w_(image.window()) {
        const img::Pixel c = image.constantColor();
        colour_ = img::simd::f4{c.r, c.g, c.b, c.a};
    }

    img::simd::f4 at(double u, double v) const {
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

private:
    img::simd::f4 texel(int i, int j) const {
        if (!w_.contains(i, j)) return img::simd::splat(0.0f);
        if (image_.isConstant()) return colour_;
        return img::simd::load(image_.row(j) + std::ptrdiff_t(i - w_.x0) * 4);
    }

    const img::Image& image_;
    img::IRect w_;
    img::simd::f4 colour_;
};

// The input with every pixel (x, y) read at (x + dx, y + dy), engine directions (y up). offsets(y,
// x0, n, float* d) writes dx, dy for pixels x0 … x0 + n − 1 of row y (2n floats). `reach` bounds
// |dx| and |dy|: only pixels that close to the input's data are computed. Extent: the input's.
template <class Offsets>
img::Image displace(const img::Image& input, double reach, Offsets&& offsets) {
    const int grow = int(std::ceil(std::min(std::fabs(reach), double(img::kWorldLimit)))) + 1;
    const img::IRect window = input.dataRect().grown(grow, grow);
    const BilinearReader reader(input);
    return produceRows(nullptr, input.extent(), window, 24, [&](int y, int x0, int n, const float*, float* out) {
        std::vector<float> d(std::size_t(n) * 2);
        offsets(y, x0, n, d.data());
        for (int k = 0; k < n; ++k)
            img::simd::store(out + 4 * k,
                             reader.at(double(x0 + k) + d[2 * std::size_t(k)], double(y) + d[2 * std::size_t(k) + 1]));
    });
}

}  // namespace kavren::fx
