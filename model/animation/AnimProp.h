#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/core/Json.h"
#include "model/core/Uuid.h"
#include "model/core/Values.h"

namespace kavren {

// Two key times closer than this are one time.
inline constexpr double kSameTime = 1e-7;

// The ease on one side of a keyframe: influence in percent of the segment, speed in units per second.
struct TemporalEase {
    double influence = 0;
    double speed = 0;

    static const TemporalEase linear;  // 16.6667, 0
    static const TemporalEase easy;    // 33.3333, 0

    friend bool operator==(const TemporalEase&, const TemporalEase&) = default;
    static TemporalEase fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

enum class KeyInterpolation { linear, ease, hold };

template <>
struct json::EnumTraits<KeyInterpolation> {
    static constexpr std::array<std::pair<KeyInterpolation, std::string_view>, 3> cases{{
        {KeyInterpolation::linear, "linear"},
        {KeyInterpolation::ease, "ease"},
        {KeyInterpolation::hold, "hold"},
    }};
};

std::string_view title(KeyInterpolation interpolation);

// One animatable number: a static value, keyframes in stored (not necessarily time) order, and an
// optional expression evaluated on top.
struct AnimProp1 {
    struct Key {
        Uuid id;
        double time = 0;
        double value = 0;
        KeyInterpolation interpolation = KeyInterpolation::linear;  // governs the segment starting here
        TemporalEase easeIn;
        TemporalEase easeOut;

        friend bool operator==(const Key&, const Key&) = default;
        static Key fromJson(const Json& j);
        void write(json::Writer& out) const;
        Json toJson() const { return json::tree(*this); }
    };

    double value = 0;
    std::vector<Key> keyframes;
    std::optional<std::string> expression;

    static AnimProp1 constant(double v) { return AnimProp1{v, {}, std::nullopt}; }

    // Has keyframes, or an expression that is not blank.
    bool animates() const;
    // The first key in stored order strictly within `tolerance` of `time` (not the nearest).
    std::optional<Key> keyNear(double time, double tolerance) const;

    // Keys `value` at `time`: an existing key within 1e-7 s only changes its value; otherwise a new
    // key is added and the list sorted by time.
    void upsertKey(double time, double value, KeyInterpolation interpolation);
    // Sets the key's mode and resets its eases; the previous key in time follows unless the mode is hold.
    void applyInterpolation(KeyInterpolation mode, const Uuid& keyID);
    // Keeps the latest key's value as the static value.
    void removeAllKeys();

    // The value at `time` (see evaluateProp).
    double evaluated(double time, double seed) const;

    friend bool operator==(const AnimProp1&, const AnimProp1&) = default;
    static AnimProp1 fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

// A stable sort by time that places NaN times after every number, so the order is always a strict
// weak order.
void sortKeysByTime(std::vector<AnimProp1::Key>& keys);
std::vector<AnimProp1::Key> sortedByTime(const std::vector<AnimProp1::Key>& keys);

// Four channels, each normally 0–1.
struct AnimColor {
    AnimProp1 r, g, b, a;

    AnimColor() = default;
    AnimColor(AnimProp1 r, AnimProp1 g, AnimProp1 b, AnimProp1 a)
        : r(std::move(r)), g(std::move(g)), b(std::move(b)), a(std::move(a)) {}
    explicit AnimColor(const RGBA& c)
        : r(AnimProp1::constant(c.r)),
          g(AnimProp1::constant(c.g)),
          b(AnimProp1::constant(c.b)),
          a(AnimProp1::constant(c.a)) {}

    bool animates() const { return r.animates() || g.animates() || b.animates() || a.animates(); }
    // Keys the channels that have keyframes when a time is given; sets the static value otherwise.
    void setColor(const RGBA& c, std::optional<double> time);
    // The channels at `time` with seeds seed + 0.1 … + 0.4; not clamped.
    RGBA evaluated(double time, double seed) const;

    friend bool operator==(const AnimColor&, const AnimColor&) = default;
    static AnimColor fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren
