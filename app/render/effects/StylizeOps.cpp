/*
 * Implements the stylize operations. Vignette, pixellate and dot screen fill new images through
 * generateRows, either reading source rows or sampling bilinearly. Edges and emboss go through a
 * local 3 × 3 driver that reads three padded rows for each output row. Posterize maps pixels one
 * at a time. Each operation unpremultiplies only where it needs straight colour and returns
 * premultiplied pixels in the input's extent.
 */
#include "app/render/effects/StylizeOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/engine/Parallel.h"
#include "app/engine/PixelOps.h"
#include "app/render/effects/RowDriver.h"
#include "app/render/effects/Sampling.h"

namespace kavren::fx {

using img::Image;
using img::IRect;
using img::Rect;
using namespace img::simd;

namespace {

// Reads the three rows around y over [x0 − 1, x0 + n + 1) for a 3 × 3 neighbourhood.
struct Neighbourhood {
    // Each pointer addresses pixel x0 − 1 of its row, so offset 4·(i + 1) is pixel x0 + i; below
    // is row y − 1 and above is row y + 1.
    const float* below;
    const float* here;
    const float* above;
};

template <class Kernel>
Image convolve3x3(const Image& image, const IRect& window, Kernel&& kernel) {
    return generateRows(image.extent(), window, 9, [&](int y, int x0, int n, float* out) {
        // Each worker thread keeps one scratch buffer, reused from row to row: three runs of n + 2
        // pixels, 12 floats per column.
        thread_local std::vector<float> scratch;
        scratch.resize(std::size_t(n + 2) * 12);
        float* s = scratch.data();
        const std::size_t run = std::size_t(n + 2) * 4;
        const Neighbourhood rows{img::readRow(image, y - 1, x0 - 1, x0 + n + 1, s),
                                 img::readRow(image, y, x0 - 1, x0 + n + 1, s + run),
                                 img::readRow(image, y + 1, x0 - 1, x0 + n + 1, s + 2 * run)};
        for (int i = 0; i < n; ++i) kernel(rows, 4 * (i + 1), out + 4 * i);
    });
}

}  // namespace

Image vignette(const Image& image, Vec2 c, double reach, double intensity, double radius) {
    if (std::isnan(intensity) || intensity == 0 || !finite(c) || image.isEmpty()) return image;
    // A span of 0 (radius or reach not positive, or NaN) leaves t at 1 everywhere, so every pixel
    // takes the full intensity.
    const double span = radius > 0 && reach > 0 ? radius * reach : 0.0;
    const double k = std::clamp(intensity, -1e6, 1e6);
    return generateRows(image.extent(), image.dataRect(), 3, [&](int y, int x0, int n, float* out) {
        const float* in = img::readRow(image, y, x0, x0 + n, out);
        const double dy = y + 0.5 - c.y;
        for (int i = 0; i < n; ++i) {
            double t = 1;
            if (span > 0) t = std::min(std::hypot(x0 + i + 0.5 - c.x, dy) / span, 1.0);
            // Smoothstep of t scaled by intensity: t = 0.5 gives 0.5, so intensity 1 halves the
            // colour there. A negative intensity brightens, and the max keeps the factor from
            // going below 0.
            const float f = float(std::max(0.0, 1.0 - k * t * t * (3 - 2 * t)));
            const f4 p = load(in + 4 * i);
            store(out + 4 * i, withAlpha(p * splat(f), p));
        }
    });
}

Image pixellate(const Image& image, Vec2 c, double sizeIn) {
    if (!finite(c) || image.isEmpty()) return image;
    const double size = std::isnan(sizeIn) ? 1.0 : std::clamp(sizeIn, 1.0, double(img::kWorldLimit));
    const IRect data = image.dataRect();
    if (data.isEmpty()) return image;
    // The output window is the data grown by one cell, because a cell whose centre lies in the
    // data also colours its pixels beyond the data.
    const int grow = int(std::min(std::ceil(size), double(img::kWorldLimit)));
    const Bilinear read(image);
    // Cell index of a coordinate, with cells centred on multiples of size from the centre: size
    // 10, centre 0 and p = 14.5 give floor(1.95) = 1, the cell centred at 10.
    const auto cell = [&](double p, double cp) { return std::floor((p - cp) / size + 0.5); };
    return generateRows(image.extent(), data.grown(grow, grow), 1, [&](int y, int x0, int n, float* out) {
        const double cy = c.y + cell(y + 0.5, c.y) * size;
        // NaN never equals a cell index, so the first pixel always reads; after that, a new
        // bilinear read happens only when the cell changes along the row.
        double current = std::nan("");
        f4 value = splat(0.0f);
        for (int i = 0; i < n; ++i) {
            const double k = cell(x0 + i + 0.5, c.x);
            if (k != current) {
                current = k;
                value = read.at(c.x + k * size - 0.5, cy - 0.5);
            }
            store(out + 4 * i, value);
        }
    });
}

Image posterize(const Image& image, double levelsIn) {
    // Levels 4 gives 3 steps, so a straight channel of 0.4 rounds to 1/3.
    const double levels = std::isnan(levelsIn) ? 2.0 : std::clamp(std::round(levelsIn), 2.0, double(1 << 20));
    const float steps = float(levels - 1);
    return img::mapPixels(image, image.extent(), true, [steps](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i, in += 4, out += 4) {
            const float a = std::min(in[3], 1.0f);
            if (!(a > 0.0f)) {
                out[0] = out[1] = out[2] = out[3] = 0.0f;
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                float v = in[k] / a;
                v = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
                out[k] = std::round(v * steps) / steps * a;
            }
            out[3] = a;
        }
    });
}

Image edges(const Image& image, double intensity) {
    if (image.isEmpty()) return image;
    // The 0.25 normalises the Sobel sum: a step of height h gives |∇| = 4h, so E = intensity·h.
    const float k = float(std::clamp(std::isnan(intensity) ? 0.0 : intensity, 0.0, 1e6)) * 0.25f;
    // The window is grown by one pixel because a transparent pixel next to the data still has a
    // gradient.
    return convolve3x3(image, image.dataRect().grown(1, 1), [k](const Neighbourhood& r, int x, float* out) {
        float brightest = 0;
        for (int c = 0; c < 3; ++c) {
            const auto at = [&](const float* row, int dx) { return row[x + 4 * dx + c]; };
            const float gx = (at(r.above, 1) - at(r.above, -1)) + 2.0f * (at(r.here, 1) - at(r.here, -1)) +
                             (at(r.below, 1) - at(r.below, -1));
            const float gy = (at(r.above, -1) - at(r.below, -1)) + 2.0f * (at(r.above, 0) - at(r.below, 0)) +
                             (at(r.above, 1) - at(r.below, 1));
            out[c] = k * std::sqrt(gx * gx + gy * gy);
            brightest = std::max(brightest, out[c]);
        }
        // The source alpha comes from the same pixel.
        out[3] = std::clamp(std::max(r.here[x + 3], brightest), 0.0f, 1.0f);
    });
}

Image emboss(const Image& image, double strengthIn) {
    if (image.isEmpty()) return image;
    const float s = float(std::clamp(std::isnan(strengthIn) ? 0.0 : strengthIn, -1e6, 1e6));
    // Weights by row (above, here, below) and column (left, centre, right).
    const float w[3][3] = {{-2 * s, -s, 0}, {-s, s, s}, {0, s, 2 * s}};
    // The window is not grown: outside the data the alpha is 0, and the clamp to [0, alpha] would
    // make those pixels transparent anyway.
    return convolve3x3(image, image.dataRect(), [&w](const Neighbourhood& r, int x, float* out) {
        const float alpha = std::clamp(r.here[x + 3], 0.0f, 1.0f);
        const float* rows[3] = {r.above, r.here, r.below};
        for (int c = 0; c < 3; ++c) {
            float sum = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) sum += w[j][i] * rows[j][x + 4 * (i - 1) + c];
            // The nine weights add to 0, so a flat area sums to 0 and comes out as 0.5·alpha,
            // mid-grey.
            out[c] = std::clamp(sum + 0.5f * alpha, 0.0f, alpha);
        }
        out[3] = alpha;
    });
}

Image dotScreen(const Image& image, Vec2 c, double angle, double widthIn, double sharpnessIn) {
    if (!finite(c) || image.isEmpty()) return image;
    const double width = std::isnan(widthIn) ? 1.0 : std::clamp(widthIn, 1.0, 1e9);
    const double sharpness = std::isnan(sharpnessIn) ? 0.0 : std::clamp(sharpnessIn, 0.0, 1.0);
    const double theta = std::isfinite(angle) ? angle : 0.0;
    const double cs = std::cos(theta), sn = std::sin(theta), k = 2 * 3.141592653589793 / width;
    // e is half the ramp width; the floor keeps the division by 2e finite at sharpness 1.
    const double e = std::max(0.5 * (1 - sharpness), 5e-5);
    return generateRows(image.extent(), image.dataRect(), 8, [&](int y, int x0, int n, float* out) {
        const float* in = img::readRow(image, y, x0, x0 + n, out);
        const double dy = y + 0.5 - c.y;
        for (int i = 0; i < n; ++i) {
            const float* p = in + 4 * i;
            const float a = std::clamp(p[3], 0.0f, 1.0f);
            float grey = 0;
            if (a > 0) {
                const double dx = x0 + i + 0.5 - c.x;
                const double u = cs * dx + sn * dy, v = -sn * dx + cs * dy;
                const double screen = 0.5 + 0.25 * (std::cos(k * u) + std::cos(k * v));
                const double luma = std::clamp((0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / a, 0.0, 1.0);
                const double t = e + screen * (1 - 2 * e);
                // Sharpness 0 gives e = 0.5, so T = 0.5 and grey = L: the screen has no effect.
                // Higher sharpness narrows the ramp around T.
                grey = float(std::clamp((luma - t) / (2 * e) + 0.5, 0.0, 1.0));
            }
            const float v = grey * a;
            float* o = out + 4 * i;
            o[0] = v, o[1] = v, o[2] = v, o[3] = a;
        }
    });
}

}  // namespace kavren::fx
