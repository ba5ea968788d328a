#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "model/core/Json.h"
#include "model/project/Layer.h"

namespace kavren {

// The eleven switches of a layer's timeline row. The raw texts are the case names, which differ
// from the field names for five of them: `lock` writes `locked`, `audio` writes `audioOn`, `draft`
// writes `draftQuality`, `effects` writes `effectsOn` and `adjustment` writes `adjustmentOn`.
// `json::enumFromRaw<LayerSwitch>` builds one from exactly those texts ("locked" gives none), and
// `json::allCases<LayerSwitch>()` lists them in row order.
enum class LayerSwitch {
    visible,
    solo,
    audio,
    lock,
    shy,
    draft,
    effects,
    frameBlend,
    motionBlur,
    adjustment,
    is3D,
};

template <>
struct json::EnumTraits<LayerSwitch> {
    static constexpr std::array<std::pair<LayerSwitch, std::string_view>, 11> cases{{
        {LayerSwitch::visible, "visible"},
        {LayerSwitch::solo, "solo"},
        {LayerSwitch::audio, "audio"},
        {LayerSwitch::lock, "lock"},
        {LayerSwitch::shy, "shy"},
        {LayerSwitch::draft, "draft"},
        {LayerSwitch::effects, "effects"},
        {LayerSwitch::frameBlend, "frameBlend"},
        {LayerSwitch::motionBlur, "motionBlur"},
        {LayerSwitch::adjustment, "adjustment"},
        {LayerSwitch::is3D, "is3D"},
    }};
};

// The switch's state. An absent optional field reads as its default: audio and effects on, draft
// and frame blending off, adjustment on exactly for adjustment layers.
bool layerSwitchValue(const Layer& layer, LayerSwitch which);

// Writes the negation of `layerSwitchValue` into the switch's field, as a present flag from then
// on, and returns true. Switches are exempt from the lock, so this never refuses: even `lock`
// itself toggles on a locked layer.
bool toggleLayerSwitch(Layer& layer, LayerSwitch which);

}  // namespace kavren
