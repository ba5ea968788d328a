/*
 * Gives each integer lattice point a colour hashed from its position, and reads that field
 * bilinearly one row at a time. rowKey hashes the row index once per row, pointHash mixes the
 * column into it, and colourOf cuts the 64-bit result into three fractions. walkRow serves both
 * the colour sampler and the weighted luma accumulator, handing them each sample's four corners
 * and weights. Nothing persists between calls, so equal coordinates always give equal values.
 */
#include "app/render/effects/GeneratorEffectsNoise.h"

#include <algorithm>
#include <cmath>

namespace kavren::fx {

namespace {

using namespace img::simd;

// A 64-bit finaliser with full avalanche: every input bit flips about half of the output bits.
inline std::uint64_t mix(std::uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

inline std::uint64_t rowKey(std::int64_t j) { return mix(std::uint64_t(j) * 0xd6e8feb86659fd93ULL); }
inline std::uint64_t pointHash(std::int64_t i, std::uint64_t row) { return mix(std::uint64_t(i) ^ row); }

// 2^-21 turns a 21-bit field into [0, 1); the largest field gives 1 − 2^-21.
constexpr float kUnit = 1.0f / float(1 << 21);

inline f4 colourOf(std::uint64_t h) {
    // Red takes bits 43–63, green bits 22–42 and blue bits 1–21; bit 0 is unused.
    return f4{float(h >> 43) * kUnit, float((h >> 22) & 0x1fffff) * kUnit, float((h >> 1) & 0x1fffff) * kUnit, 1.0f};
}

inline float lumaOf(std::uint64_t h) {
    const f4 c = colourOf(h);
    return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
}

constexpr double kReach = 1099511627776.0;  // 2^40

// Holding to ±2^40 keeps floor() well inside std::int64_t, and doubles that large still keep
// fractional digits for the weights.
inline double held(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kReach, kReach); }

// Walks n bilinear samples along a row, keeping the two lattice columns around the current sample
// and sliding them when the sample crosses into the next cell. value(i, rowKey) gives a lattice
// value; emit(k, top-left, top-right, bottom-left, bottom-right, wx, wy) receives the corners.
template <class T, class Value, class Emit>
void walkRow(double u0, double du, double vIn, int n, Value value, Emit emit) {
    const double v = held(vIn);
    const double fv = std::floor(v);
    const std::int64_t j = std::int64_t(fv);
    const float wy = float(v - fv);
    const std::uint64_t rowA = rowKey(j), rowB = rowKey(j + 1);
    bool have = false;
    std::int64_t ci = 0;
    T a0{}, a1{}, b0{}, b1{};
    for (int k = 0; k < n; ++k) {
        const double u = held(u0 + double(k) * du);
        const double fu = std::floor(u);
        const std::int64_t i = std::int64_t(fu);
        // With u0 = 0 and du = 0.3, samples 0 to 0.9 stay in cell 0 and hash nothing new; at 1.2
        // the cell is ci + 1, so the right column slides left and only column 2 is hashed. A jump
        // of more cells, or a step backwards, hashes both columns again.
        if (!have || i != ci) {
            if (have && i == ci + 1) {
                a0 = b0, a1 = b1;
            } else {
                a0 = value(i, rowA), a1 = value(i, rowB);
            }
            b0 = value(i + 1, rowA), b1 = value(i + 1, rowB);
            ci = i, have = true;
        }
        // b0 is the next column of row j and a1 the same column of row j + 1, matching emit's
        // (p00, p10, p01, p11).
        emit(k, a0, b0, a1, b1, float(u - fu), wy);
    }
}

}  // namespace

f4 latticeColour(std::int64_t i, std::int64_t j) { return colourOf(pointHash(i, rowKey(j))); }

float latticeLuma(std::int64_t i, std::int64_t j) { return lumaOf(pointHash(i, rowKey(j))); }

void sampleNoiseRow(double u0, double du, double v, int n, float* out) {
    walkRow<f4>(
        u0, du, v, n, [](std::int64_t i, std::uint64_t row) { return colourOf(pointHash(i, row)); },
        [&](int k, f4 p00, f4 p10, f4 p01, f4 p11, float wx, float wy) {
            const f4 x = splat(wx);
            const f4 lower = p00 + (p10 - p00) * x, upper = p01 + (p11 - p01) * x;
            store(out + 4 * k, lower + (upper - lower) * splat(wy));
        });
}

void accumulateNoiseLuma(double u0, double du, double v, int n, float weight, float* acc) {
    walkRow<float>(
        u0, du, v, n, [](std::int64_t i, std::uint64_t row) { return lumaOf(pointHash(i, row)); },
        [&](int k, float p00, float p10, float p01, float p11, float wx, float wy) {
            const float lower = p00 + (p10 - p00) * wx, upper = p01 + (p11 - p01) * wx;
            acc[k] += (lower + (upper - lower) * wy) * weight;
        });
}

}  // namespace kavren::fx
