#include "model/project/ProjectBin.h"

namespace kavren {

ProjectBin ProjectBin::fromJson(const Json& j) {
    ProjectBin b;
    b.id = json::required<Uuid>(j, "id");
    b.name = json::required<std::string>(j, "name");
    b.parentID = json::optional<Uuid>(j, "parentID");
    b.label = json::required<std::int64_t>(j, "label");
    return b;
}

Json ProjectBin::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "name", name);
    json::put(j, "parentID", parentID);
    json::put(j, "label", label);
    return j;
}

}  // namespace kavren
