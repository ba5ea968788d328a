#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "model/core/Json.h"

namespace kavren {

// The dockable panels. The raw text (the case name) is the panel's identity in the workspace file
// and in a tab drag; `json::enumFromRaw<PanelID>` matches it exactly and case-sensitively, and
// `json::allCases<PanelID>()` lists the panels in the order of the Window menu.
enum class PanelID {
    project,
    effects,
    effectControls,
    inspector,
    viewer,
    timeline,
    info,
    preview,
    renderQueue,
    character,
    align,
};

template <>
struct json::EnumTraits<PanelID> {
    static constexpr std::array<std::pair<PanelID, std::string_view>, 11> cases{{
        {PanelID::project, "project"},
        {PanelID::effects, "effects"},
        {PanelID::effectControls, "effectControls"},
        {PanelID::inspector, "inspector"},
        {PanelID::viewer, "viewer"},
        {PanelID::timeline, "timeline"},
        {PanelID::info, "info"},
        {PanelID::preview, "preview"},
        {PanelID::renderQueue, "renderQueue"},
        {PanelID::character, "character"},
        {PanelID::align, "align"},
    }};
};

// The text on the panel's tab, its floating window and the menus ("Layer" for the inspector,
// "Composition" for the viewer).
std::string_view title(PanelID panel);

}  // namespace kavren
