/*
 * Detects AVX2 and AVX-512F support once and caches the result for the engine's kernel selection.
 */
#include "app/engine/CpuFeatures.h"

namespace kavren::img {

namespace {

struct Features {
    bool avx2 = false, avx512 = false;
};

const Features& features() {
    // A function-local static, so the detection runs once, on the first call.
    static const Features found = [] {
        Features f;
#if defined(__x86_64__) || defined(__i386__)
        f.avx2 = __builtin_cpu_supports("avx2");
        f.avx512 = __builtin_cpu_supports("avx512f");
#endif
        return f;
    }();
    return found;
}

}  // namespace

bool hasAvx2() { return features().avx2; }

bool hasAvx512() { return features().avx512; }

}  // namespace kavren::img
