#pragma once

#include <cstdint>

// What the fused conversion's builds (PlanarConversion.cpp and its AVX2 and AVX-512 row kernels) share.
namespace kavren::planar {

// The sRGB curve is straight up to here (12.92 u).
inline constexpr float kLinearEnd = 0.0031308f;
inline constexpr float kLinearSlope = 12.92f;
// Above it, 1.055 u^(1/2.4) − 0.055 with u = (1 + t) · 2^e, t in [0, 1), is
// scales[e + 12] · (1 + t · R(t)) − 0.055: R is a degree-5 fit of ((1 + t)^(5/12) − 1) / t (the
// bracket within 1e-6 of (1 + t)^(5/12) in float, a thousandth of a 10-bit code, and exact at every
// power of two) and scales[i] = 1.055 · 2^(5 (i − 12) / 12). Indices are taken modulo 16; only
// e ≥ −9 is ever kept, so lookups stay in two AVX2 registers rather than a gathered table.
inline constexpr float kFit[6] = {0.41666534543037415f,  -0.1214311346411705f, 0.06294828653335571f,
                                  -0.03572574257850647f, 0.01600179262459278f, -0.003619434777647257f};
// Two ulps below −0.055: with it every power of two from 2^−8 to 1 has a scale (nudged by a few
// ulps) that gives the engine's curve there exactly.
inline constexpr float kCurveOffset = -0.0550000072f;
inline constexpr int kScaleBias = 127 - 12;

// Luma and chroma of limited range from encoded colour, the value and a half (rounding is then a
// truncation). Chroma weights take the sum of four samples.
struct Coefficients {
    float yBase, yr, yg, yb;
    float cBase, ur, ug, ub, vr, vg, vb;
};

// Converts columns [0, n) of the source rows (premultiplied RGBA floats), n the largest multiple of
// sixteen not above `count`, and returns n. Each is computed as the four-pixel loop in
// PlanarConversion.cpp does, bit for bit. Only on processors with AVX2.
// 4:2:0, 8-bit: rows `top` and `bottom` into luma rows `y0` and `y1` and one row of chroma.
int convertPairAvx2(const float* scales, const Coefficients& k, const float* top, const float* bottom, int count,
                    std::uint8_t* y0, std::uint8_t* y1, std::uint8_t* u, std::uint8_t* v);
// 4:2:2, 16-bit words: one row.
int convertRowAvx2(const float* scales, const Coefficients& k, const float* row, int count, std::uint16_t* y,
                   std::uint16_t* u, std::uint16_t* v);

// The same thirty-two pixels at a time (n a multiple of 32), on processors with AVX-512F.
int convertPairAvx512(const float* scales, const Coefficients& k, const float* top, const float* bottom, int count,
                      std::uint8_t* y0, std::uint8_t* y1, std::uint8_t* u, std::uint8_t* v);
int convertRowAvx512(const float* scales, const Coefficients& k, const float* row, int count, std::uint16_t* y,
                     std::uint16_t* u, std::uint16_t* v);

}  // namespace kavren::planar
