// The 8-bit sRGB encoder's opaque runs built for AVX-512 (see CMakeLists.txt): sixteen pixels per
// step, each value's bucket (step and code together) fetched by one 64-bit gather, which halves the
// gathers of the AVX2 build. The same comparisons as the baseline encoder, so the same codes. No
// inline library function is used: this build must lend nothing to the baseline one.

#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 headers make their "undefined" vectors from themselves, which it then reports as
// read uninitialised (a known false alarm).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

#include "app/engine/SrgbEncodeTable.h"

namespace kavren::img::srgb {

namespace {

// The codes of sixteen values.
inline __m512i encodeChannel(const Bucket* buckets, __m512 v) {
    // MAXPS and MINPS give their second operand when the first is NaN: NaN becomes kSmallest.
    __m512 c = _mm512_max_ps(v, _mm512_set1_ps(kSmallest));
    c = _mm512_min_ps(c, _mm512_set1_ps(1.0f));
    const __m512i bucket = _mm512_srli_epi32(
        _mm512_sub_epi32(_mm512_castps_si512(c), _mm512_set1_epi32(int(kSmallestBits))), kMantissaShift);
    static_assert(sizeof(Bucket) == 8);
    const __m512i lo = _mm512_i32gather_epi64(_mm512_castsi512_si256(bucket), buckets, 8);
    const __m512i hi = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(bucket, 1), buckets, 8);
    const __m512i even = _mm512_set_epi32(30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    const __m512 step = _mm512_castsi512_ps(_mm512_permutex2var_epi32(lo, even, hi));
    const __m512i code = _mm512_permutex2var_epi32(lo, _mm512_add_epi32(even, _mm512_set1_epi32(1)), hi);
    const __mmask16 above = _mm512_cmp_ps_mask(c, step, _CMP_GE_OQ);
    return _mm512_mask_add_epi32(code, above, code, _mm512_set1_epi32(1));
}

}  // namespace

int encodeOpaqueRunAvx512(const Bucket* buckets, const float* px, std::uint8_t* out, int n) {
    const __m512i every4 = _mm512_set_epi32(60, 56, 52, 48, 44, 40, 36, 32, 28, 24, 20, 16, 12, 8, 4, 0);
    int done = 0;
    for (; done + 16 <= n; done += 16, px += 64, out += 64) {
        const __m512 p0 = _mm512_loadu_ps(px), p1 = _mm512_loadu_ps(px + 16);
        const __m512 p2 = _mm512_loadu_ps(px + 32), p3 = _mm512_loadu_ps(px + 48);
        // Channel k of the sixteen pixels: the first eight from p0, p1 and the last eight from p2, p3.
        const auto channel = [&](int k) {
            const __m512i at = _mm512_add_epi32(every4, _mm512_set1_epi32(k));
            return _mm512_shuffle_f32x4(_mm512_permutex2var_ps(p0, at, p1), _mm512_permutex2var_ps(p2, at, p3), 0x44);
        };
        if (_mm512_cmp_ps_mask(channel(3), _mm512_set1_ps(1.0f), _CMP_GE_OQ) != 0xffff) break;
        const __m512i r = encodeChannel(buckets, channel(0));
        const __m512i g = encodeChannel(buckets, channel(1));
        const __m512i b = encodeChannel(buckets, channel(2));
        const __m512i words =
            _mm512_or_si512(_mm512_or_si512(b, _mm512_slli_epi32(g, 8)),
                            _mm512_or_si512(_mm512_slli_epi32(r, 16), _mm512_set1_epi32(int(0xff000000u))));
        _mm512_storeu_si512(out, words);
    }
    return done;
}

}  // namespace kavren::img::srgb
