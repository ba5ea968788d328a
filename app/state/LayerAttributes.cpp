// One attribute of one layer at a time (blend, matte, name, switches, label, parent) and aligning
// the primary layer in its composition, each a thin command over the layer edit funnel.

#include <cstdint>

#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"
#include "model/project/LayerRules.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

constexpr std::int64_t kLabelCycle = 8;

// (label + 1) mod 8 with the dividend's sign, written so that the largest label does not overflow
// (a hand-edited file may hold any 64-bit number). Equal to the plain form wherever that exists.
std::int64_t nextLabel(std::int64_t label) {
    if (label >= 0) return (label % kLabelCycle + 1) % kLabelCycle;
    return (label + 1) % kLabelCycle;
}

}  // namespace

void AppState::setBlend(LayerBlendMode mode) {
    if (!primaryLayerID_) return;
    updateLayer(*primaryLayerID_, QStringLiteral("blend"), false, [&](Layer& layer) { layer.blendMode = mode; });
}

void AppState::setMatte(TrackMatte matte) {
    if (!primaryLayerID_) return;
    updateLayer(*primaryLayerID_, QStringLiteral("matte"), false, [&](Layer& layer) { layer.trackMatte = matte; });
}

void AppState::setName(const QString& name) {
    if (!primaryLayerID_) return;
    updateLayer(*primaryLayerID_, std::nullopt, false, [&](Layer& layer) { layer.name = name.toStdString(); });
}

void AppState::toggleSwitch(LayerSwitch which, const Uuid& layerID) {
    updateLayer(layerID, QStringLiteral("switch"), true, [&](Layer& layer) { toggleLayerSwitch(layer, which); });
}

void AppState::cycleLabel(const Uuid& layerID) {
    updateLayer(layerID, QStringLiteral("label"), true, [](Layer& layer) { layer.label = nextLabel(layer.label); });
}

void AppState::setParent(const std::optional<Uuid>& parentID, const Uuid& childID) {
    const Composition* comp = activeComposition();
    const Layer* child = comp ? comp->layer(childID) : nullptr;
    if (!child) return;
    if (child->locked) {
        setStatus(QStringLiteral("Unlock ") + QString::fromStdString(child->name) +
                  QStringLiteral(" to change its parent."));
        return;
    }
    if (parentWouldCycle(childID, parentID, *comp)) {
        setErrorMessage(QStringLiteral("That parent would make a loop."));
        return;
    }
    updateLayer(childID, QStringLiteral("parent"), false, [&](Layer& layer) { layer.parentID = parentID; });
}

void AppState::alignSelection(std::optional<AlignSide> horizontal, std::optional<AlignSide> vertical) {
    const Layer* layer = primaryLayer();
    const Composition* comp = activeComposition();
    if (!layer || !comp) return;
    // Everything is read before the first write, which replaces the project under these pointers.
    const PixelSize source = sourcePixelSize(*layer, project_, *comp);
    const double anchorX = evaluateProp(layer->prop(PropID::anchorX), currentTime_,
                                        trackSeed(*layer, TrackProp::transform(PropID::anchorX)));
    const double anchorY = evaluateProp(layer->prop(PropID::anchorY), currentTime_,
                                        trackSeed(*layer, TrackProp::transform(PropID::anchorY)));
    const double width = double(comp->width);
    const double height = double(comp->height);
    // setProp refuses a non-finite result, so a NaN anchor from a hand-edited file changes nothing.
    if (horizontal) setProp(PropID::positionX, alignedAnchor(width, source.width, anchorX, *horizontal));
    if (vertical) setProp(PropID::positionY, alignedAnchor(height, source.height, anchorY, *vertical));
}

}  // namespace kavren
