#pragma once

// The whole-colour helpers of the non-separable blend modes (BlendModes.h), written once for the
// reference (T = double, one pixel) and the row kernels (T = a float vector, one pixel per lane).
// Branches are selections, so that the lanes of a vector can take different ones. Internal linkage:
// the kernels are built once per instruction set, and no build may lend its copy to another.

namespace kavren::img::blendmath {
namespace {

template <class T>
struct Rgb {
    T c[3];
};

template <class C, class T>
T pick(C cond, T a, T b) {
    return cond ? a : b;
}
template <class T>
T lesser(T a, T b) {
    return a < b ? a : b;
}
template <class T>
T greater(T a, T b) {
    return a > b ? a : b;
}

// Whether any lane of a comparison holds (the comparison itself for one pixel).
inline bool anyLane(bool b) { return b; }
template <class M>
bool anyLane(M m) {
    constexpr int n = int(sizeof(M) / sizeof(m[0]));
#if defined(__AVX__)
    if constexpr (sizeof(M) == 32) {
        using F = float __attribute__((vector_size(32)));
        return __builtin_ia32_movmskps256(F(m)) != 0;
    }
#endif
#if defined(__SSE__)
    if constexpr (sizeof(M) == 16) {
        using F = float __attribute__((vector_size(16)));
        return __builtin_ia32_movmskps(F(m)) != 0;
    }
#endif
    bool any = false;
    for (int i = 0; i < n; ++i) any = any || m[i] != 0;
    return any;
}

template <class T>
T lum(const Rgb<T>& v) {
    return 0.3f * v.c[0] + 0.59f * v.c[1] + 0.11f * v.c[2];
}
inline double lum(const Rgb<double>& v) { return 0.3 * v.c[0] + 0.59 * v.c[1] + 0.11 * v.c[2]; }

template <class T>
T sat(const Rgb<T>& v) {
    return greater(greater(v.c[0], v.c[1]), v.c[2]) - lesser(lesser(v.c[0], v.c[1]), v.c[2]);
}

// Pulls a colour back into [0, 1] about its luminance L; when L itself lies beyond the violated
// bound no colour of that luminance fits, and the limit of the pull, grey L, is taken.
template <class T>
Rgb<T> clipColor(Rgb<T> v) {
    const T l = lum(v);
    const T n = lesser(lesser(v.c[0], v.c[1]), v.c[2]);
    const T x = greater(greater(v.c[0], v.c[1]), v.c[2]);
    const T zero = l - l, one = zero + 1;
    // Most colours need no pull: their divisions are skipped (the picks would keep c).
    if (anyLane(n < zero))
        for (T& c : v.c) c = pick(n < zero, pick(l <= zero, l, l + (c - l) * l / (l - n)), c);
    if (anyLane(x > one))
        for (T& c : v.c) c = pick(x > one, pick(l >= one, l, l + (c - l) * (one - l) / (x - l)), c);
    return v;
}

template <class T>
Rgb<T> setLum(Rgb<T> v, T l) {
    const T d = l - lum(v);
    for (T& c : v.c) c += d;
    return clipColor(v);
}

// The colour scaled so that max − min becomes s with min at 0 (all 0 for a grey).
template <class T>
Rgb<T> setSat(const Rgb<T>& v, T s) {
    const T lo = lesser(lesser(v.c[0], v.c[1]), v.c[2]);
    const T range = greater(greater(v.c[0], v.c[1]), v.c[2]) - lo;
    const T zero = s - s;
    Rgb<T> out;
    for (int i = 0; i < 3; ++i) out.c[i] = pick(range > zero, (v.c[i] - lo) * s / range, zero);
    return out;
}

}  // namespace
}  // namespace kavren::img::blendmath
