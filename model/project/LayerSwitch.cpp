/*
 * Reads and flips a layer's timeline switches through pointers to Layer's members. Six switches
 * are plain bools and five are optional bools whose absence stands for a default. The optional
 * lookup is always tried first, and the plain lookup serves every switch it does not name.
 */
#include "model/project/LayerSwitch.h"

namespace kavren {

namespace {

// Exactly one of the two lookups below names a field for each switch.
bool Layer::*plainField(LayerSwitch which) {
    // Returns null for the five optional switches, which `optionalField` handles instead.
    switch (which) {
    case LayerSwitch::visible: return &Layer::visible;
    case LayerSwitch::solo: return &Layer::solo;
    case LayerSwitch::lock: return &Layer::locked;
    case LayerSwitch::shy: return &Layer::shy;
    case LayerSwitch::motionBlur: return &Layer::motionBlur;
    case LayerSwitch::is3D: return &Layer::is3D;
    default: return nullptr;
    }
}

std::optional<bool> Layer::*optionalField(LayerSwitch which) {
    switch (which) {
    case LayerSwitch::audio: return &Layer::audioOn;
    case LayerSwitch::draft: return &Layer::draftQuality;
    case LayerSwitch::effects: return &Layer::effectsOn;
    case LayerSwitch::frameBlend: return &Layer::frameBlend;
    case LayerSwitch::adjustment: return &Layer::adjustmentOn;
    default: return nullptr;
    }
}

// What an absent optional field stands for.
bool absentValue(const Layer& layer, LayerSwitch which) {
    switch (which) {
    case LayerSwitch::audio:
    case LayerSwitch::effects: return true;
    // An absent adjustment flag reads as on for adjustment layers and as off for every other kind,
    // so the first toggle on a solid writes true.
    case LayerSwitch::adjustment: return layer.kind == LayerKind::adjustment;
    default: return false;
    }
}

}  // namespace

bool layerSwitchValue(const Layer& layer, LayerSwitch which) {
    // Present values win; only an empty optional falls back to the switch's default.
    if (const auto field = optionalField(which)) return (layer.*field).value_or(absentValue(layer, which));
    return layer.*plainField(which);
}

bool toggleLayerSwitch(Layer& layer, LayerSwitch which) {
    const bool next = !layerSwitchValue(layer, which);
    // Assigning through the optional field makes it present, so after one toggle the default no
    // longer applies, even once the switch is toggled back.
    if (const auto field = optionalField(which))
        layer.*field = next;
    else
        layer.*plainField(which) = next;
    return true;
}

}  // namespace kavren
