#include "app/export/PlanarConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/engine/Parallel.h"
#include "app/engine/Srgb.h"

namespace kavren {

namespace {

// BT.709 luma weights.
constexpr double kKr = 0.2126, kKb = 0.0722, kKg = 1 - kKr - kKb;

// The 8-bit codes of limited range; 10-bit ones are four times these.
struct Scale {
    double lumaBase, lumaRange, chromaBase, chromaRange;
};
Scale scaleOf(PlanarLayout layout) {
    const double k = layout == PlanarLayout::yuv422p10 ? 4 : 1;
    return {16 * k, 219 * k, 128 * k, 224 * k};
}

bool halvesRows(PlanarLayout layout) { return layout == PlanarLayout::yuv420p; }

// The encoded colour of one premultiplied pixel over black, by the plain formula.
void encodedOverBlack(const img::Pixel& p, double out[3]) {
    const double a = std::min<double>(p.a, 1.0);
    const float c[3] = {p.r, p.g, p.b};
    for (int i = 0; i < 3; ++i) {
        if (!(a > 0) || std::isnan(c[i])) {
            out[i] = 0;
            continue;
        }
        const double u = std::clamp(double(c[i]) / a, 0.0, 1.0);
        out[i] = double(img::linearToSrgb(float(u))) * a;
    }
}

template <class Word>
void put(const media::PicturePlanes& picture, int plane, int x, int y, double value) {
    Word* row = reinterpret_cast<Word*>(picture.data[plane] + std::ptrdiff_t(y) * picture.stride[plane]);
    row[x] = Word(std::floor(value + 0.5));
}

template <class Word>
void referenceInto(const img::Image& frame, int width, int height, PlanarLayout layout,
                   const media::PicturePlanes& picture) {
    const Scale s = scaleOf(layout);
    // The frame's pixel under picture pixel (x, y), top row first, the last ones repeated.
    const auto encodedAt = [&](int x, int y, double out[3]) {
        encodedOverBlack(frame.at(std::min(x, width - 1), height - 1 - std::min(y, height - 1)), out);
    };
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            double e[3];
            encodedAt(x, y, e);
            put<Word>(picture, 0, x, y, s.lumaBase + s.lumaRange * (kKr * e[0] + kKg * e[1] + kKb * e[2]));
        }
    const int rowsPerChroma = halvesRows(layout) ? 2 : 1;
    for (int cy = 0; cy < picture.height / rowsPerChroma; ++cy)
        for (int cx = 0; cx < picture.width / 2; ++cx) {
            double sum[3] = {0, 0, 0};
            for (int dy = 0; dy < rowsPerChroma; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    double e[3];
                    encodedAt(2 * cx + dx, cy * rowsPerChroma + dy, e);
                    for (int i = 0; i < 3; ++i) sum[i] += e[i] / (2 * rowsPerChroma);
                }
            const double luma = kKr * sum[0] + kKg * sum[1] + kKb * sum[2];
            put<Word>(picture, 1, cx, cy, s.chromaBase + s.chromaRange * (sum[2] - luma) / (2 * (1 - kKb)));
            put<Word>(picture, 2, cx, cy, s.chromaBase + s.chromaRange * (sum[0] - luma) / (2 * (1 - kKr)));
        }
}

// The sRGB curve over [0, 1] in 4096 steps, read with linear interpolation: within 2e-5 of the
// curve, a twentieth of a 10-bit code.
constexpr int kSteps = 4096;
const std::array<float, kSteps + 2>& curveTable() {
    static const std::array<float, kSteps + 2> table = [] {
        std::array<float, kSteps + 2> t{};
        for (int i = 0; i <= kSteps; ++i) t[std::size_t(i)] = img::linearToSrgb(float(double(i) / kSteps));
        t[kSteps + 1] = t[kSteps];
        return t;
    }();
    return table;
}

inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN to 0

inline float curve(const float* t, float u) {
    const float f = u * float(kSteps);
    const int i = int(f);
    const float frac = f - float(i);
    return t[i] + (t[i + 1] - t[i]) * frac;
}

// One row of the picture as encoded colour over black, in planes r, g, b of `count` floats each,
// the frame's last column repeated past its width.
void encodeRow(const float* t, const float* px, int width, int count, float* r, float* g, float* b) {
    for (int x = 0; x < width; ++x, px += 4) {
        const float a = px[3];
        if (a >= 1.0f) {
            r[x] = curve(t, clamp01(px[0]));
            g[x] = curve(t, clamp01(px[1]));
            b[x] = curve(t, clamp01(px[2]));
        } else if (a > 0.0f) {
            const float inv = 1.0f / a;
            r[x] = curve(t, clamp01(px[0] * inv)) * a;
            g[x] = curve(t, clamp01(px[1] * inv)) * a;
            b[x] = curve(t, clamp01(px[2] * inv)) * a;
        } else {
            r[x] = g[x] = b[x] = 0.0f;
        }
    }
    for (int x = width; x < count; ++x) r[x] = r[width - 1], g[x] = g[width - 1], b[x] = b[width - 1];
}

struct Coefficients {
    float yBase, yr, yg, yb;
    float cBase, ur, ug, ub, vr, vg, vb;
};

Coefficients coefficientsOf(PlanarLayout layout, float chromaShare) {
    const Scale s = scaleOf(layout);
    const double u = s.chromaRange / (2 * (1 - kKb)), v = s.chromaRange / (2 * (1 - kKr));
    // Rounding to nearest is a truncation of the value plus a half.
    return {float(s.lumaBase + 0.5),
            float(s.lumaRange * kKr),
            float(s.lumaRange * kKg),
            float(s.lumaRange * kKb),
            float(s.chromaBase + 0.5),
            float(-u * kKr * chromaShare),
            float(-u * kKg * chromaShare),
            float(u * (1 - kKb) * chromaShare),
            float(v * (1 - kKr) * chromaShare),
            float(-v * kKg * chromaShare),
            float(-v * kKb * chromaShare)};
}

template <class Word>
void fastInto(const img::Image& frame, int width, int height, PlanarLayout layout,
              const media::PicturePlanes& picture) {
    const int rowsPerChroma = halvesRows(layout) ? 2 : 1;
    const int codedWidth = picture.width;
    // Chroma sums four samples: a 2 × 2 block, or a 2 × 1 block counted twice.
    const Coefficients k = coefficientsOf(layout, 0.25f);
    const float* t = curveTable().data();
    const auto rowOf = [&](int plane, int y) {
        return reinterpret_cast<Word*>(picture.data[plane] + std::ptrdiff_t(y) * picture.stride[plane]);
    };
    img::parallelRows(0, picture.height / rowsPerChroma, std::int64_t{codedWidth} * rowsPerChroma, [&](int ca, int cb) {
        img::RowScratch read(1, width);
        float* encoded = img::threadScratch<float, 1>(std::size_t(codedWidth) * 6);
        float* planes[2][3];
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) planes[r][c] = encoded + std::size_t(codedWidth) * std::size_t(r * 3 + c);
        for (int cy = ca; cy < cb; ++cy) {
            for (int dy = 0; dy < rowsPerChroma; ++dy) {
                const int y = cy * rowsPerChroma + dy;
                const float* src = img::readRow(frame, height - 1 - std::min(y, height - 1), 0, width, read[0]);
                float *r = planes[dy][0], *g = planes[dy][1], *b = planes[dy][2];
                encodeRow(t, src, width, codedWidth, r, g, b);
                Word* luma = rowOf(0, y);
                for (int x = 0; x < codedWidth; ++x) luma[x] = Word(k.yBase + k.yr * r[x] + k.yg * g[x] + k.yb * b[x]);
            }
            Word* u = rowOf(1, cy);
            Word* v = rowOf(2, cy);
            const int last = rowsPerChroma - 1;
            for (int cx = 0; cx < codedWidth / 2; ++cx) {
                const int x = 2 * cx;
                const float r = planes[0][0][x] + planes[0][0][x + 1] + planes[last][0][x] + planes[last][0][x + 1];
                const float g = planes[0][1][x] + planes[0][1][x + 1] + planes[last][1][x] + planes[last][1][x + 1];
                const float b = planes[0][2][x] + planes[0][2][x + 1] + planes[last][2][x] + planes[last][2][x + 1];
                u[cx] = Word(k.cBase + k.ur * r + k.ug * g + k.ub * b);
                v[cx] = Word(k.cBase + k.vr * r + k.vg * g + k.vb * b);
            }
        }
    });
}

}  // namespace

std::optional<PlanarLayout> planarLayout(media::MovieCodec codec) {
    switch (codec) {
    case media::MovieCodec::h264:
    case media::MovieCodec::hevc: return PlanarLayout::yuv420p;
    case media::MovieCodec::prores422:
    case media::MovieCodec::prores422HQ: return PlanarLayout::yuv422p10;
    case media::MovieCodec::prores4444: return std::nullopt;
    }
    return std::nullopt;
}

void convertToPlanar(const img::Image& frame, int width, int height, PlanarLayout layout,
                     const media::PicturePlanes& picture) {
    if (layout == PlanarLayout::yuv420p)
        fastInto<std::uint8_t>(frame, width, height, layout, picture);
    else
        fastInto<std::uint16_t>(frame, width, height, layout, picture);
}

void convertToPlanarReference(const img::Image& frame, int width, int height, PlanarLayout layout,
                              const media::PicturePlanes& picture) {
    if (layout == PlanarLayout::yuv420p)
        referenceInto<std::uint8_t>(frame, width, height, layout, picture);
    else
        referenceInto<std::uint16_t>(frame, width, height, layout, picture);
}

}  // namespace kavren
