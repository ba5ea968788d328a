// Built with -mavx2 (see CMakeLists.txt). No inline library function is used: this build must lend
// nothing to the baseline one.

#include "app/render/pipeline/RasterScanAvx2.h"

#include <immintrin.h>

#include <cstddef>

namespace kavren::pipeline::scan {

namespace {

constexpr int kRun = 32;

bool runHas(const std::uint8_t* row, int x, __m256i mask) {
    const auto* p = reinterpret_cast<const __m256i*>(row + std::ptrdiff_t(x) * 4);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(p), _mm256_loadu_si256(p + 1)),
                                        _mm256_or_si256(_mm256_loadu_si256(p + 2), _mm256_loadu_si256(p + 3)));
    return !_mm256_testz_si256(any, mask);
}

}  // namespace

int skipForwardAvx2(const std::uint8_t* row, int from, int to, std::uint32_t mask) {
    const __m256i m = _mm256_set1_epi32(int(mask));
    int x = from;
    while (x + kRun <= to && !runHas(row, x, m)) x += kRun;
    return x;
}

int skipBackAvx2(const std::uint8_t* row, int from, int to, std::uint32_t mask) {
    const __m256i m = _mm256_set1_epi32(int(mask));
    int x = to;
    while (x - kRun >= from && !runHas(row, x - kRun, m)) x -= kRun;
    return x;
}

}  // namespace kavren::pipeline::scan
