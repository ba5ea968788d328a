/*
 * Reads and writes a footage item as a flat JSON object: reading takes the keys in field order,
 * and writing puts them out in alphabetical order.
 */
#include "model/project/Footage.h"

namespace kavren {

FootageItem FootageItem::fromJson(const Json& j) {
    FootageItem f;
    // Each required key is read in field order, so a bad object fails at the first bad one among
    // these.
    f.id = json::required<Uuid>(j, "id");
    f.name = json::required<std::string>(j, "name");
    f.path = json::required<std::string>(j, "path");
    f.kind = json::required<FootageKind>(j, "kind");
    f.width = json::required<std::int64_t>(j, "width");
    f.height = json::required<std::int64_t>(j, "height");
    f.duration = json::required<double>(j, "duration");
    f.fps = json::required<double>(j, "fps");
    f.folderID = json::optional<Uuid>(j, "folderID");
    // A missing label reads as 0, so items written without one still load.
    f.label = json::valueOr<std::int64_t>(j, "label", 0);
    return f;
}

void FootageItem::write(json::Writer& out) const {
    // The keys are written in alphabetical order. Neither reading nor writing depends on the order
    // of the other.
    json::put(out, "duration", duration);
    json::put(out, "folderID", folderID);
    json::put(out, "fps", fps);
    json::put(out, "height", height);
    json::put(out, "id", id);
    json::put(out, "kind", kind);
    json::put(out, "label", label);
    json::put(out, "name", name);
    json::put(out, "path", path);
    json::put(out, "width", width);
}

}  // namespace kavren
