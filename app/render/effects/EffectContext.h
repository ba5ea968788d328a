#pragma once

// What every effect arm receives: the effect, where the layer's own pixels lie, the frame's time and
// seed, and the parsed colour tables. Arms have one shape:
//     img::Image arm(const img::Image& input, const EffectContext& ctx);
// and return a picture with the input's extent.

#include <map>
#include <string>
#include <string_view>

#include "app/engine/CubeReader.h"
#include "app/engine/Image.h"
#include "model/core/Values.h"
#include "model/effects/EffectInstance.h"

namespace kavren {

// Where the layer's own pixels lie inside the picture, in engine coordinates (y up). The pipeline
// passes (100, 100, w, h): the picture carries a transparent border of 100 pixels.
struct ContentRect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ContentRect&, const ContentRect&) = default;
};

// Parsed .cube tables by file path.
using LutTable = std::map<std::string, LUTCube, std::less<>>;

struct EffectContext {
    const EffectInstance& effect;
    ContentRect content;
    double time = 0;
    double seed = 0;  // the effect's seed: stableSeed(effect id) + the layer's seed
    const LutTable& luts;

    // A parameter at the frame's time; `fallback` when the effect has no entry for the key.
    double number(std::string_view key, double fallback) const { return effect.number(key, time, seed, fallback); }
    RGBA color(std::string_view key, const RGBA& fallback) const { return effect.color(key, time, seed, fallback); }
};

}  // namespace kavren
