/*
 * Implements the keyframe commands on one AnimProp1 as free functions. Some go through the
 * property's own upsertKey, keyNear, removeAllKeys and applyInterpolation, and others edit its
 * keyframes vector directly. Edits that take a time or value reject non-finite ones first and
 * return early. Keys added by the two toggles and by setValue are linear. placingKeys edits a copy
 * and returns it, leaving the original untouched.
 */
#include "model/animation/KeyframeOps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/animation/Evaluate.h"

namespace kavren::KeyframeOps {

namespace {

// The second search of a key toggle, so that a key updated with a zero tolerance is still found.
constexpr double kFoundAgain = 0.0001;

bool finite(double v) { return std::isfinite(v); }

bool selected(const KeyIDs& ids, const AnimProp1::Key& k) { return ids.contains(k.id); }

// Orders like the stable time sort: NaN after every number.
bool earlier(double a, double b) {
    // Used to pick the drag anchor, so a key with a NaN time is never chosen over one with a
    // number.
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}

}  // namespace

void toggleStopwatch(AnimProp1& prop, double time, double seed) {
    // Checked before the keys are touched, so a NaN time also leaves an animated property's keys
    // in place.
    if (!finite(time)) return;
    if (!prop.keyframes.empty()) {
        prop.removeAllKeys();
        return;
    }
    const double shown = evaluateProp(prop, time, seed);
    if (!finite(shown)) return;
    prop.upsertKey(time, shown, KeyInterpolation::linear);
}

std::optional<Uuid> toggleKey(AnimProp1& prop, double time, double seed, double tolerance) {
    if (!finite(time)) return std::nullopt;
    if (const auto existing = prop.keyNear(time, tolerance)) {
        const Uuid id = existing->id;
        // Every key with that id is erased, not only the one keyNear returned.
        std::erase_if(prop.keyframes, [&](const AnimProp1::Key& k) { return k.id == id; });
        return std::nullopt;
    }
    const double shown = evaluateProp(prop, time, seed);
    if (!finite(shown)) return std::nullopt;
    prop.upsertKey(time, shown, KeyInterpolation::linear);
    // fmax: a NaN tolerance still finds the key just stored.
    if (const auto found = prop.keyNear(time, std::fmax(tolerance, kFoundAgain))) return found->id;
    return std::nullopt;
}

void setValue(AnimProp1& prop, double value, double time) {
    if (!finite(value) || !finite(time)) return;
    if (prop.keyframes.empty())
        prop.value = value;
    else
        prop.upsertKey(time, value, KeyInterpolation::linear);
}

std::optional<double> neighborTime(const AnimProp1& prop, double time, int direction) {
    std::optional<double> best;
    for (const auto& k : prop.keyframes) {
        if (direction < 0) {
            // With keys at 1, 2 and 3 and time 2, direction -1 passes over the key at 2 and gives
            // 1, and direction 1 gives 3.
            if (k.time < time - kSameTime && (!best || k.time > *best)) best = k.time;
        } else {
            if (k.time > time + kSameTime && (!best || k.time < *best)) best = k.time;
        }
    }
    return best;
}

KeyIDs duplicateKeys(AnimProp1& prop, const KeyIDs& ids) {
    KeyIDs added;
    // The count is fixed before appending, so the copies are never visited and copied again.
    // `copy` is taken by value before push_back, which may reallocate.
    const std::size_t count = prop.keyframes.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!selected(ids, prop.keyframes[i])) continue;
        auto copy = prop.keyframes[i];
        copy.id = Uuid::random();
        added.insert(copy.id);
        prop.keyframes.push_back(std::move(copy));
    }
    sortKeysByTime(prop.keyframes);
    return added;
}

void deleteKeys(AnimProp1& prop, const KeyIDs& ids) {
    std::erase_if(prop.keyframes, [&](const AnimProp1::Key& k) { return selected(ids, k); });
}

void setKeyValue(AnimProp1& prop, const Uuid& id, double value) {
    if (!finite(value)) return;
    const auto it =
        std::find_if(prop.keyframes.begin(), prop.keyframes.end(), [&](const AnimProp1::Key& k) { return k.id == id; });
    if (it != prop.keyframes.end()) it->value = value;
}

void setInterpolation(AnimProp1& prop, const KeyIDs& ids, KeyInterpolation mode) {
    for (const auto& id : ids) prop.applyInterpolation(mode, id);
}

void setEase(AnimProp1& prop, const KeyIDs& ids, bool incoming, bool outgoing) {
    if (!incoming && !outgoing) return;
    for (auto& k : prop.keyframes) {
        if (!selected(ids, k)) continue;
        if (incoming) k.easeIn = TemporalEase::easy;
        if (outgoing) k.easeOut = TemporalEase::easy;
        k.interpolation = KeyInterpolation::ease;
    }
}

AnimProp1 placingKeys(const AnimProp1& original, const KeyIDs& ids, double delta, double duration,
                      const std::vector<double>& snapTargets, bool snap, double tolerance) {
    if (!finite(delta) || !finite(duration)) return original;

    const AnimProp1::Key* anchor = nullptr;
    for (const auto& k : original.keyframes)
        if (selected(ids, k) && (!anchor || earlier(k.time, anchor->time))) anchor = &k;
    if (!anchor) return original;

    double target = anchor->time + delta;
    if (snap) {
        std::optional<double> best;
        double bestDistance = std::numeric_limits<double>::infinity();
        const auto consider = [&](double candidate) {
            // A candidate that is not finite could never be stored; it is no snap point.
            if (!finite(candidate)) return;
            const double distance = std::fabs(candidate - target);
            // Unselected key times are tried before snapTargets, and a tie keeps the earlier
            // candidate. A NaN tolerance never snaps, since the comparison with it is false.
            if (!best || distance < bestDistance) {
                best = candidate;
                bestDistance = distance;
            }
        };
        for (const auto& k : original.keyframes)
            if (!selected(ids, k)) consider(k.time);
        for (double t : snapTargets) consider(t);
        if (best && bestDistance <= tolerance) target = *best;
    }
    // For example, anchor 1.0 and delta 0.45 give target 1.45. A nearest unselected key at 1.5
    // with tolerance 0.1 snaps it to 1.5, so d = 0.5. A selected key at 2.0 then goes to 2.5, and
    // to 2.2 if the duration is 2.2.
    const double d = target - anchor->time;
    const double upper = std::max(duration, 0.0);

    AnimProp1 moved = original;
    for (auto& k : moved.keyframes) {
        if (!selected(ids, k)) continue;
        double t = k.time + d;
        // A NaN sum goes to 0. The clamps work key by key, so keys pushed past an end can come to
        // share a time, which the stable sort below then orders.
        t = std::isnan(t) ? 0.0 : std::max(t, 0.0);
        k.time = std::min(t, upper);
    }
    sortKeysByTime(moved.keyframes);
    return moved;
}

KeyIDs keysInRange(const AnimProp1& prop, double start, double end) {
    // With start 2.5, end 0.5 and keys at 1, 2 and 3, lo is 0.5 and hi is 2.5, so the keys at 1
    // and 2 are returned.
    const double lo = std::min(start, end);
    const double hi = std::max(start, end);
    KeyIDs out;
    for (const auto& k : prop.keyframes)
        if (lo <= k.time && k.time <= hi) out.insert(k.id);
    return out;
}

std::optional<Uuid> keyID(double x, const std::vector<AnimProp1::Key>& keys, double pixelsPerSecond, double hitRadius) {
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones.
    if (!(pixelsPerSecond > 0) || keys.empty()) return std::nullopt;
    const AnimProp1::Key* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& k : keys) {
        const double distance = std::fabs(k.time * pixelsPerSecond - x);
        if (distance < bestDistance) {
            best = &k;
            bestDistance = distance;
        }
    }
    if (best && bestDistance <= hitRadius) return best->id;
    return std::nullopt;
}

}  // namespace kavren::KeyframeOps
