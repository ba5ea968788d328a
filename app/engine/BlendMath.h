#pragma once

// The whole-colour helpers of the non-separable blend modes (BlendModes.h), written once for the
// reference (T = double, one pixel) and the row kernels (T = a float vector, one pixel per lane).
// Branches are selections, so that the lanes of a vector can take different ones.

#include "app/engine/Simd.h"

namespace kavren::img::blendmath {

template <class T>
struct Rgb {
    T c[3];
};

inline double pick(bool cond, double a, double b) { return cond ? a : b; }
inline simd::f4 pick(simd::i4 cond, simd::f4 a, simd::f4 b) { return cond ? a : b; }
inline double lesser(double a, double b) { return a < b ? a : b; }
inline simd::f4 lesser(simd::f4 a, simd::f4 b) { return simd::vmin(a, b); }
inline double greater(double a, double b) { return a > b ? a : b; }
inline simd::f4 greater(simd::f4 a, simd::f4 b) { return simd::vmax(a, b); }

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
    for (T& c : v.c) c = pick(n < zero, pick(l <= zero, l, l + (c - l) * l / (l - n)), c);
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

}  // namespace kavren::img::blendmath
