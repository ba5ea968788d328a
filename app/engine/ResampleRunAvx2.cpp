// The general resample's inner run built for AVX2 (see ResampleRun.h and CMakeLists.txt). No
// inline library function is used: this build must lend nothing to the baseline one.

#include <cstdint>

#include <immintrin.h>

#include "app/engine/ResampleRun.h"

namespace kavren::img::resamplerun {

namespace {

// The bilinear blend of two pixels' texels, one pixel per 128-bit half, as the baseline loop
// writes it: (t00·(1 − fx) + t10·fx)·(1 − fy) + (t01·(1 − fx) + t11·fx)·fy.
inline __m256 blendPair(__m256 t00, __m256 t10, __m256 t01, __m256 t11, __m256 fx, __m256 fy) {
    // The weights 1 − fx and 1 − fy are rounded in float, and each product and sum is its own
    // instruction, in the formula's order, so every lane rounds as the scalar loop does.
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 gx = _mm256_sub_ps(one, fx), gy = _mm256_sub_ps(one, fy);
    const __m256 top = _mm256_add_ps(_mm256_mul_ps(t00, gx), _mm256_mul_ps(t10, fx));
    const __m256 bottom = _mm256_add_ps(_mm256_mul_ps(t01, gx), _mm256_mul_ps(t11, fx));
    return _mm256_add_ps(_mm256_mul_ps(top, gy), _mm256_mul_ps(bottom, fy));
}

// One RGBA texel (four unaligned floats) from lo in the low 128 bits and one from hi in the high,
// the pixel-per-half layout blendPair expects.
inline __m256 pair(const float* lo, const float* hi) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(lo)), _mm_loadu_ps(hi), 1);
}

// The address is formed as an integer because it may lie outside the source buffer; a prefetch
// does not fault on any address.
inline void prefetch(const float* p, std::ptrdiff_t bytes) {
    _mm_prefetch(reinterpret_cast<const char*>(std::uintptr_t(p) + std::uintptr_t(bytes)), _MM_HINT_T0);
}

}  // namespace

int innerAvx2(const Row& r, int i, int end) {
    // _mm256_set_pd lists lanes high to low, so lane holds 0, 1, 2, 3 from lane 0, and i + lane
    // gives a step's four pixel indices.
    const __m256d lane = _mm256_set_pd(3, 2, 1, 0), half = _mm256_set1_pd(0.5);
    const __m256d X0 = _mm256_set1_pd(r.X0), Y0 = _mm256_set1_pd(r.Y0), W0 = _mm256_set1_pd(r.W0);
    const __m256d mx = _mm256_set1_pd(r.mx), my = _mm256_set1_pd(r.my), mw = _mm256_set1_pd(r.mw);
    const __m256d rowK = _mm256_set1_pd(1.0 / r.W0);
    // A texel, its right neighbour and its lower neighbour must all be in the window: with sx0 = 0
    // and sx1 = 10, u must be in [0, 9), so floor(u) ≤ 8 and columns 8 and 9 are read.
    const __m256d ulo = _mm256_set1_pd(r.sx0), uhi = _mm256_set1_pd(r.sx1 - 1);
    const __m256d vlo = _mm256_set1_pd(r.sy0), vhi = _mm256_set1_pd(r.sy1 - 1);
    const __m128i origin = _mm_set_epi32(0, r.sy0, 0, r.sx0);
    const __m256i stride = _mm256_set1_epi64x(r.stride);
    // Permute indices that copy pixel 0's fraction over the low half and pixel 1's over the high
    // (spread0), or pixels 2 and 3 (spread1), so each weight meets all four channels of its pixel.
    const __m256i spread0 = _mm256_set_epi32(1, 1, 1, 1, 0, 0, 0, 0),
                  spread1 = _mm256_set_epi32(3, 3, 3, 3, 2, 2, 2, 2);
    alignas(32) std::int64_t at[4];
    // Only whole steps of four are written; pixels from the returned index on, whether a short
    // tail or a step that left the window, are the caller's.
    for (; i + 4 <= end; i += 4) {
        const __m256d id = _mm256_add_pd(_mm256_set1_pd(double(i)), lane);
        const __m256d k =
            r.affine ? rowK : _mm256_div_pd(_mm256_set1_pd(1.0), _mm256_add_pd(W0, _mm256_mul_pd(mw, id)));
        const __m256d u = _mm256_sub_pd(_mm256_mul_pd(_mm256_add_pd(X0, _mm256_mul_pd(mx, id)), k), half);
        const __m256d v = _mm256_sub_pd(_mm256_mul_pd(_mm256_add_pd(Y0, _mm256_mul_pd(my, id)), k), half);
        const __m256d inside =
            _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(u, ulo, _CMP_GE_OQ), _mm256_cmp_pd(u, uhi, _CMP_LT_OQ)),
                          _mm256_and_pd(_mm256_cmp_pd(v, vlo, _CMP_GE_OQ), _mm256_cmp_pd(v, vhi, _CMP_LT_OQ)));
        // One lane outside ends the run at that step's first pixel, and the step stays unwritten.
        if (_mm256_movemask_pd(inside) != 0xf) break;
        const __m256d fu = _mm256_floor_pd(u), fv = _mm256_floor_pd(v);
        const __m128i ix = _mm_sub_epi32(_mm256_cvttpd_epi32(fu), _mm_shuffle_epi32(origin, 0x00));
        const __m128i iy = _mm_sub_epi32(_mm256_cvttpd_epi32(fv), _mm_shuffle_epi32(origin, 0xaa));
        // The float offset of each pixel's top-left texel, iy·stride + 4·ix, in 64 bits;
        // _mm256_mul_epi32 reads the low 32 bits of each lane, which the sign extension filled
        // with iy.
        const __m256i offset = _mm256_add_epi64(_mm256_mul_epi32(_mm256_cvtepi32_epi64(iy), stride),
                                                _mm256_cvtepi32_epi64(_mm_slli_epi32(ix, 2)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), offset);
        const __m256 fx4 = _mm256_castps128_ps256(_mm256_cvtpd_ps(_mm256_sub_pd(u, fu)));
        const __m256 fy4 = _mm256_castps128_ps256(_mm256_cvtpd_ps(_mm256_sub_pd(v, fv)));
        const float* a0 = r.src + at[0];
        const float* a1 = r.src + at[1];
        const float* a2 = r.src + at[2];
        const float* a3 = r.src + at[3];
        prefetch(a0, r.aheadBytes);
        prefetch(a0 + r.stride, r.aheadBytes);
        prefetch(a2, r.aheadBytes);
        prefetch(a2 + r.stride, r.aheadBytes);
        const std::ptrdiff_t s = r.stride;
        float* out = r.out + std::ptrdiff_t(i) * 4;
        // a + 4 is the texel to the right and a + s the one below; the first store writes pixels i
        // and i + 1, the second i + 2 and i + 3, eight floats each.
        _mm256_storeu_ps(
            out, blendPair(pair(a0, a1), pair(a0 + 4, a1 + 4), pair(a0 + s, a1 + s), pair(a0 + s + 4, a1 + s + 4),
                           _mm256_permutevar8x32_ps(fx4, spread0), _mm256_permutevar8x32_ps(fy4, spread0)));
        _mm256_storeu_ps(
            out + 8, blendPair(pair(a2, a3), pair(a2 + 4, a3 + 4), pair(a2 + s, a3 + s), pair(a2 + s + 4, a3 + s + 4),
                               _mm256_permutevar8x32_ps(fx4, spread1), _mm256_permutevar8x32_ps(fy4, spread1)));
    }
    return i;
}

}  // namespace kavren::img::resamplerun
