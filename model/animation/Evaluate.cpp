#include "model/animation/Evaluate.h"

// Interim evaluation: linear and hold segments only, no ease and no expressions.
namespace kavren {

double interpolateKeyframes(const std::vector<AnimProp1::Key>& keys, double time, double fallback) {
    if (keys.empty()) return fallback;
    const auto k = sortedByTime(keys);
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    std::size_t i = 0;
    for (std::size_t j = 0; j + 1 < k.size(); ++j)
        if (k[j].time <= time && time < k[j + 1].time) {
            i = j;
            break;
        }
    const auto& k0 = k[i];
    const auto& k1 = k[i + 1];
    const double dt = k1.time - k0.time;
    if (dt < 1e-8) return k1.value;
    if (k0.interpolation == KeyInterpolation::hold) return k0.value;
    const double u = (time - k0.time) / dt;
    return k0.value + u * (k1.value - k0.value);
}

double evaluateProp(const AnimProp1& prop, double time, double) {
    return interpolateKeyframes(prop.keyframes, time, prop.value);
}

double AnimProp1::evaluated(double time, double seed) const { return evaluateProp(*this, time, seed); }

RGBA AnimColor::evaluated(double time, double seed) const {
    return {evaluateProp(r, time, seed + 0.1), evaluateProp(g, time, seed + 0.2), evaluateProp(b, time, seed + 0.3),
            evaluateProp(a, time, seed + 0.4)};
}

}  // namespace kavren
