/*
 * Defines fromJson and toJson for each workspace type, plus the workspaceFile entry points that
 * join them to parsing and to compact text. Each reader reads every member with json::required,
 * and each writer writes every member with json::put. A dock node is stored as a one-key object
 * whose value is another object holding the payload under "_0". The readers fill members straight
 * from the file and never call the repairing or collapsing constructors.
 */
#include "model/workspace/WorkspaceFile.h"

#include <utility>

#include "model/workspace/DockNode.h"
#include "model/workspace/WorkspaceLayout.h"

// The coder of every workspace type in one place, so the rules of the file hold at every level.

namespace kavren {

namespace {

// The case payload of a node, wrapped as {"_0": payload}.
template <class T>
struct Wrapped {
    T value;

    // json::required fails on a missing or null "_0", so an empty wrapper is an error.
    static Wrapped fromJson(const Json& j) { return {json::required<T>(j, "_0")}; }
    Json toJson() const {
        Json j = Json::object();
        json::put(j, "_0", value);
        return j;
    }
};

// For a group this yields {"tabs": {"_0": {"id": ..., "tabs": [...], "selected": ...}}}.
template <class T>
Json wrapped(std::string_view key, const T& value) {
    Json j = Json::object();
    json::put(j, key, Wrapped<T>{value});
    return j;
}

}  // namespace

TabGroup TabGroup::fromJson(const Json& j) {
    // Filled member by member on a default group rather than through the repairing constructor, so
    // repeated tabs and a selection that is not a tab load unchanged.
    TabGroup g;
    g.id = json::required<Uuid>(j, "id");
    g.tabs = json::required<std::vector<PanelID>>(j, "tabs");
    g.selected = json::required<PanelID>(j, "selected");
    return g;
}

Json TabGroup::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "tabs", tabs);
    json::put(j, "selected", selected);
    return j;
}

SplitBox SplitBox::fromJson(const Json& j) {
    const auto id = json::required<Uuid>(j, "id");
    const auto axis = json::required<DockAxis>(j, "axis");
    const auto ratio = json::required<double>(j, "ratio");
    // asStored keeps the stored ratio: 0.05 in the file stays 0.05.
    return asStored(id, axis, ratio, json::required<DockNode>(j, "first"), json::required<DockNode>(j, "second"));
}

Json SplitBox::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "axis", axis);
    json::put(j, "ratio", ratio);
    json::put(j, "first", first());
    json::put(j, "second", second());
    return j;
}

DockNode DockNode::fromJson(const Json& j) {
    json::requireObject(j);
    // Other members do not count; a present null does, and then fails as a missing payload.
    const bool split = j.contains("split");
    // One comparison covers both faults, since it is true both when both keys are present and when
    // neither is.
    if (split == j.contains("tabs")) json::fail("Invalid number of keys found, expected one.");
    // The payload is moved out of the temporary wrapper instead of being copied.
    if (split) return std::move(json::required<Wrapped<SplitBox>>(j, "split").value);
    return std::move(json::required<Wrapped<TabGroup>>(j, "tabs").value);
}

Json DockNode::toJson() const {
    if (const auto* group = asGroup()) return wrapped("tabs", *group);
    return wrapped("split", *asSplit());
}

FloatingFrame FloatingFrame::fromJson(const Json& j) {
    FloatingFrame f;
    f.id = json::required<Uuid>(j, "id");
    f.panel = json::required<PanelID>(j, "panel");
    // Position and size are read as stored; no check keeps the width or height positive.
    f.x = json::required<double>(j, "x");
    f.y = json::required<double>(j, "y");
    f.width = json::required<double>(j, "width");
    f.height = json::required<double>(j, "height");
    return f;
}

Json FloatingFrame::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "panel", panel);
    json::put(j, "x", x);
    json::put(j, "y", y);
    json::put(j, "width", width);
    json::put(j, "height", height);
    return j;
}

WorkspaceLayout WorkspaceLayout::fromJson(const Json& j) {
    WorkspaceLayout l;
    l.id = json::required<Uuid>(j, "id");
    l.name = json::required<std::string>(j, "name");
    l.builtIn = json::required<bool>(j, "builtIn");
    l.root = json::required<DockNode>(j, "root");  // as stored: the constructor alone collapses
    // The frames keep their list order, which is the order in which they were floated.
    l.floating = json::required<std::vector<FloatingFrame>>(j, "floating");
    return l;
}

Json WorkspaceLayout::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "name", name);
    json::put(j, "builtIn", builtIn);
    json::put(j, "root", root);
    json::put(j, "floating", floating);
    return j;
}

WorkspaceLibrary WorkspaceLibrary::fromJson(const Json& j) {
    WorkspaceLibrary lib;
    lib.activeName = json::required<std::string>(j, "activeName");
    lib.current = json::required<WorkspaceLayout>(j, "current");
    lib.custom = json::required<std::vector<WorkspaceLayout>>(j, "custom");
    return lib;
}

Json WorkspaceLibrary::toJson() const {
    Json j = Json::object();
    json::put(j, "activeName", activeName);
    json::put(j, "current", current);
    json::put(j, "custom", custom);
    return j;
}

namespace workspaceFile {

std::string write(const WorkspaceLibrary& library) { return json::serializeCompact(json::toJson(library)); }

WorkspaceLibrary read(std::string_view text) { return json::fromJson<WorkspaceLibrary>(json::parse(text)); }

}  // namespace workspaceFile

}  // namespace kavren
