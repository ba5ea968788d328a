/*
 * Reads a marker from a JSON object and writes it back with its keys in alphabetical order.
 */
#include "model/project/Marker.h"

namespace kavren {

// The keys are read as id, time, duration, comment, so a record that lacks several of them is
// reported at the first one in that order.
Marker Marker::fromJson(const Json& j) {
    Marker m;
    m.id = json::required<Uuid>(j, "id");
    m.time = json::required<double>(j, "time");
    m.duration = json::required<double>(j, "duration");
    m.comment = json::required<std::string>(j, "comment");
    return m;
}

void Marker::write(json::Writer& out) const {
    json::put(out, "comment", comment);
    json::put(out, "duration", duration);
    json::put(out, "id", id);
    json::put(out, "time", time);
}

}  // namespace kavren
