// The sRGB encoding of whole rows, eight pixels at a time with AVX2 (built with -mavx2 and chosen at
// run time). Lane for lane the arithmetic of the four-pixel loop in PlanarConversion.cpp.

#include <immintrin.h>

#include "app/export/PlanarRows.h"

namespace kavren::planar {

int encodeRunAvx2(const float* starts, const float* slopes, const float* px, int count, float* r, float* g, float* b) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), steps = _mm256_set1_ps(float(kSteps));
    // The transposed lanes come out as pixels 0, 2, 4, 6, 1, 3, 5, 7.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const float* p = px + std::ptrdiff_t(x) * 4;
        const __m256 v0 = _mm256_loadu_ps(p), v1 = _mm256_loadu_ps(p + 8);
        const __m256 v2 = _mm256_loadu_ps(p + 16), v3 = _mm256_loadu_ps(p + 24);
        const __m256 t0 = _mm256_unpacklo_ps(v0, v1), t1 = _mm256_unpackhi_ps(v0, v1);
        const __m256 t2 = _mm256_unpacklo_ps(v2, v3), t3 = _mm256_unpackhi_ps(v2, v3);
        const __m256 red = _mm256_permutevar8x32_ps(_mm256_shuffle_ps(t0, t2, 0x44), order);
        const __m256 green = _mm256_permutevar8x32_ps(_mm256_shuffle_ps(t0, t2, 0xEE), order);
        const __m256 blue = _mm256_permutevar8x32_ps(_mm256_shuffle_ps(t1, t3, 0x44), order);
        const __m256 alpha = _mm256_permutevar8x32_ps(_mm256_shuffle_ps(t1, t3, 0xEE), order);
        // max(v, 0) gives 0 for a NaN v.
        const __m256 a = _mm256_min_ps(_mm256_max_ps(alpha, zero), one);
        const __m256 inv = _mm256_and_ps(_mm256_cmp_ps(a, zero, _CMP_GT_OQ), _mm256_div_ps(one, a));
        const auto encode = [&](__m256 c) {
            const __m256 u = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(c, inv), zero), one);
            const __m256 f = _mm256_mul_ps(u, steps);
            const __m256i i = _mm256_cvttps_epi32(f);
            const __m256 frac = _mm256_sub_ps(f, _mm256_cvtepi32_ps(i));
            const __m256 start = _mm256_i32gather_ps(starts, i, 4), slope = _mm256_i32gather_ps(slopes, i, 4);
            return _mm256_mul_ps(_mm256_add_ps(start, _mm256_mul_ps(slope, frac)), a);
        };
        _mm256_storeu_ps(r + x, encode(red));
        _mm256_storeu_ps(g + x, encode(green));
        _mm256_storeu_ps(b + x, encode(blue));
    }
    return x;
}

}  // namespace kavren::planar
