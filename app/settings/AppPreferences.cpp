/*
 * Serialises the preferences through the one field list in visitFields. keys, fromJson and toJson
 * each pass it a lambda, so the key set, its order and the reading of each field stay in step. The
 * file also supplies the pane headings and the default label tables that the record's field
 * initialisers copy.
 */
#include "app/settings/AppPreferences.h"

#include <type_traits>

namespace kavren {

// Reading and writing of the channels live in the json helpers; toJson writes them in r, g, b, a
// order.
StoredColor StoredColor::fromJson(const Json& j) { return json::readChannels<StoredColor, double>(j); }

Json StoredColor::toJson() const { return json::writeChannels(r, g, b, a); }

// Each enumerator has its own case; the return after the switch gives an empty view for a value
// outside the enum.
std::string_view title(PrefPane pane) {
    switch (pane) {
    case PrefPane::general: return "General";
    case PrefPane::previews: return "Previews";
    case PrefPane::display: return "Display";
    case PrefPane::importPane: return "Import";
    case PrefPane::output: return "Output";
    case PrefPane::grids: return "Grids & Guides";
    case PrefPane::labels: return "Labels";
    case PrefPane::cache: return "Media & Disk Cache";
    case PrefPane::video: return "Video Preview";
    case PrefPane::appearance: return "Appearance";
    case PrefPane::newProject: return "New Project";
    case PrefPane::autoSave: return "Auto-Save";
    case PrefPane::memory: return "Memory & Performance";
    case PrefPane::audio: return "Audio Hardware";
    case PrefPane::type: return "Type";
    }
    return {};
}

// Built once on first call and returned by reference; every default-constructed AppPreferences
// copies it into labelNames.
const std::vector<std::string>& AppPreferences::defaultLabelNames() {
    static const std::vector<std::string> names{
        "Red",   "Yellow", "Aqua",   "Pink",  "Lavender", "Peach", "Sea Foam",  "Blue",
        "Green", "Purple", "Orange", "Brown", "Fuchsia",  "Cyan",  "Sandstone", "Dark Green",
    };
    return names;
}

// Sixteen rows matching defaultLabelNames row for row; both tables must keep the same length and
// order.
const std::vector<StoredColor>& AppPreferences::defaultLabelColors() {
    static const std::vector<StoredColor> colors{
        {0.77, 0.27, 0.28, 1}, {0.9, 0.78, 0.27, 1},  {0.35, 0.72, 0.75, 1}, {0.86, 0.45, 0.67, 1},
        {0.62, 0.52, 0.82, 1}, {0.9, 0.62, 0.45, 1},  {0.45, 0.75, 0.58, 1}, {0.32, 0.48, 0.82, 1},
        {0.35, 0.68, 0.36, 1}, {0.55, 0.36, 0.72, 1}, {0.86, 0.48, 0.22, 1}, {0.55, 0.4, 0.28, 1},
        {0.78, 0.28, 0.62, 1}, {0.28, 0.72, 0.78, 1}, {0.76, 0.66, 0.46, 1}, {0.22, 0.48, 0.32, 1},
    };
    return colors;
}

const std::vector<std::string_view>& AppPreferences::keys() {
    // Filled once by visiting a default record, where only the keys matter; the views refer to the
    // string literals in visitFields.
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> out;
        const AppPreferences defaults;
        visitFields(defaults, [&out](std::string_view key, const auto&) { out.push_back(key); });
        return out;
    }();
    return all;
}

AppPreferences AppPreferences::fromJson(const Json& j) {
    json::requireObject(j);
    AppPreferences p;
    // The field's own type is recovered from the reference, so json::required reads an int64 for
    // undoLevels and a StoredColor for gridColor. The first missing or mistyped key throws, and no
    // partly read record is returned.
    visitFields(p, [&j](std::string_view key, auto& field) {
        field = json::required<std::remove_reference_t<decltype(field)>>(j, key);
    });
    return p;
}

Json AppPreferences::toJson() const {
    Json j = Json::object();
    // Written in visit order, so the stored object lists its keys in the same order as keys().
    visitFields(*this, [&j](std::string_view key, const auto& field) { json::put(j, key, field); });
    return j;
}

}  // namespace kavren
