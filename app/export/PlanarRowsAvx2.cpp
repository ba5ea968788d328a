// The fused conversion's rows sixteen pixels at a time with AVX2 (built with -mavx2 and chosen at
// run time). Lane for lane the arithmetic of the four-pixel loop in PlanarConversion.cpp, in the
// same order and without fused multiply-adds, so the two builds give the same codes.

#include <immintrin.h>

#include <cstddef>

#include "app/export/PlanarRows.h"

namespace kavren::planar {

namespace {

struct Constants {
    __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    __m256 linearEnd = _mm256_set1_ps(kLinearEnd), linearSlope = _mm256_set1_ps(kLinearSlope);
    __m256 offset = _mm256_set1_ps(kCurveOffset);
    __m256 fit[6];
    __m256 scalesLow, scalesHigh;
    __m256i mantissa = _mm256_set1_epi32(0x007fffff), unit = _mm256_set1_epi32(0x3f800000);
    __m256i bias = _mm256_set1_epi32(kScaleBias);

    explicit Constants(const float* scales)
        : scalesLow(_mm256_loadu_ps(scales)), scalesHigh(_mm256_loadu_ps(scales + 8)) {
        for (int i = 0; i < 6; ++i) fit[i] = _mm256_set1_ps(kFit[i]);
    }
};

inline __m256 add(__m256 a, __m256 b) { return _mm256_add_ps(a, b); }
inline __m256 mul(__m256 a, __m256 b) { return _mm256_mul_ps(a, b); }

// Eight values in [0, 1] through the curve.
inline __m256 curve(const Constants& c, __m256 u) {
    const __m256i bits = _mm256_castps_si256(u);
    const __m256i index = _mm256_sub_epi32(_mm256_srli_epi32(bits, 23), c.bias);
    const __m256 t =
        _mm256_sub_ps(_mm256_castsi256_ps(_mm256_or_si256(_mm256_and_si256(bits, c.mantissa), c.unit)), c.one);
    __m256 p = c.fit[5];
    p = add(mul(p, t), c.fit[4]);
    p = add(mul(p, t), c.fit[3]);
    p = add(mul(p, t), c.fit[2]);
    p = add(mul(p, t), c.fit[1]);
    p = add(mul(p, t), c.fit[0]);
    p = add(mul(p, t), c.one);
    // Bit 3 of the index picks the upper eight scales.
    const __m256 scale =
        _mm256_blendv_ps(_mm256_permutevar8x32_ps(c.scalesLow, index), _mm256_permutevar8x32_ps(c.scalesHigh, index),
                         _mm256_castsi256_ps(_mm256_slli_epi32(index, 28)));
    const __m256 curved = add(mul(scale, p), c.offset);
    return _mm256_blendv_ps(curved, mul(u, c.linearSlope), _mm256_cmp_ps(u, c.linearEnd, _CMP_LE_OQ));
}

inline __m256 clamp01(const Constants& c, __m256 v) {
    // max(v, 0) gives 0 for a NaN v.
    return _mm256_min_ps(_mm256_max_ps(v, c.zero), c.one);
}

// Eight pixels as encoded colour over black, lanes holding pixels 0, 2, 4, 6, 1, 3, 5, 7.
struct Encoded {
    __m256 r, g, b;
};
[[gnu::always_inline]] inline Encoded encode(const Constants& c, const float* p) {
    const __m256 v0 = _mm256_loadu_ps(p), v1 = _mm256_loadu_ps(p + 8);
    const __m256 v2 = _mm256_loadu_ps(p + 16), v3 = _mm256_loadu_ps(p + 24);
    const __m256 t0 = _mm256_unpacklo_ps(v0, v1), t1 = _mm256_unpackhi_ps(v0, v1);
    const __m256 t2 = _mm256_unpacklo_ps(v2, v3), t3 = _mm256_unpackhi_ps(v2, v3);
    const __m256 red = _mm256_shuffle_ps(t0, t2, 0x44), green = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 blue = _mm256_shuffle_ps(t1, t3, 0x44);
    const __m256 a = clamp01(c, _mm256_shuffle_ps(t1, t3, 0xEE));
    // Opaque pixels (the usual final frame): c / 1 and e · 1 change nothing.
    if (_mm256_movemask_ps(_mm256_cmp_ps(a, c.one, _CMP_EQ_OQ)) == 0xff)
        return {curve(c, clamp01(c, red)), curve(c, clamp01(c, green)), curve(c, clamp01(c, blue))};
    // Straight colour is c / α (nothing where α is 0); the result is multiplied by α again.
    const __m256 inv = _mm256_and_ps(_mm256_cmp_ps(a, c.zero, _CMP_GT_OQ), _mm256_div_ps(c.one, a));
    const auto channel = [&](__m256 v) { return mul(curve(c, clamp01(c, mul(v, inv))), a); };
    return {channel(red), channel(green), channel(blue)};
}

inline __m256 weigh(__m256 base, float wr, float wg, float wb, const Encoded& e) {
    return add(add(add(base, mul(_mm256_set1_ps(wr), e.r)), mul(_mm256_set1_ps(wg), e.g)),
               mul(_mm256_set1_ps(wb), e.b));
}

// Sixteen luma values (two vectors in the encoded order) as codes in pixel order, 16-bit.
inline void lumaWords(const Coefficients& k, const Encoded& a, const Encoded& b, __m128i& low, __m128i& high) {
    const __m256 base = _mm256_set1_ps(k.yBase);
    const __m256i codes = _mm256_packus_epi32(_mm256_cvttps_epi32(weigh(base, k.yr, k.yg, k.yb, a)),
                                              _mm256_cvttps_epi32(weigh(base, k.yr, k.yg, k.yb, b)));
    // Even pixels in the lower lane, odd ones in the upper.
    const __m128i even = _mm256_castsi256_si128(codes), odd = _mm256_extracti128_si256(codes, 1);
    low = _mm_unpacklo_epi16(even, odd);
    high = _mm_unpackhi_epi16(even, odd);
}

// Eight chroma samples of sixteen columns from the row sums `a` (columns 0–7) and `b` (8–15) as
// 16-bit codes: u in the lower lane, v in the upper.
inline __m256i chromaWords(const Coefficients& k, const Encoded& a, const Encoded& b) {
    const auto pairs = [](__m256 x, __m256 y) {
        return add(_mm256_permute2f128_ps(x, y, 0x20), _mm256_permute2f128_ps(x, y, 0x31));
    };
    const Encoded s{pairs(a.r, b.r), pairs(a.g, b.g), pairs(a.b, b.b)};
    const __m256 base = _mm256_set1_ps(k.cBase);
    const __m256i codes = _mm256_packus_epi32(_mm256_cvttps_epi32(weigh(base, k.ur, k.ug, k.ub, s)),
                                              _mm256_cvttps_epi32(weigh(base, k.vr, k.vg, k.vb, s)));
    return _mm256_permute4x64_epi64(codes, 0xD8);
}

inline Encoded sum(const Encoded& a, const Encoded& b) { return {add(a.r, b.r), add(a.g, b.g), add(a.b, b.b)}; }

}  // namespace

int convertPairAvx2(const float* scales, const Coefficients& k, const float* top, const float* bottom, int count,
                    std::uint8_t* y0, std::uint8_t* y1, std::uint8_t* u, std::uint8_t* v) {
    const Constants c(scales);
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const std::ptrdiff_t at = std::ptrdiff_t(x) * 4;
        const Encoded t0 = encode(c, top + at), t1 = encode(c, top + at + 32);
        const Encoded b0 = encode(c, bottom + at), b1 = encode(c, bottom + at + 32);
        __m128i low, high;
        lumaWords(k, t0, t1, low, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y0 + x), _mm_packus_epi16(low, high));
        lumaWords(k, b0, b1, low, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y1 + x), _mm_packus_epi16(low, high));
        const __m256i words = chromaWords(k, sum(t0, b0), sum(t1, b1));
        const __m256i bytes = _mm256_packus_epi16(words, words);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2), _mm256_extracti128_si256(bytes, 1));
    }
    return x;
}

int convertRowAvx2(const float* scales, const Coefficients& k, const float* row, int count, std::uint16_t* y,
                   std::uint16_t* u, std::uint16_t* v) {
    const Constants c(scales);
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const std::ptrdiff_t at = std::ptrdiff_t(x) * 4;
        const Encoded e0 = encode(c, row + at), e1 = encode(c, row + at + 32);
        __m128i low, high;
        lumaWords(k, e0, e1, low, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y + x), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y + x + 8), high);
        // A 2 × 1 block counts twice, as the four-pixel loop has it.
        const __m256i words = chromaWords(k, sum(e0, e0), sum(e1, e1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(u + x / 2), _mm256_castsi256_si128(words));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + x / 2), _mm256_extracti128_si256(words, 1));
    }
    return x;
}

}  // namespace kavren::planar
