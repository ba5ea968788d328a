#pragma once

#include <string>
#include <vector>

#include "model/core/Json.h"
#include "model/workspace/WorkspaceLayout.h"

namespace kavren {

// Every panel layout of the user: the name last chosen, the live layout of the main window and the
// layouts saved under names of the user's own, in save order. The built-in layouts are never kept
// here; they are made afresh whenever they are needed.
struct WorkspaceLibrary {
    std::string activeName;
    WorkspaceLayout current;
    std::vector<WorkspaceLayout> custom;

    friend bool operator==(const WorkspaceLibrary&, const WorkspaceLibrary&) = default;
    // All three keys required; any failure inside fails the whole library.
    static WorkspaceLibrary fromJson(const Json& j);
    Json toJson() const;
};

}  // namespace kavren
