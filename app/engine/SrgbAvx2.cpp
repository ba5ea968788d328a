// The 8-bit sRGB encoder's opaque runs built for AVX2 (see CMakeLists.txt): eight pixels per step,
// the table's buckets fetched by gathers. The same comparisons as the baseline encoder, so the same
// codes. No inline library function is used: this build must lend nothing to the baseline one.

#include <immintrin.h>

#include "app/engine/SrgbEncodeTable.h"

namespace kavren::img::srgb {

namespace {

// The codes of eight values.
inline __m256i encodeChannel(const Bucket* buckets, __m256 v) {
    __m256 c = _mm256_blendv_ps(_mm256_set1_ps(kSmallest), v, _mm256_cmp_ps(v, _mm256_set1_ps(kSmallest), _CMP_GT_OQ));
    c = _mm256_blendv_ps(_mm256_set1_ps(1.0f), c, _mm256_cmp_ps(c, _mm256_set1_ps(1.0f), _CMP_LT_OQ));
    const __m256i bucket = _mm256_srli_epi32(
        _mm256_sub_epi32(_mm256_castps_si256(c), _mm256_set1_epi32(int(kSmallestBits))), kMantissaShift);
    const float* steps = &buckets[0].step;
    const int* codes = reinterpret_cast<const int*>(&buckets[0].code);
    const __m256 step = _mm256_i32gather_ps(steps, bucket, 8);
    const __m256i code = _mm256_i32gather_epi32(codes, bucket, 8);
    // A true comparison is all ones, −1.
    return _mm256_sub_epi32(code, _mm256_castps_si256(_mm256_cmp_ps(c, step, _CMP_GE_OQ)));
}

// Pixels p0 … p3 (four floats each) to one vector per channel.
inline void planes(const float* px, __m128& r, __m128& g, __m128& b, __m128& a) {
    __m128 p0 = _mm_loadu_ps(px), p1 = _mm_loadu_ps(px + 4), p2 = _mm_loadu_ps(px + 8), p3 = _mm_loadu_ps(px + 12);
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    r = p0, g = p1, b = p2, a = p3;
}

}  // namespace

int encodeOpaqueRunAvx2(const Bucket* buckets, const float* px, std::uint8_t* out, int n) {
    int done = 0;
    for (; done + 8 <= n; done += 8, px += 32, out += 32) {
        __m128 r0, g0, b0, a0, r1, g1, b1, a1;
        planes(px, r0, g0, b0, a0);
        planes(px + 16, r1, g1, b1, a1);
        const __m256 a = _mm256_set_m128(a1, a0);
        if (_mm256_movemask_ps(_mm256_cmp_ps(a, _mm256_set1_ps(1.0f), _CMP_GE_OQ)) != 0xff) break;
        const __m256i r = encodeChannel(buckets, _mm256_set_m128(r1, r0));
        const __m256i g = encodeChannel(buckets, _mm256_set_m128(g1, g0));
        const __m256i b = encodeChannel(buckets, _mm256_set_m128(b1, b0));
        const __m256i words =
            _mm256_or_si256(_mm256_or_si256(b, _mm256_slli_epi32(g, 8)),
                            _mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_set1_epi32(int(0xff000000u))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), words);
    }
    return done;
}

}  // namespace kavren::img::srgb
