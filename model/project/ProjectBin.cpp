/*
 * Reads a project-panel folder from JSON and writes it back with its keys in alphabetical order.
 */
#include "model/project/ProjectBin.h"

namespace kavren {

ProjectBin ProjectBin::fromJson(const Json& j) {
    ProjectBin b;
    b.id = json::required<Uuid>(j, "id");
    b.name = json::required<std::string>(j, "name");
    // This is the one optional key; when it is missing, the bin sits at top level.
    b.parentID = json::optional<Uuid>(j, "parentID");
    b.label = json::required<std::int64_t>(j, "label");
    return b;
}

void ProjectBin::write(json::Writer& out) const {
    json::put(out, "id", id);
    json::put(out, "label", label);
    json::put(out, "name", name);
    json::put(out, "parentID", parentID);
}

}  // namespace kavren
