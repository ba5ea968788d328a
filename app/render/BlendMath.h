#pragma once

// The whole-colour helpers of the non-separable blend modes (BlendModes.h), shared by the reference
// (in double) and the row kernels (in float) so that both follow one definition.

#include <algorithm>

namespace kavren::img::blendmath {

template <class T>
struct Rgb {
    T c[3];
};

template <class T>
T lum(const Rgb<T>& v) {
    return T(0.3) * v.c[0] + T(0.59) * v.c[1] + T(0.11) * v.c[2];
}

template <class T>
T sat(const Rgb<T>& v) {
    return std::max({v.c[0], v.c[1], v.c[2]}) - std::min({v.c[0], v.c[1], v.c[2]});
}

// Pulls a colour back into [0, 1] about its luminance L; when L itself lies beyond the violated
// bound no colour of that luminance fits, and the limit of the pull, grey L, is taken.
template <class T>
Rgb<T> clipColor(Rgb<T> v) {
    const T l = lum(v);
    const T n = std::min({v.c[0], v.c[1], v.c[2]});
    const T x = std::max({v.c[0], v.c[1], v.c[2]});
    if (n < T(0)) {
        if (l <= T(0)) return {{l, l, l}};
        for (T& c : v.c) c = l + (c - l) * l / (l - n);
    }
    if (x > T(1)) {
        if (l >= T(1)) return {{l, l, l}};
        for (T& c : v.c) c = l + (c - l) * (T(1) - l) / (x - l);
    }
    return v;
}

template <class T>
Rgb<T> setLum(Rgb<T> v, T l) {
    const T d = l - lum(v);
    for (T& c : v.c) c += d;
    return clipColor(v);
}

template <class T>
Rgb<T> setSat(Rgb<T> v, T s) {
    int hi = 0, lo = 0;
    for (int i = 1; i < 3; ++i) {
        if (v.c[i] > v.c[hi]) hi = i;
        if (v.c[i] < v.c[lo]) lo = i;
    }
    if (hi == lo) lo = (hi + 1) % 3;  // all equal: any order will do
    const int mid = 3 - hi - lo;
    Rgb<T> out{};
    if (v.c[hi] > v.c[lo]) {
        out.c[mid] = (v.c[mid] - v.c[lo]) * s / (v.c[hi] - v.c[lo]);
        out.c[hi] = s;
    }
    return out;  // out.c[lo] stays 0, and all stay 0 for a grey
}

}  // namespace kavren::img::blendmath
