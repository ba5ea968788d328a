// The 8-bit sRGB decoder's rows built for AVX2 (see CMakeLists.txt): two pixels per gather, eight
// output floats, straight from the table. No inline library function is used: this build must
// lend nothing to the baseline one.

#include <immintrin.h>

#include "app/engine/SrgbDecodeTable.h"

namespace kavren::img::srgb {

void decodeRunAvx2(const float* table, const std::uint8_t* src, float* dst, int n, bool swapRB, bool opaque) {
    const __m256i forced = opaque ? _mm256_set_epi32(255, 0, 0, 0, 255, 0, 0, 0) : _mm256_setzero_si256();
    const __m256i alphaBase = _mm256_set1_epi32(kAlphaEntries);
    const auto pair = [&](const std::uint8_t* p, float* out) {
        __m256i v = _mm256_or_si256(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))), forced);
        if (swapRB) v = _mm256_shuffle_epi32(v, _MM_SHUFFLE(3, 0, 1, 2));
        const __m256i a = _mm256_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3));
        const __m256i colour = _mm256_add_epi32(_mm256_slli_epi32(a, 8), v);
        const __m256i index = _mm256_blend_epi32(colour, _mm256_add_epi32(a, alphaBase), 0x88);
        _mm256_storeu_ps(out, _mm256_i32gather_ps(table, index, 4));
    };
    if (n < 1) return;
    // The last pixel decoded, and its word: the inside of a drawn shape or glyph is one colour.
    // Read through a copy: a one-pixel row has nothing past its first pixel to read.
    const std::uint8_t head[8] = {src[0], src[1], src[2], src[3], 0, 0, 0, 0};
    float first[8];
    pair(head, first);
    __m256i lastWord = _mm256_broadcastd_epi32(_mm_loadu_si32(src));
    __m256 lastPixels = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(first));
    int x = 0;
    for (; x + 8 <= n; x += 8, src += 32, dst += 32) {
        const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
        // Eight transparent pixels, common around a drawing, need no table.
        if (!opaque && _mm256_testz_si256(words, _mm256_set1_epi32(int(0xff000000u)))) {
            const __m256 zero = _mm256_setzero_ps();
            for (int k = 0; k < 32; k += 8) _mm256_storeu_ps(dst + k, zero);
            continue;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(words, lastWord)) == -1) {
            for (int k = 0; k < 32; k += 8) _mm256_storeu_ps(dst + k, lastPixels);
            continue;
        }
        for (int k = 0; k < 4; ++k) pair(src + 8 * k, dst + 8 * k);
        lastWord = _mm256_broadcastd_epi32(_mm_loadu_si32(src + 28));
        lastPixels = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(dst + 28));
    }
    for (; x + 2 <= n; x += 2, src += 8, dst += 8) pair(src, dst);
    if (x < n) {
        // The odd last pixel, through a copy so that nothing past the row is read.
        std::uint8_t last[8] = {src[0], src[1], src[2], src[3], 0, 0, 0, 0};
        float out[8];
        pair(last, out);
        for (int k = 0; k < 4; ++k) dst[k] = out[k];
    }
}

}  // namespace kavren::img::srgb
