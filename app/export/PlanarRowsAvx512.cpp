// The fused conversion's rows thirty-two pixels at a time with AVX-512F (built with -mavx512f and
// chosen at run time). The same arithmetic as the AVX2 rows and the four-pixel loop, in the same
// order, so all builds give the same codes; sixteen scales fit one register.

#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 headers make their "undefined" vectors from themselves, which it then reports as
// read uninitialised (a known false alarm).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

#include <cstddef>

#include "app/export/PlanarRows.h"

namespace kavren::planar {

namespace {

struct Constants {
    __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f);
    __m512 linearEnd = _mm512_set1_ps(kLinearEnd), linearSlope = _mm512_set1_ps(kLinearSlope);
    __m512 offset = _mm512_set1_ps(kCurveOffset);
    __m512 fit[6];
    __m512 scales;
    __m512i mantissa = _mm512_set1_epi32(0x007fffff), unit = _mm512_set1_epi32(0x3f800000);
    __m512i bias = _mm512_set1_epi32(kScaleBias);

    explicit Constants(const float* table) : scales(_mm512_loadu_ps(table)) {
        for (int i = 0; i < 6; ++i) fit[i] = _mm512_set1_ps(kFit[i]);
    }
};

inline __m512 add(__m512 a, __m512 b) { return _mm512_add_ps(a, b); }
inline __m512 mul(__m512 a, __m512 b) { return _mm512_mul_ps(a, b); }

// Sixteen values in [0, 1] through the curve.
inline __m512 curve(const Constants& c, __m512 u) {
    const __m512i bits = _mm512_castps_si512(u);
    const __m512i index = _mm512_sub_epi32(_mm512_srli_epi32(bits, 23), c.bias);
    const __m512 t =
        _mm512_sub_ps(_mm512_castsi512_ps(_mm512_or_si512(_mm512_and_si512(bits, c.mantissa), c.unit)), c.one);
    __m512 p = c.fit[5];
    p = add(mul(p, t), c.fit[4]);
    p = add(mul(p, t), c.fit[3]);
    p = add(mul(p, t), c.fit[2]);
    p = add(mul(p, t), c.fit[1]);
    p = add(mul(p, t), c.fit[0]);
    p = add(mul(p, t), c.one);
    const __m512 curved = add(mul(_mm512_permutexvar_ps(index, c.scales), p), c.offset);
    return _mm512_mask_mul_ps(curved, _mm512_cmp_ps_mask(u, c.linearEnd, _CMP_LE_OQ), u, c.linearSlope);
}

inline __m512 clamp01(const Constants& c, __m512 v) {
    // max(v, 0) gives 0 for a NaN v.
    return _mm512_min_ps(_mm512_max_ps(v, c.zero), c.one);
}

// Sixteen pixels as encoded colour over black, lane 4k + j holding pixel 4j + k.
struct Encoded {
    __m512 r, g, b;
};
[[gnu::always_inline]] inline Encoded encode(const Constants& c, const float* p) {
    const __m512 v0 = _mm512_loadu_ps(p), v1 = _mm512_loadu_ps(p + 16);
    const __m512 v2 = _mm512_loadu_ps(p + 32), v3 = _mm512_loadu_ps(p + 48);
    const __m512 t0 = _mm512_unpacklo_ps(v0, v1), t1 = _mm512_unpackhi_ps(v0, v1);
    const __m512 t2 = _mm512_unpacklo_ps(v2, v3), t3 = _mm512_unpackhi_ps(v2, v3);
    const __m512 red = _mm512_shuffle_ps(t0, t2, 0x44), green = _mm512_shuffle_ps(t0, t2, 0xEE);
    const __m512 blue = _mm512_shuffle_ps(t1, t3, 0x44);
    const __m512 a = clamp01(c, _mm512_shuffle_ps(t1, t3, 0xEE));
    // Opaque pixels (the usual final frame): c / 1 and e · 1 change nothing.
    if (_mm512_cmp_ps_mask(a, c.one, _CMP_EQ_OQ) == 0xffff)
        return {curve(c, clamp01(c, red)), curve(c, clamp01(c, green)), curve(c, clamp01(c, blue))};
    // Straight colour is c / α (nothing where α is 0); the result is multiplied by α again.
    const __m512 inv = _mm512_maskz_div_ps(_mm512_cmp_ps_mask(a, c.zero, _CMP_GT_OQ), c.one, a);
    const auto channel = [&](__m512 v) { return mul(curve(c, clamp01(c, mul(v, inv))), a); };
    return {channel(red), channel(green), channel(blue)};
}

inline __m512 weigh(__m512 base, float wr, float wg, float wb, const Encoded& e) {
    return add(add(add(base, mul(_mm512_set1_ps(wr), e.r)), mul(_mm512_set1_ps(wg), e.g)),
               mul(_mm512_set1_ps(wb), e.b));
}

// Sixteen luma codes in pixel order.
inline __m512i luma(const Coefficients& k, const Encoded& e) {
    const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm512_permutexvar_epi32(order, _mm512_cvttps_epi32(weigh(_mm512_set1_ps(k.yBase), k.yr, k.yg, k.yb, e)));
}

// Codes already within the word's range.
inline void store(std::uint8_t* out, __m512i codes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm512_cvtusepi32_epi8(codes));
}
inline void store(std::uint16_t* out, __m512i codes) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_cvtusepi32_epi16(codes));
}

inline Encoded sum(const Encoded& a, const Encoded& b) { return {add(a.r, b.r), add(a.g, b.g), add(a.b, b.b)}; }

// Sixteen chroma samples of thirty-two columns from the rows' encodings (columns 0–15 and 16–31 of
// the first and the last row), stored in order.
template <class Word>
inline void storeChroma(const Coefficients& k, const Encoded& first0, const Encoded& first1, const Encoded& last0,
                        const Encoded& last1, Word* u, Word* v) {
    // Lanes 0 + 1 of a group pair its columns 4j and 4j + 1, lanes 2 + 3 its columns 4j + 2 and 4j + 3.
    const auto pairs = [](__m512 x, __m512 y) {
        return add(_mm512_shuffle_f32x4(x, y, 0x88), _mm512_shuffle_f32x4(x, y, 0xDD));
    };
    const Encoded a = sum(first0, last0), b = sum(first1, last1);
    const Encoded s{pairs(a.r, b.r), pairs(a.g, b.g), pairs(a.b, b.b)};
    const __m512i order = _mm512_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m512 base = _mm512_set1_ps(k.cBase);
    store(u, _mm512_permutexvar_epi32(order, _mm512_cvttps_epi32(weigh(base, k.ur, k.ug, k.ub, s))));
    store(v, _mm512_permutexvar_epi32(order, _mm512_cvttps_epi32(weigh(base, k.vr, k.vg, k.vb, s))));
}

}  // namespace

int convertPairAvx512(const float* scales, const Coefficients& k, const float* top, const float* bottom, int count,
                      std::uint8_t* y0, std::uint8_t* y1, std::uint8_t* u, std::uint8_t* v) {
    const Constants c(scales);
    int x = 0;
    for (; x + 32 <= count; x += 32) {
        const std::ptrdiff_t at = std::ptrdiff_t(x) * 4;
        const Encoded t0 = encode(c, top + at), t1 = encode(c, top + at + 64);
        const Encoded b0 = encode(c, bottom + at), b1 = encode(c, bottom + at + 64);
        store(y0 + x, luma(k, t0));
        store(y0 + x + 16, luma(k, t1));
        store(y1 + x, luma(k, b0));
        store(y1 + x + 16, luma(k, b1));
        storeChroma(k, t0, t1, b0, b1, u + x / 2, v + x / 2);
    }
    return x;
}

int convertRowAvx512(const float* scales, const Coefficients& k, const float* row, int count, std::uint16_t* y,
                     std::uint16_t* u, std::uint16_t* v) {
    const Constants c(scales);
    int x = 0;
    for (; x + 32 <= count; x += 32) {
        const std::ptrdiff_t at = std::ptrdiff_t(x) * 4;
        const Encoded e0 = encode(c, row + at), e1 = encode(c, row + at + 64);
        store(y + x, luma(k, e0));
        store(y + x + 16, luma(k, e1));
        // A 2 × 1 block counts twice, as the four-pixel loop has it.
        storeChroma(k, e0, e1, e0, e1, u + x / 2, v + x / 2);
    }
    return x;
}

}  // namespace kavren::planar
