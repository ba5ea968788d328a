/*
 * Edits an animatable number's keyframes and reads and writes them as JSON. Keys stay in stored
 * order; upsertKey re-sorts only after appending a key, while applyInterpolation and removeAllKeys
 * consult a time-ordered copy to find a neighbour or the latest key without reordering the list
 * itself. Whenever a mode is applied or a key is created, its eases are reset to the fixed linear
 * or easy presets. Every writer puts its fields in alphabetical order, and each reader requires
 * the same fields, with the expression the only optional one.
 */
#include "model/animation/AnimProp.h"

#include <algorithm>
#include <cmath>

#include "model/core/Text.h"

namespace kavren {

const TemporalEase TemporalEase::linear{16.6667, 0};
const TemporalEase TemporalEase::easy{33.3333, 0};

namespace {

// Hold gets the linear preset, the same as linear.
TemporalEase resetEase(KeyInterpolation mode) {
    return mode == KeyInterpolation::ease ? TemporalEase::easy : TemporalEase::linear;
}

}  // namespace

TemporalEase TemporalEase::fromJson(const Json& object) {
    const json::Fields j(object);
    return {json::required<double>(j, "influence"), json::required<double>(j, "speed")};
}

void TemporalEase::write(json::Writer& out) const {
    json::put(out, "influence", influence);
    json::put(out, "speed", speed);
}

std::string_view title(KeyInterpolation interpolation) {
    switch (interpolation) {
    case KeyInterpolation::linear: return "Linear";
    case KeyInterpolation::ease: return "Easy Ease";
    case KeyInterpolation::hold: return "Hold";
    }
    // Reached only for a value outside the three enumerators, such as one cast from an integer;
    // the title is then empty.
    return {};
}

AnimProp1::Key AnimProp1::Key::fromJson(const Json& object) {
    const json::Fields j(object);
    Key k;
    k.id = json::required<Uuid>(j, "id");
    k.time = json::required<double>(j, "time");
    k.value = json::required<double>(j, "value");
    k.interpolation = json::required<KeyInterpolation>(j, "interpolation");
    k.easeIn = json::required<TemporalEase>(j, "easeIn");
    k.easeOut = json::required<TemporalEase>(j, "easeOut");
    return k;
}

void AnimProp1::Key::write(json::Writer& out) const {
    json::put(out, "easeIn", easeIn);
    json::put(out, "easeOut", easeOut);
    json::put(out, "id", id);
    json::put(out, "interpolation", interpolation);
    json::put(out, "time", time);
    json::put(out, "value", value);
}

void sortKeysByTime(std::vector<AnimProp1::Key>& keys) {
    // NaN is never before anything and every number is before NaN, so two NaN times count as equal
    // and keep their stored order; e.g. times {NaN, 2, 1} become {1, 2, NaN}.
    std::stable_sort(keys.begin(), keys.end(), [](const AnimProp1::Key& a, const AnimProp1::Key& b) {
        if (std::isnan(a.time)) return false;
        if (std::isnan(b.time)) return true;
        return a.time < b.time;
    });
}

std::vector<AnimProp1::Key> sortedByTime(const std::vector<AnimProp1::Key>& keys) {
    auto out = keys;
    sortKeysByTime(out);
    return out;
}

bool AnimProp1::animates() const {
    if (!keyframes.empty()) return true;
    return expression && !text::isBlank(*expression);
}

std::optional<AnimProp1::Key> AnimProp1::keyNear(double time, double tolerance) const {
    for (const auto& k : keyframes)
        if (std::fabs(k.time - time) < tolerance) return k;
    return std::nullopt;
}

void AnimProp1::upsertKey(double time, double newValue, KeyInterpolation interpolation) {
    for (auto& k : keyframes) {
        // A matching key keeps its own interpolation and eases; the interpolation argument applies
        // only to a newly added key.
        if (std::fabs(k.time - time) < kSameTime) {
            k.value = newValue;
            return;
        }
    }
    const auto ease = resetEase(interpolation);
    keyframes.push_back(Key{Uuid::random(), time, newValue, interpolation, ease, ease});
    // A NaN time never matches an existing key, so each such call appends a key, and the sort
    // places it last.
    sortKeysByTime(keyframes);
}

void AnimProp1::applyInterpolation(KeyInterpolation mode, const Uuid& keyID) {
    // The time-ordered copy is used only to find the previous key's id; every edit goes to the
    // stored list, found by id.
    const auto ordered = sortedByTime(keyframes);
    auto target = std::find_if(keyframes.begin(), keyframes.end(), [&](const Key& k) { return k.id == keyID; });
    if (target == keyframes.end()) return;
    const auto ease = resetEase(mode);
    target->easeIn = ease;
    target->easeOut = ease;
    target->interpolation = mode;

    const auto pos = std::find_if(ordered.begin(), ordered.end(), [&](const Key& k) { return k.id == keyID; });
    // The key earliest in time has no incoming segment to change, and hold changes only the key's
    // own outgoing segment, leaving the segment into it as it was.
    if (pos == ordered.begin() || mode == KeyInterpolation::hold) return;
    const Uuid previousID = std::prev(pos)->id;
    auto previous = std::find_if(keyframes.begin(), keyframes.end(), [&](const Key& k) { return k.id == previousID; });
    if (previous == keyframes.end()) return;
    // The previous key's segment is the one ending at the target, so it takes the mode and its
    // outgoing ease, and its incoming ease is kept.
    previous->interpolation = mode;
    previous->easeOut = ease;
}

void AnimProp1::removeAllKeys() {
    const auto ordered = sortedByTime(keyframes);
    // The latest key in time order supplies the value; a key with a NaN time sorts last, so its
    // value is the one kept.
    if (!ordered.empty()) value = ordered.back().value;
    keyframes.clear();
}

AnimProp1 AnimProp1::fromJson(const Json& object) {
    const json::Fields j(object);
    AnimProp1 p;
    p.value = json::required<double>(j, "value");
    p.keyframes = json::required<std::vector<Key>>(j, "keyframes");
    p.expression = json::optional<std::string>(j, "expression");
    return p;
}

void AnimProp1::write(json::Writer& out) const {
    json::put(out, "expression", expression);
    json::put(out, "keyframes", keyframes);
    json::put(out, "value", value);
}

void AnimColor::setColor(const RGBA& c, std::optional<double> time) {
    const auto set = [&](AnimProp1& channel, double component) {
        // A channel without keyframes, or a call without a time, only changes the static value, so
        // setting a color never adds a channel's first key.
        if (!channel.keyframes.empty() && time)
            channel.upsertKey(*time, component, KeyInterpolation::linear);
        else
            channel.value = component;
    };
    set(r, c.r);
    set(g, c.g);
    set(b, c.b);
    set(a, c.a);
}

AnimColor AnimColor::fromJson(const Json& j) { return json::readChannels<AnimColor, AnimProp1>(j); }

void AnimColor::write(json::Writer& out) const { json::writeChannels(out, r, g, b, a); }

}  // namespace kavren
