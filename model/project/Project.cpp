/*
 * Builds projects, finds compositions by id, and moves a project between JSON and the model. The
 * mutable lookup reuses the const search and then reaches the found element through the non-const
 * list, so the composition it returns is this project's own. Reading fills absent lists, the
 * format and the version with defaults; writing emits keys alphabetically.
 */
#include "model/project/Project.h"

#include <algorithm>

namespace kavren {

Project::Project(std::string name_, std::vector<FootageItem> footage_, std::vector<Composition> compositions_,
                 std::vector<RenderItem> renderQueue_, std::vector<ProjectBin> bins_)
    : name(std::move(name_)),
      footage(std::move(footage_)),
      compositions(std::move(compositions_)),
      renderQueue(std::move(renderQueue_)),
      bins(std::move(bins_)) {}

// A linear scan; when ids repeat, the earliest match is returned.
const Composition* Project::composition(const Uuid& compID) const {
    const auto it =
        std::find_if(compositions.begin(), compositions.end(), [&](const Composition& c) { return c.id == compID; });
    return it == compositions.end() ? nullptr : &*it;
}

Composition* Project::composition(const Uuid& compID) {
    // The search runs on the const side, so it leaves shared storage alone; the size check turns
    // any position outside the list into null.
    const std::size_t i = compositions.indexOf(std::as_const(*this).composition(compID));
    return i < compositions.size() ? &compositions[i] : nullptr;
}

Project Project::fromJson(const Json& j) {
    // A non-object fails here, before any key is looked up.
    json::requireObject(j);
    Project p;
    p.name = json::required<std::string>(j, "name");
    p.footage = json::valueOr<std::vector<FootageItem>>(j, "footage", {});
    p.compositions = json::valueOr<std::vector<Composition>>(j, "compositions", {});
    p.renderQueue = json::valueOr<std::vector<RenderItem>>(j, "renderQueue", {});
    p.bins = json::valueOr<std::vector<ProjectBin>>(j, "bins", {});
    // A file with no "format" key gets the expected tag, so it passes the format check.
    p.format = json::valueOr<std::string>(j, "format", std::string(formatTag));
    p.version = json::valueOr<std::int64_t>(j, "version", 1);
    return p;
}

void Project::write(json::Writer& out) const {
    json::put(out, "bins", bins);
    json::put(out, "compositions", compositions);
    json::put(out, "footage", footage);
    json::put(out, "format", format);
    json::put(out, "name", name);
    json::put(out, "renderQueue", renderQueue);
    json::put(out, "version", version);
}

}  // namespace kavren
