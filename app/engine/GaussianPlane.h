#pragma once

// The clamped-edge Gaussian blur of one channel (a silhouette's alpha, a mask): a plane of floats
// blurred in place by the kernel of clampedGaussianBlur, directly up to kDirectBlurLimit and
// recursively above, each end value of a row or column repeated outward. One channel costs about
// a quarter of the four-channel blur: the kernels' four lanes hold four rows (along the rows) or
// four columns (down the columns) instead of the four channels of one pixel.

#include <cstddef>
#include <functional>

namespace kavren::img {

// `width` × `height` floats, row y at data + y·stride, stride at least `paddedWidth()`. The floats
// from `width` to `paddedWidth()` of each row are blurred down the columns along with the rest (zeros
// stay zeros); they must hold finite values.
struct FloatPlane {
    float* data = nullptr;
    int width = 0, height = 0;
    std::ptrdiff_t stride = 0;

    float* row(int y) const { return data + std::ptrdiff_t(y) * stride; }
    int paddedWidth() const { return (width + 3) / 4 * 4; }
};

// Writes the `width` values of row y of a plane to out.
using PlaneRowSource = std::function<void(int y, float* out)>;

// The plane blurred from the rows `source` gives, each asked for once as the first pass wants it,
// so that a plane drawn from a picture (a layer's alpha) need not be written out first; σ ≤ 0 or
// NaN: the rows as they are. σ is held to the plane's diagonal, as clampedGaussianBlur holds it to
// the image's. The result matches clampedGaussianBlur of a grey picture of the rows up to float
// rounding.
void clampedGaussianBlur(const FloatPlane& plane, double sigma, const PlaneRowSource& source);

// The plane blurred in place, the same way. σ ≤ 0 or NaN: the plane as it is.
void clampedGaussianBlur(const FloatPlane& plane, double sigma);

// How far the blur of σ spreads content, in pixels: ceil(4σ), the reach of clampedGaussianBlur's
// kernel, beyond which its result is transparent.
int gaussianReach(double sigma);

}  // namespace kavren::img
