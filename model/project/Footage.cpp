#include "model/project/Footage.h"

namespace kavren {

FootageItem FootageItem::fromJson(const Json& j) {
    FootageItem f;
    f.id = json::required<Uuid>(j, "id");
    f.name = json::required<std::string>(j, "name");
    f.path = json::required<std::string>(j, "path");
    f.kind = json::required<FootageKind>(j, "kind");
    f.width = json::required<std::int64_t>(j, "width");
    f.height = json::required<std::int64_t>(j, "height");
    f.duration = json::required<double>(j, "duration");
    f.fps = json::required<double>(j, "fps");
    f.folderID = json::optional<Uuid>(j, "folderID");
    f.label = json::valueOr<std::int64_t>(j, "label", 0);
    return f;
}

Json FootageItem::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "name", name);
    json::put(j, "path", path);
    json::put(j, "kind", kind);
    json::put(j, "width", width);
    json::put(j, "height", height);
    json::put(j, "duration", duration);
    json::put(j, "fps", fps);
    json::put(j, "folderID", folderID);
    json::put(j, "label", label);
    return j;
}

}  // namespace kavren
