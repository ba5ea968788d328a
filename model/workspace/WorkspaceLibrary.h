#pragma once

#include <array>
#include <string>
#include <string_view>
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

    // Exact, case-sensitive names; a saved layout of one of these names can never be reached.
    static constexpr std::array<std::string_view, 4> builtInNames{{"Default", "Animation", "Effects", "Minimal"}};

    // "Default" with the standard layout and nothing saved: the library when none is stored.
    static WorkspaceLibrary defaultLibrary();

    // The built-in names, then the saved layouts' names in stored order (repeats as stored).
    std::vector<std::string> names() const;

    // The operations below return a new library and never fail; a name that names nothing gives
    // an equal library. Names compare exactly; only saving trims.

    // A built-in name gets a fresh built-in layout, a saved name a copy of its first saved layout
    // (no longer built in).
    WorkspaceLibrary activating(std::string_view name) const;
    // `current` saved under the name trimmed of Unicode white space and newlines, replacing every
    // saved layout of that name (keeping the first one's id) at the end of the list, and made
    // active. An empty or built-in name changes nothing.
    WorkspaceLibrary savingCurrent(std::string_view name) const;
    // The active workspace's layout restored: a fresh built-in one, or the saved copy exactly as
    // stored; "Default" when the saved copy is gone.
    WorkspaceLibrary resettingActive() const;
    // Every saved layout of that name removed; when it was active, "Default" with the standard
    // layout takes its place. Built-in names change nothing.
    WorkspaceLibrary deleting(std::string_view name) const;

    friend bool operator==(const WorkspaceLibrary&, const WorkspaceLibrary&) = default;
    // All three keys required; any failure inside fails the whole library.
    static WorkspaceLibrary fromJson(const Json& j);
    Json toJson() const;
};

}  // namespace kavren
