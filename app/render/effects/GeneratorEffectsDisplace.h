#pragma once

// Displacement: every output pixel reads the input a little way off, by an offset that a map gives
// per pixel. Displacement maps are data, not colour: a map value m moves the read by
// scale × (m − kNeutral), so the byte 128 moves nothing.

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/engine/Bilinear.h"
#include "app/engine/Image.h"
#include "app/engine/Simd.h"
#include "app/render/effects/GeneratorEffectsSupport.h"

namespace kavren::fx {

inline constexpr float kNeutral = 128.0f / 255.0f;

// The input with every pixel (x, y) read at (x + dx, y + dy), engine directions (y up). offsets(y,
// x0, n, float* d) writes dx, dy for pixels x0 … x0 + n − 1 of row y (2n floats). `reach` bounds
// |dx| and |dy|: only pixels that close to the input's data are computed. Extent: the input's.
template <class Offsets>
img::Image displace(const img::Image& input, double reach, Offsets&& offsets) {
    const int grow = int(std::ceil(std::min(std::fabs(reach), double(img::kWorldLimit)))) + 1;
    const img::IRect window = input.dataRect().grown(grow, grow);
    const img::BilinearReader reader(input);
    return produceRows(nullptr, input.extent(), window, 24, [&](int y, int x0, int n, const float*, float* out) {
        std::vector<float> d(std::size_t(n) * 2);
        offsets(y, x0, n, d.data());
        for (int k = 0; k < n; ++k)
            img::simd::store(out + 4 * k,
                             reader.at(double(x0 + k) + d[2 * std::size_t(k)], double(y) + d[2 * std::size_t(k) + 1]));
    });
}

}  // namespace kavren::fx
