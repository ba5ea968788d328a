#pragma once

#include <string>
#include <vector>

#include "model/core/Values.h"
#include "model/effects/EffectKind.h"

namespace kavren {

// One numeric control of an effect type. The range is advice for the controls; the model never
// clamps a stored value to it.
struct EffectParam {
    std::string key;   // one of the PK texts
    std::string name;  // the control's label, not always the key
    double defaultValue = 0;
    double minValue = 0;
    double maxValue = 0;

    friend bool operator==(const EffectParam&, const EffectParam&) = default;
};

// One colour control of an effect type; its key is not a PK text ("color", "a", "c1", ...).
struct EffectColorSlot {
    std::string key;
    std::string name;
    RGBA color;  // the default

    friend bool operator==(const EffectColorSlot&, const EffectColorSlot&) = default;
};

// The catalogue entry of one kind. Keys are unique within `params` and within `colors`.
struct EffectSpec {
    EffectKind kind = EffectKind::gaussianBlur;
    std::string name;
    std::string category;
    std::string summary;
    std::vector<EffectParam> params;
    std::vector<EffectColorSlot> colors;
    bool hasLUT = false;  // the instance carries a .cube path

    friend bool operator==(const EffectSpec&, const EffectSpec&) = default;
};

// A fresh entry built from the constant table on every call; never fails.
EffectSpec effectSpec(EffectKind kind);

// Every kind's entry in declaration order. Built once on first use (safe from several threads at
// once) and never changed afterwards.
const std::vector<EffectSpec>& effectCatalog();

// The distinct categories in catalogue order: "Blur", "Color", "Keying", "Stylize", "Distort",
// "Transition", "Simulation".
std::vector<std::string> effectCategories();

}  // namespace kavren
