#include "model/animation/AnimProp.h"

#include <algorithm>
#include <cmath>

#include "model/core/Text.h"

namespace kavren {

const TemporalEase TemporalEase::linear{16.6667, 0};
const TemporalEase TemporalEase::easy{33.3333, 0};

namespace {

constexpr double kSameTime = 1e-7;

TemporalEase resetEase(KeyInterpolation mode) {
    return mode == KeyInterpolation::ease ? TemporalEase::easy : TemporalEase::linear;
}

}  // namespace

TemporalEase TemporalEase::fromJson(const Json& j) {
    return {json::required<double>(j, "influence"), json::required<double>(j, "speed")};
}

Json TemporalEase::toJson() const {
    Json j = Json::object();
    json::put(j, "influence", influence);
    json::put(j, "speed", speed);
    return j;
}

std::string_view title(KeyInterpolation interpolation) {
    switch (interpolation) {
    case KeyInterpolation::linear: return "Linear";
    case KeyInterpolation::ease: return "Easy Ease";
    case KeyInterpolation::hold: return "Hold";
    }
    return {};
}

AnimProp1::Key AnimProp1::Key::fromJson(const Json& j) {
    Key k;
    k.id = json::required<Uuid>(j, "id");
    k.time = json::required<double>(j, "time");
    k.value = json::required<double>(j, "value");
    k.interpolation = json::required<KeyInterpolation>(j, "interpolation");
    k.easeIn = json::required<TemporalEase>(j, "easeIn");
    k.easeOut = json::required<TemporalEase>(j, "easeOut");
    return k;
}

Json AnimProp1::Key::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "time", time);
    json::put(j, "value", value);
    json::put(j, "interpolation", interpolation);
    json::put(j, "easeIn", easeIn);
    json::put(j, "easeOut", easeOut);
    return j;
}

void sortKeysByTime(std::vector<AnimProp1::Key>& keys) {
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
        if (std::fabs(k.time - time) < kSameTime) {
            k.value = newValue;
            return;
        }
    }
    const auto ease = resetEase(interpolation);
    keyframes.push_back(Key{Uuid::random(), time, newValue, interpolation, ease, ease});
    sortKeysByTime(keyframes);
}

void AnimProp1::applyInterpolation(KeyInterpolation mode, const Uuid& keyID) {
    const auto ordered = sortedByTime(keyframes);
    auto target = std::find_if(keyframes.begin(), keyframes.end(), [&](const Key& k) { return k.id == keyID; });
    if (target == keyframes.end()) return;
    const auto ease = resetEase(mode);
    target->easeIn = ease;
    target->easeOut = ease;
    target->interpolation = mode;

    const auto pos = std::find_if(ordered.begin(), ordered.end(), [&](const Key& k) { return k.id == keyID; });
    if (pos == ordered.begin() || mode == KeyInterpolation::hold) return;
    const Uuid previousID = std::prev(pos)->id;
    auto previous = std::find_if(keyframes.begin(), keyframes.end(), [&](const Key& k) { return k.id == previousID; });
    if (previous == keyframes.end()) return;
    previous->interpolation = mode;
    previous->easeOut = ease;
}

void AnimProp1::removeAllKeys() {
    const auto ordered = sortedByTime(keyframes);
    if (!ordered.empty()) value = ordered.back().value;
    keyframes.clear();
}

AnimProp1 AnimProp1::fromJson(const Json& j) {
    AnimProp1 p;
    p.value = json::required<double>(j, "value");
    p.keyframes = json::required<std::vector<Key>>(j, "keyframes");
    p.expression = json::optional<std::string>(j, "expression");
    return p;
}

Json AnimProp1::toJson() const {
    Json j = Json::object();
    json::put(j, "value", value);
    json::put(j, "keyframes", keyframes);
    json::put(j, "expression", expression);
    return j;
}

void AnimColor::setColor(const RGBA& c, std::optional<double> time) {
    const auto set = [&](AnimProp1& channel, double component) {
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

Json AnimColor::toJson() const { return json::writeChannels(r, g, b, a); }

}  // namespace kavren
