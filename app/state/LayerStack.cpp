// The one funnel of single-layer edits, and the commands on the layer stack as a whole: delete,
// duplicate, reorder, precompose, select and expand.

#include <vector>

#include "app/state/AppState.h"
#include "model/project/LayerRules.h"
#include "model/project/ProjectOps.h"

namespace kavren {

namespace {

// Builds "Unlock <name>" followed by the tail, which must begin with its own space.
QString unlockText(const Layer& layer, const char* toDo) {
    return QStringLiteral("Unlock ") + QString::fromStdString(layer.name) + QLatin1String(toDo);
}

}  // namespace

// Every single-layer edit runs through here. It finds the layer in the active composition and
// refuses a locked layer unless allowWhenLocked is set. It then records undo, applies the edit to
// a copy of the project and installs that copy. It returns true whenever the edit ran, whether or
// not anything changed.
bool AppState::updateLayer(const Uuid& layerID, const std::optional<QString>& undoKey, bool allowWhenLocked,
                           const LayerEdit& edit) {
    if (!activeCompID_) return false;
    const Composition* comp = project().composition(*activeCompID_);
    if (!comp) return false;
    const Layer* layer = comp->layer(layerID);
    if (!layer) return false;
    if (!LayerEditing::allowsChange(layer->locked, allowWhenLocked)) {
        setStatus(unlockText(*layer, " to edit it. The lock switch still turns it off."));
        return false;
    }
    // A key is handed to coalesceUndo; without a key, every call pushes a separate step named
    // edit.
    if (undoKey)
        coalesceUndo(*undoKey);
    else
        pushUndo(QStringLiteral("edit"));

    // The edit may read the state; until the copy is assigned it sees the project as it was.
    const auto compIndex = project().compositions.indexOf(comp);
    const auto layerIndex = comp->layers.indexOf(layer);
    Project project = project_;
    edit(project.compositions[compIndex].layers[layerIndex]);
    setProject(std::move(project));
    compositionContentChanged();
    refreshViewer();
    return true;
}

// Keeps only the ids found in the active composition whose lock allows an edit; ids missing from
// the composition count as left out too. With {a, b, c} selected and b locked, it returns {a, c}
// and sets the status.
std::set<Uuid> AppState::editableSelection(const std::set<Uuid>& layerIDs) {
    const Composition* comp = activeComposition();
    if (!comp) return {};
    std::set<Uuid> kept;
    for (const Uuid& id : layerIDs)
        if (const Layer* layer = comp->layer(id); layer && LayerEditing::allowsChange(layer->locked, false))
            kept.insert(id);
    // Written before the caller's refresh, whose frame readout then replaces it; it stays when
    // nothing was editable.
    if (kept.size() < layerIDs.size())
        setStatus(QStringLiteral("Locked layers were left alone. The lock switch still turns them off."));
    return kept;
}

// Deletes only the unlocked selected layers, as one undo step.
void AppState::deleteSelectedLayers() {
    if (!activeCompID_ || selectedLayerIDs_.empty()) return;
    const std::set<Uuid> editable = editableSelection(selectedLayerIDs_);
    if (editable.empty()) return;
    pushUndo(QStringLiteral("delete"));
    setProject(ProjectOps::deleting(editable, project_, *activeCompID_));
    compositionContentChanged();
    refreshViewer();
}

// The copy goes through add, so it lands at the top of the stack and becomes the selection.
void AppState::duplicateSelected() {
    const Layer* layer = primaryLayer();
    if (!layer) return;
    if (layer->locked) {
        setStatus(unlockText(*layer, " to duplicate it."));
        return;
    }
    add(layer->duplicated(), true);
}

// Moves the primary layer by direction through ProjectOps::moving, as one reorder step.
void AppState::moveSelected(int direction) {
    if (!activeCompID_ || !primaryLayerID_) return;
    const Layer* layer = primaryLayer();
    if (!layer) return;
    if (layer->locked) {
        setStatus(unlockText(*layer, " to reorder it."));
        return;
    }
    pushUndo(QStringLiteral("reorder"));
    setProject(ProjectOps::moving(*primaryLayerID_, direction, project_, *activeCompID_));
    compositionContentChanged();
    refreshViewer();
}

// With nothing selected, the primary layer alone is precomposed.
void AppState::precomposeSelected() {
    if (!activeCompID_) return;
    std::set<Uuid> ids = selectedLayerIDs_;
    if (ids.empty()) {
        if (!primaryLayerID_) return;
        ids = {*primaryLayerID_};
    }
    const std::set<Uuid> editable = editableSelection(ids);
    if (editable.empty()) return;
    pushUndo(QStringLiteral("precompose"));
    const std::string name = nextName(QStringLiteral("Precomp")).toStdString();
    setProject(
        ProjectOps::precompose(project_, *activeCompID_, std::vector<Uuid>(editable.begin(), editable.end()), name));

    // The last composition is taken as the new one. The layer in the active composition that
    // refers to it becomes the only selection, or the selection is cleared if no layer refers to
    // it.
    if (!project_.compositions.empty()) {
        const Uuid nested = project_.compositions.back().id;
        std::optional<Uuid> precompLayer;
        if (const Composition* comp = activeComposition())
            for (const Layer& layer : comp->layers)
                if (layer.precompID == nested) {
                    precompLayer = layer.id;
                    break;
                }
        setPrimaryLayerID(precompLayer);
        setSelectedLayerIDs(precompLayer ? std::set<Uuid>{*precompLayer} : std::set<Uuid>{});
    }
    compositionContentChanged();
    refreshViewer();
}

// Plain clicks replace the selection, and additive clicks toggle the layer. The primary layer is
// always the clicked one, even when the toggle removed it. The selected property and any
// expression error are cleared.
void AppState::select(const Uuid& layerID, bool additive) {
    setFieldText({});
    std::set<Uuid> selected = selectedLayerIDs_;
    if (!additive)
        selected = {layerID};
    else if (!selected.erase(layerID))
        selected.insert(layerID);
    setSelectedLayerIDs(std::move(selected));
    setPrimaryLayerID(layerID);
    setSelectedProp(std::nullopt);
    setExpressionError(std::nullopt);
}

// Toggles the layer's membership in the set of expanded layers.
void AppState::toggleExpanded(const Uuid& layerID) {
    std::set<Uuid> expanded = expandedLayerIDs_;
    if (!expanded.erase(layerID)) expanded.insert(layerID);
    setExpandedLayerIDs(std::move(expanded));
}

}  // namespace kavren
