#pragma once

// One RGBA pixel as a 4-lane float vector (vector extensions GCC and clang share). Kernels written with these
// compile to packed SSE on any x86-64 and keep the exact IEEE results of the scalar code: lanes are
// independent and nothing is reassociated.

#include <cstring>

namespace kavren::img::simd {

using f4 = float __attribute__((vector_size(16)));
using i4 = int __attribute__((vector_size(16)));

inline f4 load(const float* p) {
    f4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(float* p, f4 v) { std::memcpy(p, &v, sizeof v); }
inline f4 splat(float x) { return f4{x, x, x, x}; }
inline f4 alphaOf(f4 v) { return __builtin_shufflevector(v, v, 3, 3, 3, 3); }
// Lanes r, g, b of `rgb` and lane a of `a`.
inline f4 withAlpha(f4 rgb, f4 a) { return __builtin_shufflevector(rgb, a, 0, 1, 2, 7); }
inline f4 vmin(f4 a, f4 b) { return a < b ? a : b; }
inline f4 vmax(f4 a, f4 b) { return a > b ? a : b; }
inline f4 vabs(f4 a) { return vmax(a, -a); }
inline f4 clamp01(f4 a) { return vmin(vmax(a, splat(0.0f)), splat(1.0f)); }
// The correctly rounded square root of every lane, as std::sqrt gives it, in one instruction.
inline f4 vsqrt(f4 a) {
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(a);
#else
    for (int i = 0; i < 4; ++i) a[i] = __builtin_sqrtf(a[i]);
    return a;
#endif
}

}  // namespace kavren::img::simd
