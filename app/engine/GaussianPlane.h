#pragma once

// The clamped-edge Gaussian blur of one channel (a silhouette's alpha, a mask): a plane of floats
// blurred in place by the kernel of clampedGaussianBlur, directly up to kDirectBlurLimit and
// recursively above, each end value of a row or column repeated outward. One channel costs about
// a quarter of the four-channel blur: the kernels' four lanes hold four rows (along the rows) or
// four columns (down the columns) instead of the four channels of one pixel.

#include <cstddef>
#include <functional>
#include <vector>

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

// The same blur with its second pass left to the caller where that pays: for σ that takes the
// direct blur, only the rows are blurred (from `source`, into the plane) and the result holds the
// columns' weights, so that a caller reading each blurred row once or twice runs `rows` as it reads
// instead of the plane being blurred down its columns in place and read back. For any other σ the
// whole blur is done, as clampedGaussianBlur does it, and the result is empty.
class DeferredColumns {
public:
    bool pending() const { return !weights_.empty(); }
    // Rows y … y + n − 1 (within the plane, n ≤ kMaxRows) blurred down the columns, end rows
    // repeated, into out[0 … n − 1] (paddedWidth floats each): float for float what the in-place
    // pass leaves in those rows. Successive rows together share their reads.
    static constexpr int kMaxRows = 8;
    void rows(const FloatPlane& plane, int y, int n, float* const* out) const;
    // The second pass over the whole plane, in place.
    void finish(const FloatPlane& plane) const;

private:
    friend DeferredColumns clampedGaussianBlurRows(const FloatPlane&, double, const PlaneRowSource&);
    std::vector<float> weights_;
};
DeferredColumns clampedGaussianBlurRows(const FloatPlane& plane, double sigma, const PlaneRowSource& source);

// The plane blurred in place, the same way. σ ≤ 0 or NaN: the plane as it is.
void clampedGaussianBlur(const FloatPlane& plane, double sigma);

// How far the blur of σ spreads content, in pixels: ceil(4σ), the reach of clampedGaussianBlur's
// kernel, beyond which its result is transparent.
int gaussianReach(double sigma);

}  // namespace kavren::img
