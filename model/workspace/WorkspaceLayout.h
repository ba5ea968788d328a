#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/Json.h"
#include "model/core/Uuid.h"
#include "model/workspace/DockNode.h"
#include "model/workspace/PanelID.h"

namespace kavren {

// One panel in a window of its own: the window's content rectangle in screen points, stored as
// given (no clamping).
struct FloatingFrame {
    Uuid id;
    PanelID panel = PanelID::viewer;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const FloatingFrame&, const FloatingFrame&) = default;
    static FloatingFrame fromJson(const Json& j);
    Json toJson() const;
};

// One named arrangement of the panels: the dock tree and the floating panels in the order they
// were floated.
struct WorkspaceLayout {
    // The size of a floating frame made without one.
    static constexpr double kFloatWidth = 420;
    static constexpr double kFloatHeight = 320;

    Uuid id;
    std::string name;
    bool builtIn = false;  // one of the layouts that ship with the editor
    DockNode root;
    std::vector<FloatingFrame> floating;

    WorkspaceLayout() = default;
    // Stores `root.collapsed()`; the other members as given.
    WorkspaceLayout(Uuid id, std::string name, bool builtIn, const DockNode& root,
                    std::vector<FloatingFrame> floating = {});

    // Every panel shown anywhere: a tab of the tree or the panel of a floating frame.
    std::set<PanelID> openPanels() const;
    std::string skeleton() const { return root.skeleton(); }
    bool contains(PanelID panel) const;

    // The operations below return a new layout and never fail: an id that names no group or split
    // gives an equal layout. Kept nodes keep their ids; new groups, splits and frames get fresh ones.

    // An open panel is only brought to the front (a floating one: nothing changes). A closed one
    // joins its usual place: info, preview, character and align the project's group, the inspector
    // a new group right of the viewer's, the render queue the timeline's group, and otherwise (or
    // when that place is missing) the first group; then it is selected.
    WorkspaceLayout opening(PanelID panel) const;
    // Every group holding the panel brings it to the front; nothing else changes.
    WorkspaceLayout selecting(PanelID panel) const;
    // The panel's floating frames and tabs removed, the tree collapsed.
    WorkspaceLayout closing(PanelID panel) const;
    // The panel into the group `groupID` at `index` (see DockNode::inserting), from wherever it was.
    WorkspaceLayout moving(PanelID panel, const Uuid& groupID, std::optional<int> index = std::nullopt) const;
    // The panel, from wherever it was, in a new group beside the group `groupID`; `center` moves it
    // into that group. Splitting a group by its only tab gives a new group in the same place.
    WorkspaceLayout splitting(const Uuid& groupID, PanelID panel, DockEdge edge) const;
    // The panel closed, then floating in a new frame at (x, y), 420 × 320 unless a size is given,
    // appended to the list.
    WorkspaceLayout floatingPanel(PanelID panel, double x, double y, double width = kFloatWidth,
                                  double height = kFloatHeight) const;
    // A floating panel appended to the group `groupID` and selected there; a docked one moved there.
    WorkspaceLayout docking(PanelID panel, const Uuid& groupID) const;
    // The split's ratio clamped to [0.15, 0.85] (NaN: 0.15).
    WorkspaceLayout settingRatio(const Uuid& splitID, double ratio) const;

    // The built-in layouts, each call with fresh ids: "Default", "Animation", "Effects", "Minimal".
    static WorkspaceLayout standard();
    static WorkspaceLayout animation();
    static WorkspaceLayout effects();
    static WorkspaceLayout minimal();
    // The built-in layout of that exact name; "Default" for any other name.
    static WorkspaceLayout named(std::string_view name);

    friend bool operator==(const WorkspaceLayout&, const WorkspaceLayout&) = default;
    // Taken as stored: the root is not collapsed.
    static WorkspaceLayout fromJson(const Json& j);
    Json toJson() const;
};

}  // namespace kavren
