#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "model/animation/AnimProp.h"
#include "model/core/Json.h"
#include "model/core/Uuid.h"
#include "model/core/Values.h"
#include "model/effects/EffectKind.h"

namespace kavren {

// One effect on a layer: a catalogue kind with its own animatable values. The maps are not checked
// against the catalogue: an instance may lack declared keys or hold others, and values outside the
// catalogue's ranges are kept as they are.
struct EffectInstance {
    Uuid id;
    EffectKind kind = EffectKind::gaussianBlur;
    std::string name;
    bool enabled = true;
    std::map<std::string, AnimProp1> params;  // by PK text
    std::map<std::string, AnimColor> colors;  // by colour-slot key
    std::optional<std::string> lutPath;       // the .cube file of a LUT effect

    // A new instance with a fresh id, the kind's display name, switched on, every parameter and
    // colour slot at its catalogue default as a constant, and no LUT path.
    static EffectInstance make(EffectKind kind);

    // The parameter at `time`, seeded with seed + stableSeed(key). A missing key gives `fallback`
    // unchanged, not the catalogue default. Never clamped to the catalogue range.
    double number(std::string_view key, double time, double seed, double fallback) const;
    // The colour slot at `time`: with s = seed + stableSeed(key), channels r, g, b, a are seeded
    // s + 0.1 … s + 0.4. A missing key gives `fallback` unchanged. Never clamped.
    RGBA color(std::string_view key, double time, double seed, const RGBA& fallback) const;

    friend bool operator==(const EffectInstance&, const EffectInstance&) = default;
    // Requires "id", "kind", "name", "enabled", "params" and "colors"; "lutPath" may be missing or null.
    static EffectInstance fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren
