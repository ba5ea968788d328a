#include "model/project/CompPreset.h"

namespace kavren {

CompPreset CompPreset::fromJson(const Json& j) {
    CompPreset p;
    p.id = json::required<std::string>(j, "id");
    p.name = json::required<std::string>(j, "name");
    p.width = json::required<std::int64_t>(j, "width");
    p.height = json::required<std::int64_t>(j, "height");
    p.fps = json::required<double>(j, "fps");
    p.pixelAspect = json::required<double>(j, "pixelAspect");
    p.duration = json::required<double>(j, "duration");
    return p;
}

Json CompPreset::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "name", name);
    json::put(j, "width", width);
    json::put(j, "height", height);
    json::put(j, "fps", fps);
    json::put(j, "pixelAspect", pixelAspect);
    json::put(j, "duration", duration);
    return j;
}

}  // namespace kavren
