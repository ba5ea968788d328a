/*
 * Computes an animatable number at a time from its keyframes and expression. Keys are brought into
 * time order (copied only when out of order), the segment holding the time is found, and that
 * segment is evaluated as hold, linear, or a cubic Bezier ease built from the two keys' eases.
 * loopOutValue repeats the keys past the last one through the same segment evaluation, and
 * wiggleValue adds seeded value noise. evaluateProp reads the trimmed expression through the
 * shared cache and keeps the keyframed value whenever the expression is missing, unreadable,
 * throws, or gives a non-finite result.
 */
#include "model/animation/Evaluate.h"

#include <algorithm>
#include <cmath>

#include "model/animation/ExpressionCache.h"
#include "model/animation/ExpressionEval.h"
#include "model/core/Text.h"

namespace kavren {

namespace {

using Keys = std::vector<AnimProp1::Key>;

// The order sortKeysByTime establishes: numbers ascending, NaN times last.
bool before(const AnimProp1::Key& a, const AnimProp1::Key& b) {
    if (std::isnan(a.time)) return false;
    if (std::isnan(b.time)) return true;
    return a.time < b.time;
}

// Stored lists are nearly always in time order already, and a stable sort of a sorted list is the
// list itself, so the copy is only made when the order is off.
const Keys& inTimeOrder(const Keys& keys, Keys& scratch) {
    // The check uses the same comparator as the sort, so a list that passes is exactly what the
    // stable sort would return.
    if (std::is_sorted(keys.begin(), keys.end(), before)) return keys;
    scratch = sortedByTime(keys);
    return scratch;
}

// Keeps a Bezier handle's x strictly inside the unit interval; NaN becomes the lower bound.
double clampHandleX(double x) {
    // NaN fails the comparison and takes the lower bound; anything at or above 0.9999, or NaN, is
    // then capped.
    double h = x >= 0.0001 ? x : 0.0001;
    if (!(h < 0.9999)) h = 0.9999;
    return h;
}

double bezier(double s, double p1, double p2) {
    const double ms = 1 - s;
    // The cubic Bezier coordinate with fixed ends 0 and 1 and the inner control values p1 and p2.
    return 3 * ms * ms * s * p1 + 3 * ms * s * s * p2 + s * s * s;
}

double easeBetween(const AnimProp1::Key& k0, const AnimProp1::Key& k1, double u, double dt) {
    // Influence is stored in percent: the easy preset 33.3333 gives 0.333333, so two eased keys
    // put the x handles at about 0.333 and 0.667.
    const double a = k0.easeOut.influence / 100;
    const double b = k1.easeIn.influence / 100;
    const double x1 = clampHandleX(a);
    const double x2 = clampHandleX(1 - b);
    const double uc = u >= 0 ? std::min(u, 1.0) : 0.0;
    const double dv = k1.value - k0.value;
    double y1 = 0;
    double y2 = 1;
    // The speed-derived handle heights are used only when the segment has both length and a change
    // in value, which keeps the division by dv finite; otherwise the flat heights 0 and 1 apply.
    // E.g. a = 0.5, speed 2, dt 1, dv 4 give y1 = 0.5 × 2 × 1 / 4 = 0.25.
    if (dt > 1e-8 && std::abs(dv) > 1e-8) {
        y1 = a * (k0.easeOut.speed * dt / dv);
        y2 = 1 - b * (k1.easeIn.speed * dt / dv);
    }
    const double s = solveBezierX(uc, x1, x2);
    double y = bezier(s, y1, y2);
    // A non-finite curve value falls back to plain linear progress, and a non-finite result falls
    // back to the start key's value.
    if (!std::isfinite(y)) y = uc;
    const double r = k0.value + dv * y;
    return std::isfinite(r) ? r : k0.value;
}

// k is already in time order.
double interpolateSorted(const Keys& k, double t, double fallback) {
    if (k.empty()) return fallback;
    // A NaN time fails both tests and every segment test in the loop, so i stays 0 and the first
    // segment is used.
    if (t <= k.front().time) return k.front().value;
    if (t >= k.back().time) return k.back().value;
    std::size_t i = 0;
    for (std::size_t j = 0; j + 1 < k.size(); ++j) {
        // The upper bound is strict, so a time equal to an inner key's time takes the segment
        // starting at that key.
        if (k[j].time <= t && t < k[j + 1].time) {
            i = j;
            break;
        }
    }
    const auto& k0 = k[i];
    const auto& k1 = k[i + 1];
    const double dt = k1.time - k0.time;
    // Keys less than 1e-8 apart jump straight to the later key's value, which avoids dividing by a
    // near-zero span.
    if (dt < 1e-8) return k1.value;
    if (k0.interpolation == KeyInterpolation::hold) return k0.value;
    const double u = (t - k0.time) / dt;
    // E.g. keys (0, 1) and (2, 5) at t = 1.5: u = 0.75, giving 1 + 0.75 × 4 = 4.
    if (k0.interpolation == KeyInterpolation::linear) return k0.value + u * (k1.value - k0.value);
    return easeBetween(k0, k1, u, dt);
}

double fract(double v) { return v - std::floor(v); }

// fract lies in [0, 1), so the hash lies in [−1, 1).
double latticeHash(double k, double seed) { return 2 * fract(std::sin(k * 127.1 + seed * 311.7) * 43758.5453) - 1; }

}  // namespace

double solveBezierX(double x, double x1, double x2) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    double lo = 0;
    double hi = 1;
    // With the x handles clamped inside (0, 1) the curve's x rises with s, so each step halves the
    // bracket, and 32 steps leave a width of 2⁻³².
    for (int step = 0; step < 32; ++step) {
        const double m = (lo + hi) * 0.5;
        if (bezier(m, x1, x2) < x)
            lo = m;
        else
            hi = m;
    }
    return (lo + hi) * 0.5;
}

double interpolateKeyframes(const Keys& keys, double time, double fallback) {
    if (keys.empty()) return fallback;
    Keys scratch;
    return interpolateSorted(inTimeOrder(keys, scratch), time, fallback);
}

double loopOutValue(std::string_view mode, const Keys& keyframes, double time, double fallback) {
    if (keyframes.empty()) return fallback;
    Keys scratch;
    const Keys& k = inTimeOrder(keyframes, scratch);
    const std::size_t n = k.size();
    const auto& first = k.front();
    const auto& last = k.back();
    // A single key, or a time at or before the last key, needs no looping.
    if (n == 1 || time <= last.time) return interpolateSorted(k, time, fallback);
    const double dur = last.time - first.time;
    // All keys at one time leave no span to repeat.
    if (dur < 1e-8) return last.value;
    const double e = time - last.time;
    if (mode == "pingpong") {
        // The keys run backwards and then forwards over a period of 2 × dur: with keys at 0 and 2,
        // time 3 gives p = 1 and reads at 1 going back, and time 5 gives p = 3 and reads at 1
        // going forward.
        double p = std::fmod(e, 2 * dur);
        if (p < 0) p += 2 * dur;
        const double t = p <= dur ? last.time - p : first.time + (p - dur);
        return interpolateSorted(k, t, fallback);
    }
    if (mode == "offset") {
        double r = std::fmod(e, dur);
        if (r < 0) r += dur;
        // Each completed cycle adds the total change: keys (0, 1) and (2, 5) at time 5 give e = 3,
        // r = 1 and c = 1, so the result is 3 + 4 × 1 = 7.
        const double c = std::floor(e / dur);
        return interpolateSorted(k, first.time + r, fallback) + (last.value - first.value) * c;
    }
    if (mode == "continue") {
        // n is at least 2 here, so the last segment exists; its slope is extended past the last
        // key, and a span under 1e-8 extends it flat.
        const auto& p = k[n - 2];
        const double span = last.time - p.time;
        const double slope = span > 1e-8 ? (last.value - p.value) / span : 0;
        return last.value + e * slope;
    }
    // Any other mode cycles, restarting from the first key every dur seconds.
    double r = std::fmod(e, dur);
    if (r < 0) r += dur;
    return interpolateSorted(k, first.time + r, fallback);
}

double valueNoise(double x, double seed) {
    const double i = std::floor(x);
    const double f = x - i;
    const double hi = latticeHash(i, seed);
    // The smoothstep weight has zero slope at whole numbers, so the noise is smooth across the
    // lattice.
    const double w = f * f * (3 - 2 * f);
    return hi + (latticeHash(i + 1, seed) - hi) * w;
}

double wiggleValue(double freq, double amp, double time, double seed, double base) {
    // A zero amplitude or frequency returns base exactly, without evaluating any noise.
    if (amp == 0 || freq == 0) return base;
    const double x = freq * time;
    const double p = valueNoise(x, seed);
    const double q = valueNoise(x * 2.07 + 10, seed + 19);
    // The second octave counts half and the sum is divided by 1.5, so the offset stays within
    // ±amp.
    return base + amp * ((q * 0.5 + p) / 1.5);
}

double evaluateProp(const AnimProp1& prop, double time, double seed) {
    const double base = interpolateKeyframes(prop.keyframes, time, prop.value);
    if (!prop.expression) return base;
    // The trimmed text is the cache key, so texts that differ only in surrounding whitespace share
    // one reading.
    const std::string_view text = text::trimmed(*prop.expression);
    if (text.empty()) return base;
    try {
        const ParsedExpression& parsed = ExpressionCache::sharedReading(text);
        if (!parsed.tree) return base;
        const double result = eval(*parsed.tree, time, base, prop.keyframes, seed);
        return std::isfinite(result) ? result : base;
    } catch (...) {
        // Whatever stops the expression from being read (including running out of memory) leaves
        // the keyframed value, as an unreadable expression does.
        return base;
    }
}

double AnimProp1::evaluated(double time, double seed) const { return evaluateProp(*this, time, seed); }

RGBA AnimColor::evaluated(double time, double seed) const {
    // Each channel's seed is offset differently, so the channels' noise differs at the same time.
    return {evaluateProp(r, time, seed + 0.1), evaluateProp(g, time, seed + 0.2), evaluateProp(b, time, seed + 0.3),
            evaluateProp(a, time, seed + 0.4)};
}

}  // namespace kavren
