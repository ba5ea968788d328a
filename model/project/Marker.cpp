#include "model/project/Marker.h"

namespace kavren {

Marker Marker::fromJson(const Json& j) {
    Marker m;
    m.id = json::required<Uuid>(j, "id");
    m.time = json::required<double>(j, "time");
    m.duration = json::required<double>(j, "duration");
    m.comment = json::required<std::string>(j, "comment");
    return m;
}

Json Marker::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "time", time);
    json::put(j, "duration", duration);
    json::put(j, "comment", comment);
    return j;
}

}  // namespace kavren
