/*
 * Names every parameter key under which an effect instance can store its numbers, and lists them
 * all in first-use order. The constants are views, but EffectInstance's params map holds
 * std::string keys, so a lookup such as number(PK::radius, ...) builds a string from the view.
 * Adding a key takes three steps: a constant here, a place in all at its first use, and a larger
 * array size. An array larger than its initialiser list would end in value-initialised views.
 */
#pragma once

#include <array>
#include <string_view>

// The parameter keys under which an effect instance stores its numbers. Each text is its constant's
// name. A key names a role; the effect kind decides what it means (radius is a blur size in one
// kind and a shadow's softness in another). Colour-slot keys are not among them.
namespace kavren::PK {

inline constexpr std::string_view radius = "radius";
inline constexpr std::string_view angle = "angle";
inline constexpr std::string_view amount = "amount";
inline constexpr std::string_view centerX = "centerX";
inline constexpr std::string_view centerY = "centerY";
inline constexpr std::string_view spin = "spin";
inline constexpr std::string_view intensity = "intensity";
// inBlack through outWhite are five separate keys. An instance that holds only some of them gets
// the caller's fallback for the rest, not a catalogue default.
inline constexpr std::string_view inBlack = "inBlack";
inline constexpr std::string_view inWhite = "inWhite";
inline constexpr std::string_view gamma = "gamma";
inline constexpr std::string_view outBlack = "outBlack";
inline constexpr std::string_view outWhite = "outWhite";
// y0 to y4 are five unrelated keys, not an indexed array. Code that walks them by index must map 0
// to 4 onto these constants itself.
inline constexpr std::string_view y0 = "y0";
inline constexpr std::string_view y1 = "y1";
inline constexpr std::string_view y2 = "y2";
inline constexpr std::string_view y3 = "y3";
inline constexpr std::string_view y4 = "y4";
inline constexpr std::string_view hue = "hue";
inline constexpr std::string_view saturation = "saturation";
inline constexpr std::string_view brightness = "brightness";
inline constexpr std::string_view opacity = "opacity";
inline constexpr std::string_view ev = "ev";
inline constexpr std::string_view threshold = "threshold";
inline constexpr std::string_view softness = "softness";
inline constexpr std::string_view despill = "despill";
inline constexpr std::string_view low = "low";
inline constexpr std::string_view high = "high";
// invert, like inside, monochrome and mirror below, is stored as an animatable double like every
// other key. Nothing in the model holds it to 0 or 1.
inline constexpr std::string_view invert = "invert";
inline constexpr std::string_view distance = "distance";
inline constexpr std::string_view width = "width";
inline constexpr std::string_view inside = "inside";
inline constexpr std::string_view monochrome = "monochrome";
inline constexpr std::string_view contrast = "contrast";
// scale is its own key, independent of scaleX and scaleY. An instance may hold any mix of the
// three.
inline constexpr std::string_view scale = "scale";
inline constexpr std::string_view complexity = "complexity";
inline constexpr std::string_view evolution = "evolution";
inline constexpr std::string_view startX = "startX";
inline constexpr std::string_view startY = "startY";
inline constexpr std::string_view endX = "endX";
inline constexpr std::string_view endY = "endY";
inline constexpr std::string_view size = "size";
inline constexpr std::string_view levels = "levels";
inline constexpr std::string_view strength = "strength";
inline constexpr std::string_view sharpness = "sharpness";
inline constexpr std::string_view amplitude = "amplitude";
inline constexpr std::string_view frequency = "frequency";
inline constexpr std::string_view phase = "phase";
inline constexpr std::string_view axis = "axis";
inline constexpr std::string_view offset = "offset";
// This is the same text as the EffectKind case "mirror". Parameter keys and the "kind" field sit
// in separate places of an instance's JSON, so the two never clash.
inline constexpr std::string_view mirror = "mirror";
inline constexpr std::string_view anchorX = "anchorX";
inline constexpr std::string_view anchorY = "anchorY";
inline constexpr std::string_view positionX = "positionX";
inline constexpr std::string_view positionY = "positionY";
inline constexpr std::string_view scaleX = "scaleX";
inline constexpr std::string_view scaleY = "scaleY";
inline constexpr std::string_view rotation = "rotation";
inline constexpr std::string_view skew = "skew";
inline constexpr std::string_view completion = "completion";
inline constexpr std::string_view feather = "feather";
inline constexpr std::string_view startAngle = "startAngle";
inline constexpr std::string_view warm = "warm";
inline constexpr std::string_view birthRate = "birthRate";
inline constexpr std::string_view life = "life";
inline constexpr std::string_view velocity = "velocity";
inline constexpr std::string_view gravity = "gravity";
inline constexpr std::string_view spread = "spread";
inline constexpr std::string_view originX = "originX";
inline constexpr std::string_view originY = "originY";
// A stored parameter, read like any other. It is unrelated to the seed argument of
// EffectInstance::number and color, which those methods combine with stableSeed(key) and never
// take from this key.
inline constexpr std::string_view seed = "seed";

// Every key, in the order of its first use when the catalogue is walked kind by kind.
inline constexpr std::array<std::string_view, 70> all{
    radius,     angle,      amount,    centerX,   centerY,    spin,      intensity, inBlack, inWhite,    gamma,
    outBlack,   outWhite,   y0,        y1,        y2,         y3,        y4,        hue,     saturation, brightness,
    opacity,    ev,         threshold, softness,  despill,    low,       high,      invert,  distance,   width,
    inside,     monochrome, contrast,  scale,     complexity, evolution, startX,    startY,  endX,       endY,
    size,       levels,     strength,  sharpness, amplitude,  frequency, phase,     axis,    offset,     mirror,
    anchorX,    anchorY,    positionX, positionY, scaleX,     scaleY,    rotation,  skew,    completion, feather,
    startAngle, warm,       birthRate, life,      velocity,   gravity,   spread,    originX, originY,    seed,
};

}  // namespace kavren::PK
