#include "app/export/PlanarConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "app/engine/CpuFeatures.h"
#include "app/engine/Parallel.h"
#include "app/engine/Simd.h"
#include "app/engine/Srgb.h"
#include "app/export/PlanarRows.h"

namespace kavren {

namespace {

using img::simd::f4;
using img::simd::i4;
namespace simd = img::simd;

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

// The scales of the curve's fit (PlanarRows.h), each nudged by a few ulps so that the fit gives the
// engine's curve exactly at its power of two (where the fit's bracket is 1): round values such as 1
// and ½ over ½ alpha fall on exact halves of a code and must round as the formula does.
const std::array<float, 16>& curveScales() {
    static const std::array<float, 16> scales = [] {
        std::array<float, 16> s{};
        for (int i = 0; i < 16; ++i) {
            const float power = std::ldexp(1.0f, i - 12), want = img::linearToSrgb(power);
            const auto error = [&](float scale) { return std::fabs(scale + planar::kCurveOffset - want); };
            float best = float(1.055 * std::exp2(5.0 * (i - 12) / 12));
            float candidate = best;
            for (int k = 0; k < 4; ++k) candidate = std::nextafter(candidate, 0.0f);
            for (int k = 0; k < 9; ++k, candidate = std::nextafter(candidate, 2.0f))
                if (error(candidate) < error(best)) best = candidate;
            s[std::size_t(i)] = best;
        }
        return s;
    }();
    return scales;
}

// Four values in [0, 1] through the curve, as the vector rows compute it.
inline f4 curve(const std::array<float, 16>& scales, f4 u) {
    i4 bits;
    std::memcpy(&bits, &u, sizeof bits);
    const i4 index = ((bits >> 23) & 0x1ff) - planar::kScaleBias;
    const i4 m = (bits & 0x007fffff) | 0x3f800000;
    f4 t;
    std::memcpy(&t, &m, sizeof t);
    t -= 1.0f;
    f4 p = simd::splat(planar::kFit[5]);
    for (int i = 4; i >= 0; --i) p = p * t + planar::kFit[i];
    p = p * t + 1.0f;
    const f4 scale = {scales[std::size_t(index[0] & 15)], scales[std::size_t(index[1] & 15)],
                      scales[std::size_t(index[2] & 15)], scales[std::size_t(index[3] & 15)]};
    const f4 curved = scale * p + planar::kCurveOffset;
    return u <= planar::kLinearEnd ? u * planar::kLinearSlope : curved;
}

// Columns [from, width) of one row of the picture as encoded colour over black, in planes r, g, b
// of `count` floats each (room for a multiple of four), the frame's last column repeated past its
// width; `from` (a multiple of four below `width`) is where the vector rows stopped.
void encodeRow(const std::array<float, 16>& scales, const float* px, int from, int width, int count, float* r, float* g,
               float* b) {
    float last[16];
    for (int x = from; x < width; x += 4) {
        const float* p = px + std::ptrdiff_t(x) * 4;
        if (x + 4 > width) {  // the frame's last pixels, the remaining lanes repeating the very last
            for (int q = 0; q < 4; ++q)
                std::memcpy(last + 4 * q, px + std::ptrdiff_t(std::min(x + q, width - 1)) * 4, 16);
            p = last;
        }
        const f4 p0 = simd::load(p), p1 = simd::load(p + 4), p2 = simd::load(p + 8), p3 = simd::load(p + 12);
        const f4 t0 = __builtin_shufflevector(p0, p1, 0, 4, 1, 5), t1 = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);
        const f4 t2 = __builtin_shufflevector(p0, p1, 2, 6, 3, 7), t3 = __builtin_shufflevector(p2, p3, 2, 6, 3, 7);
        const f4 red = __builtin_shufflevector(t0, t1, 0, 1, 4, 5), green = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
        const f4 blue = __builtin_shufflevector(t2, t3, 0, 1, 4, 5),
                 alpha = __builtin_shufflevector(t2, t3, 2, 3, 6, 7);
        // Straight colour is c / α (nothing where α is 0, or NaN); the result is multiplied by α again.
        const f4 a = simd::clamp01(alpha);
        const f4 inv = a > 0.0f ? 1.0f / (a > 0.0f ? a : simd::splat(1.0f)) : simd::splat(0.0f);
        simd::store(r + x, curve(scales, simd::clamp01(red * inv)) * a);
        simd::store(g + x, curve(scales, simd::clamp01(green * inv)) * a);
        simd::store(b + x, curve(scales, simd::clamp01(blue * inv)) * a);
    }
    for (int x = width; x < count; ++x) r[x] = r[width - 1], g[x] = g[width - 1], b[x] = b[width - 1];
}

planar::Coefficients coefficientsOf(PlanarLayout layout, float chromaShare) {
    const Scale s = scaleOf(layout);
    const double u = s.chromaRange / (2 * (1 - kKb)), v = s.chromaRange / (2 * (1 - kKr));
    // Rounding to nearest is a truncation of the value plus a half.
    return {float(s.lumaBase + 0.5),       float(s.lumaRange * kKr),           float(s.lumaRange * kKg),
            float(s.lumaRange * kKb),      float(s.chromaBase + 0.5),          float(-u * kKr * chromaShare),
            float(-u * kKg * chromaShare), float(u * (1 - kKb) * chromaShare), float(v * (1 - kKr) * chromaShare),
            float(-v * kKg * chromaShare), float(-v * kKb * chromaShare)};
}

// Four samples (values already offset by a half, within the word's range) truncated to codes, of
// which the first `room` are stored.
using Bytes4 = std::uint8_t __attribute__((vector_size(4)));
using Words4 = std::uint16_t __attribute__((vector_size(8)));
template <class Word>
inline void storeCodes(Word* out, f4 v, int room) {
    using Words = std::conditional_t<sizeof(Word) == 1, Bytes4, Words4>;
    const Words codes = __builtin_convertvector(__builtin_convertvector(v, i4), Words);
    std::memcpy(out, &codes, sizeof(Word) * std::size_t(std::min(room, 4)));
}

// The vector rows of one chroma row: columns [0, n) of its one or two picture rows; returns n.
int vectorRows(PlanarBuild build, const std::array<float, 16>& scales, const planar::Coefficients& k,
               const float* const src[2], int count, std::uint8_t* const luma[2], std::uint8_t* u, std::uint8_t* v) {
    const auto run = build == PlanarBuild::avx512 ? planar::convertPairAvx512 : planar::convertPairAvx2;
    return run(scales.data(), k, src[0], src[1], count, luma[0], luma[1], u, v);
}
int vectorRows(PlanarBuild build, const std::array<float, 16>& scales, const planar::Coefficients& k,
               const float* const src[2], int count, std::uint16_t* const luma[2], std::uint16_t* u, std::uint16_t* v) {
    const auto run = build == PlanarBuild::avx512 ? planar::convertRowAvx512 : planar::convertRowAvx2;
    return run(scales.data(), k, src[0], count, luma[0], u, v);
}

template <class Word>
void fastInto(const img::Image& frame, int width, int height, PlanarLayout layout, const media::PicturePlanes& picture,
              PlanarBuild build) {
    const int rowsPerChroma = halvesRows(layout) ? 2 : 1;
    const int codedWidth = picture.width;
    // Chroma sums four samples: a 2 × 2 block, or a 2 × 1 block counted twice.
    const planar::Coefficients k = coefficientsOf(layout, 0.25f);
    const std::array<float, 16>& scales = curveScales();
    const auto rowOf = [&](int plane, int y) {
        return reinterpret_cast<Word*>(picture.data[plane] + std::ptrdiff_t(y) * picture.stride[plane]);
    };
    // Encoded rows hold whole vectors: the coded width rounded up to a multiple of eight.
    const int padded = (codedWidth + 7) / 8 * 8;
    // The vector rows leave the baseline loop at least the last column, whose value it repeats.
    const int runEnd = build == PlanarBuild::baseline ? 0 : codedWidth > width ? width - 1 : width;
    img::parallelRows(0, picture.height / rowsPerChroma, std::int64_t{codedWidth} * rowsPerChroma, [&](int ca, int cb) {
        img::RowScratch read(2, width);
        float* encoded = img::threadScratch<float, 1>(std::size_t(padded) * 6);
        float* planes[2][3];
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) planes[r][c] = encoded + std::size_t(padded) * std::size_t(r * 3 + c);
        for (int cy = ca; cy < cb; ++cy) {
            const float* src[2];
            Word* luma[2];
            for (int dy = 0; dy < rowsPerChroma; ++dy) {
                const int y = cy * rowsPerChroma + dy;
                src[dy] = img::readRow(frame, height - 1 - std::min(y, height - 1), 0, width, read[dy]);
                luma[dy] = rowOf(0, y);
            }
            if (rowsPerChroma == 1) src[1] = src[0], luma[1] = luma[0];
            Word* u = rowOf(1, cy);
            Word* v = rowOf(2, cy);
            const int done = runEnd > 0 ? vectorRows(build, scales, k, src, runEnd, luma, u, v) : 0;
            for (int dy = 0; dy < rowsPerChroma; ++dy) {
                float *r = planes[dy][0], *g = planes[dy][1], *b = planes[dy][2];
                encodeRow(scales, src[dy], done, width, padded, r, g, b);
                for (int x = done; x < codedWidth; x += 4) {
                    const f4 value =
                        k.yBase + k.yr * simd::load(r + x) + k.yg * simd::load(g + x) + k.yb * simd::load(b + x);
                    storeCodes(luma[dy] + x, value, codedWidth - x);
                }
            }
            const int last = rowsPerChroma - 1;
            // Four chroma samples from eight columns: the even and odd columns of two rows summed.
            const auto sum = [&](int c, int x) {
                const f4 a0 = simd::load(planes[0][c] + x), a1 = simd::load(planes[0][c] + x + 4);
                const f4 b0 = simd::load(planes[last][c] + x), b1 = simd::load(planes[last][c] + x + 4);
                const f4 a = a0 + b0, b = a1 + b1;
                return __builtin_shufflevector(a, b, 0, 2, 4, 6) + __builtin_shufflevector(a, b, 1, 3, 5, 7);
            };
            const int chromaWidth = codedWidth / 2;
            for (int x = done; x < codedWidth; x += 8) {
                const f4 r = sum(0, x), g = sum(1, x), b = sum(2, x);
                storeCodes(u + x / 2, k.cBase + k.ur * r + k.ug * g + k.ub * b, chromaWidth - x / 2);
                storeCodes(v + x / 2, k.cBase + k.vr * r + k.vg * g + k.vb * b, chromaWidth - x / 2);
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

bool planarBuildRuns(PlanarBuild build) {
    switch (build) {
    case PlanarBuild::baseline: return true;
    case PlanarBuild::avx2: return img::hasAvx2();
    case PlanarBuild::avx512: return img::hasAvx512();
    }
    return false;
}

void convertToPlanar(const img::Image& frame, int width, int height, PlanarLayout layout,
                     const media::PicturePlanes& picture) {
    PlanarBuild build = PlanarBuild::baseline;
    for (const PlanarBuild faster : {PlanarBuild::avx2, PlanarBuild::avx512})
        if (planarBuildRuns(faster)) build = faster;
    convertToPlanar(frame, width, height, layout, picture, build);
}

void convertToPlanar(const img::Image& frame, int width, int height, PlanarLayout layout,
                     const media::PicturePlanes& picture, PlanarBuild build) {
    if (layout == PlanarLayout::yuv420p)
        fastInto<std::uint8_t>(frame, width, height, layout, picture, build);
    else
        fastInto<std::uint16_t>(frame, width, height, layout, picture, build);
}

void convertToPlanarReference(const img::Image& frame, int width, int height, PlanarLayout layout,
                              const media::PicturePlanes& picture) {
    if (layout == PlanarLayout::yuv420p)
        referenceInto<std::uint8_t>(frame, width, height, layout, picture);
    else
        referenceInto<std::uint16_t>(frame, width, height, layout, picture);
}

}  // namespace kavren
