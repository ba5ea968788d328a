/*
 * Maps each panel to its display title, which can differ from its raw JSON text; the viewer's
 * title, for example, is "Composition".
 */
#include "model/workspace/PanelID.h"

namespace kavren {

std::string_view title(PanelID panel) {
    switch (panel) {
    case PanelID::project: return "Project";
    case PanelID::effects: return "Effects & Presets";
    case PanelID::effectControls: return "Effect Controls";
    case PanelID::inspector: return "Layer";
    case PanelID::viewer: return "Composition";
    case PanelID::timeline: return "Timeline";
    case PanelID::info: return "Info";
    case PanelID::preview: return "Preview";
    case PanelID::renderQueue: return "Render Queue";
    case PanelID::character: return "Character";
    case PanelID::align: return "Align";
    }
    // Reached only for a value outside the listed cases, and it gives an empty title.
    return {};
}

}  // namespace kavren
