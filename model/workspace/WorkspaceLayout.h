#pragma once

#include <set>
#include <string>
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

    friend bool operator==(const WorkspaceLayout&, const WorkspaceLayout&) = default;
    // Taken as stored: the root is not collapsed.
    static WorkspaceLayout fromJson(const Json& j);
    Json toJson() const;
};

}  // namespace kavren
