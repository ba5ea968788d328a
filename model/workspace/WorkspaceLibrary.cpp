/*
 * Implements the library's name lookups and its edits, each of which returns a changed copy.
 * isBuiltIn and firstSaved decide every case. A built-in name is always checked before the saved
 * list, so a saved layout with a built-in name is never chosen.
 */
#include "model/workspace/WorkspaceLibrary.h"

#include <algorithm>
#include <utility>

#include "model/core/Text.h"

namespace kavren {

namespace {

bool isBuiltIn(std::string_view name) {
    const auto& names = WorkspaceLibrary::builtInNames;
    return std::find(names.begin(), names.end(), name) != names.end();
}

// When names repeat, the earliest match in list order wins.
const WorkspaceLayout* firstSaved(const std::vector<WorkspaceLayout>& custom, std::string_view name) {
    const auto it =
        std::find_if(custom.begin(), custom.end(), [&](const WorkspaceLayout& l) { return l.name == name; });
    return it == custom.end() ? nullptr : &*it;
}

}  // namespace

WorkspaceLibrary WorkspaceLibrary::defaultLibrary() { return {"Default", WorkspaceLayout::standard(), {}}; }

std::vector<std::string> WorkspaceLibrary::names() const {
    std::vector<std::string> out(builtInNames.begin(), builtInNames.end());
    for (const auto& layout : custom) out.push_back(layout.name);
    return out;
}

WorkspaceLibrary WorkspaceLibrary::activating(std::string_view name) const {
    if (isBuiltIn(name)) return {std::string(name), WorkspaceLayout::named(name), custom};
    const auto* saved = firstSaved(custom, name);
    if (!saved) return *this;
    WorkspaceLayout layout = *saved;
    // A saved copy may carry builtIn from the file; activating clears it, while resettingActive
    // keeps it as stored.
    layout.builtIn = false;
    return {std::string(name), std::move(layout), custom};
}

WorkspaceLibrary WorkspaceLibrary::savingCurrent(std::string_view name) const {
    const std::string trimmed(text::trimmed(name));
    if (trimmed.empty() || isBuiltIn(trimmed)) return *this;
    WorkspaceLayout layout = current;
    layout.name = trimmed;
    layout.builtIn = false;
    const auto* earlier = firstSaved(custom, trimmed);
    // All layouts of that name are dropped and one is appended, so the name moves to the end:
    // [A(id1), B, A(id2)] saved as A gives [B, A(id1)].
    layout.id = earlier ? earlier->id : Uuid::random();
    std::vector<WorkspaceLayout> kept = custom;
    std::erase_if(kept, [&](const WorkspaceLayout& l) { return l.name == trimmed; });
    kept.push_back(layout);
    return {trimmed, std::move(layout), std::move(kept)};
}

WorkspaceLibrary WorkspaceLibrary::resettingActive() const {
    if (isBuiltIn(activeName)) return {activeName, WorkspaceLayout::named(activeName), custom};
    if (const auto* saved = firstSaved(custom, activeName)) return {activeName, *saved, custom};
    // Also covers an activeName that is empty or names nothing.
    return activating("Default");
}

WorkspaceLibrary WorkspaceLibrary::deleting(std::string_view name) const {
    if (isBuiltIn(name)) return *this;
    WorkspaceLibrary out = *this;
    std::erase_if(out.custom, [&](const WorkspaceLayout& l) { return l.name == name; });
    if (activeName == name) {
        out.activeName = "Default";
        // Only the active case is reset; deleting any other name leaves current untouched.
        out.current = WorkspaceLayout::standard();
    }
    return out;
}

}  // namespace kavren
