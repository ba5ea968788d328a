/*
 * Adds masks to the primary layer and edits one mask at a time, each change going through
 * editPrimaryLayer with its own undo key. A mask is looked up by id inside the edit, so an unknown
 * id writes nothing. Numbers are routed by a text key through maskFields to one animated field of
 * the mask.
 */
#include <algorithm>

#include "app/state/AppState.h"
#include "app/state/KeyedFields.h"
#include "model/project/LayerFactories.h"

namespace kavren {

namespace {

using namespace Qt::StringLiterals;

// The keys w and h name the width and height; a key not listed here changes nothing.
constexpr KeyedField<Mask> maskFields[] = {
    {"feather"_L1, &Mask::feather},
    {"opacity"_L1, &Mask::opacity},
    {"expansion"_L1, &Mask::expansion},
    {"x"_L1, &Mask::x},
    {"y"_L1, &Mask::y},
    {"w"_L1, &Mask::width},
    {"h"_L1, &Mask::height},
};

// The return after the switch covers a value outside the listed kinds.
Mask newMask(MaskKind kind, double width, double height) {
    switch (kind) {
    case MaskKind::rectangle: return LayerFactory::rectangleMask(width, height);
    case MaskKind::ellipse: return LayerFactory::ellipseMask(width, height);
    case MaskKind::pen: return LayerFactory::penMask(width, height);
    }
    return LayerFactory::rectangleMask(width, height);
}

// The first mask with the id, or null.
Mask* findMask(Layer& layer, const Uuid& maskID) {
    const auto it = std::find_if(layer.masks.begin(), layer.masks.end(), [&](const Mask& m) { return m.id == maskID; });
    return it == layer.masks.end() ? nullptr : &*it;
}

}  // namespace

void AppState::addMask(MaskKind kind) {
    const Composition* comp = activeComposition();
    if (!comp) return;
    // Sized to the frame rather than the layer, so a mask drawn on any layer starts in view.
    const double width = double(comp->width);
    const double height = double(comp->height);
    editPrimaryLayer(u"mask"_s, [&](Layer& layer) {
        Mask mask = newMask(kind, width, height);
        // Inside the edit, so a refused (locked) edit leaves the selection alone.
        setSelectedMaskID(mask.id);
        layer.masks.push_back(std::move(mask));
    });
}

void AppState::setMaskNumber(const Uuid& maskID, const QString& key, double value) {
    if (!allFinite(value)) return;
    // A NaN or infinite value returns before any undo step. The undo key carries the field key, as
    // in mask-feather.
    editPrimaryLayer(u"mask-"_s + key, [&](Layer& layer) {
        Mask* mask = findMask(layer, maskID);
        if (!mask) return;
        if (AnimProp1* field = keyedField(maskFields, key, *mask)) *field = write(*field, value);
    });
}

void AppState::setMaskMode(const Uuid& maskID, MaskMode mode) {
    editPrimaryLayer(u"mask-mode"_s, [&](Layer& layer) {
        if (Mask* mask = findMask(layer, maskID)) mask->mode = mode;
    });
}

void AppState::setMaskInverted(const Uuid& maskID, bool inverted) {
    editPrimaryLayer(u"mask-invert"_s, [&](Layer& layer) {
        if (Mask* mask = findMask(layer, maskID)) mask->inverted = inverted;
    });
}

}  // namespace kavren
