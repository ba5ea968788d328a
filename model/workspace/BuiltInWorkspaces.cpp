/*
 * Builds the shipped workspace layouts as trees of splits and tab groups. Every group, split and
 * layout gets a new random id on each call, so two calls never return equal layouts. `named` picks
 * a layout by its display name.
 */
#include <string>
#include <utility>

#include "model/workspace/WorkspaceLayout.h"

namespace kavren {

namespace {

// `effects` is spelled out below: inside the builders it would name the builder.
using enum PanelID;

// `front` is the tab shown first. TabGroup falls back to the first tab when `front` is not among
// `panels`.
DockNode tabs(std::vector<PanelID> panels, PanelID front) { return TabGroup(Uuid::random(), std::move(panels), front); }

// `ratio` is the share of `first`: the upper child of a vertical split, the left of a horizontal one.
DockNode split(DockAxis axis, double ratio, DockNode first, DockNode second) {
    // The ratio is clamped by SplitBox to 0.15…0.85.
    return SplitBox(Uuid::random(), axis, ratio, std::move(first), std::move(second));
}

WorkspaceLayout shipped(std::string name, const DockNode& root) {
    return WorkspaceLayout(Uuid::random(), std::move(name), true, root);
}

}  // namespace

// The top 58% is split into a left 30% holding project, effects and effect controls (project in
// front) and the viewer on the right. The bottom 42% holds the timeline.
WorkspaceLayout WorkspaceLayout::standard() {
    return shipped("Default",
                   split(DockAxis::vertical, 0.58,
                         split(DockAxis::horizontal, 0.30, tabs({project, PanelID::effects, effectControls}, project),
                               tabs({viewer}, viewer)),
                         tabs({timeline}, timeline)));
}

WorkspaceLayout WorkspaceLayout::animation() {
    return shipped("Animation", split(DockAxis::vertical, 0.40,
                                      split(DockAxis::horizontal, 0.26, tabs({project, character}, character),
                                            tabs({viewer}, viewer)),
                                      tabs({timeline}, timeline)));
}

WorkspaceLayout WorkspaceLayout::effects() {
    return shipped("Effects",
                   split(DockAxis::vertical, 0.56,
                         split(DockAxis::horizontal, 0.32, tabs({PanelID::effects, effectControls}, effectControls),
                               tabs({viewer}, viewer)),
                         tabs({timeline, renderQueue}, timeline)));
}

WorkspaceLayout WorkspaceLayout::minimal() {
    return shipped("Minimal", split(DockAxis::vertical, 0.62, tabs({viewer}, viewer), tabs({timeline}, timeline)));
}

// Matching is exact and case-sensitive. Any other name, including "Default", gives the standard
// layout.
WorkspaceLayout WorkspaceLayout::named(std::string_view name) {
    if (name == "Animation") return animation();
    if (name == "Effects") return effects();
    if (name == "Minimal") return minimal();
    return standard();
}

}  // namespace kavren
