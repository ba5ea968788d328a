#include "model/project/ProjectOps.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "model/project/LayerFactories.h"

namespace kavren::ProjectOps {

namespace {

bool contains(const LayerIDs& ids, const Uuid& id) { return ids.find(id) != ids.end(); }

// The parent a child of removed layer `removed` ends up with: walk the links as they were,
// starting from `removed`'s own parent, past every removed layer. `parentOf` maps each removed
// layer's id to its parent before the delete (the first layer with that id wins).
std::optional<Uuid> survivingAncestor(const Uuid& removed, const std::map<Uuid, std::optional<Uuid>>& parentOf) {
    std::set<Uuid> seen{removed};
    std::optional<Uuid> current = parentOf.at(removed);
    while (current) {
        const auto it = parentOf.find(*current);
        if (it == parentOf.end()) return current;                // survives, or names no layer: handed on as it is
        if (!seen.insert(*current).second) return std::nullopt;  // a loop of removed layers
        current = it->second;
    }
    return std::nullopt;
}

}  // namespace

Project deleting(const LayerIDs& layerIDs, Project project, const Uuid& compID) {
    Composition* comp = project.composition(compID);
    if (!comp) return project;

    std::map<Uuid, std::optional<Uuid>> parentOf;
    for (const auto& layer : comp->layers)
        if (contains(layerIDs, layer.id)) parentOf.emplace(layer.id, layer.parentID);  // keeps the first
    if (parentOf.empty()) return project;

    erase_if(comp->layers, [&](const Layer& l) { return contains(layerIDs, l.id); });
    // Read first, so that only the children of removed layers are copied.
    for (std::size_t i = 0; i < comp->layers.size(); ++i)
        if (const Layer& layer = std::as_const(comp->layers)[i]; layer.parentID && parentOf.count(*layer.parentID))
            comp->layers[i].parentID = survivingAncestor(*layer.parentID, parentOf);
    return project;
}

Project moving(const Uuid& layerID, int direction, Project project, const Uuid& compID) {
    Composition* comp = project.composition(compID);
    if (!comp) return project;
    auto& layers = comp->layers;
    const auto it = std::ranges::find(std::as_const(layers), layerID, &Layer::id);
    if (it == layers.cend()) return project;
    const auto i = static_cast<std::ptrdiff_t>(it - layers.cbegin());
    const std::ptrdiff_t target = direction >= 0 ? i + 1 : i - 1;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(layers.size())) return project;
    // Swaps the shared elements rather than copying the two layers.
    std::ranges::iter_swap(layers.begin() + i, layers.begin() + target);
    return project;
}

Project precompose(Project project, const Uuid& compID, const std::vector<Uuid>& layerIDs, const std::string& name) {
    Composition* parent = project.composition(compID);
    if (!parent) return project;
    const LayerIDs chosen(layerIDs.begin(), layerIDs.end());

    auto& layers = parent->layers;
    const auto first =
        std::ranges::find_if(std::as_const(layers), [&](const Layer& l) { return contains(chosen, l.id); });
    if (first == layers.cend()) return project;
    const auto insertAt = static_cast<std::size_t>(first - layers.cbegin());

    Composition nested(Uuid::random(), name, parent->width, parent->height, parent->fps, parent->duration, RGBA::clear);
    LayerIDs moved;
    for (const auto& layer : std::as_const(layers))
        if (contains(chosen, layer.id)) {
            nested.layers.push_back(layer);
            moved.insert(layer.id);
        }
    // A link to anything outside the new composition, a layer left behind or one that never
    // existed, would name no layer there.
    for (auto& layer : nested.layers)
        if (layer.parentID && !contains(moved, *layer.parentID)) layer.parentID.reset();

    erase_if(layers, [&](const Layer& l) { return contains(chosen, l.id); });
    Layer holder = LayerFactory::precomp(name, *parent, nested.id);
    layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(std::min(insertAt, layers.size())), std::move(holder));

    project.compositions.push_back(std::move(nested));  // `parent` may dangle from here on
    return project;
}

}  // namespace kavren::ProjectOps
