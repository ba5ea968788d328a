#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/controls/NumberRow.h"
#include "model/core/Uuid.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/project/PropID.h"
#include "model/project/Tracks.h"

namespace kavren {

class AppState;

// The Layer panel's decisions, tested without windows.

enum class InspectorSection { transform, camera, light, text, shape, masks, effects };

// The sections under the header for the layer, in order: camera and light need their kind and
// their settings, text and shape only their content.
std::vector<InspectorSection> inspectorSections(const Layer& layer);

// "<kind>  ·  <blend mode>".
QString kindLine(const Layer& layer);

struct TransformRowSpec {
    PropID prop;
    QString title;  // "Z Rotation" for a 3D layer's rotation
    ValueRange range;
    bool operator==(const TransformRowSpec&) const = default;
};
std::vector<TransformRowSpec> transformRowSpecs(bool is3D);

struct ParentOption {
    std::optional<Uuid> id;  // none: "None"
    QString title;
    bool operator==(const ParentOption&) const = default;
};
// "None", then every other layer of the composition in its order, children included.
std::vector<ParentOption> parentOptions(const Composition& comp, const Uuid& layerID);

QStringList blendModeTitles();
QStringList trackMatteTitles();

// True when the blocks of a list section (text animators, masks) stand one to one for the items,
// by id and kind, in order; otherwise the section makes its blocks again.
template <class Blocks, class Items>
bool blocksFollow(const Blocks& blocks, const Items& items) {
    if (blocks.size() != items.size()) return false;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].id != items[i].id || blocks[i].kind != items[i].kind) return false;
    return true;
}

// A plain row, over a value no command keys: never animated or keyed, without stopwatch and key
// button; its title does nothing.
NumberRowModel numberRow(const QString& title, const QString& field, double value, ValueRange range,
                         std::function<void(double)> onChange);
// A row over one track of the primary layer (a fresh id without one, which reads as a constant):
// keyed when a key lies strictly within half a frame of the playhead.
NumberRowModel trackNumberRow(AppState& state, const QString& title, const QString& field, const TrackProp& track,
                              ValueRange range);
// The transform row of one property of the primary layer.
NumberRowModel transformRow(AppState& state, const TransformRowSpec& spec);

}  // namespace kavren
