/*
 * Checks the library of workspaces: four built-in layouts by name, the live layout with its active
 * name, and a list of saved layouts. Built-in names always win over saved layouts that share the
 * name. Names are compared exactly, with case mattering, and duplicates may exist in the list.
 * Each operation returns a new library and leaves the receiver as it was. A round trip through the
 * stored file keeps every member.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/workspace/WorkspaceFile.h"
#include "model/workspace/WorkspaceLibrary.h"
#include "tests/model/workspace/WorkspaceFixtures.h"

namespace kavren {
namespace workspace_library_tests {

using namespace fixtures;
using enum PanelID;
using Names = std::vector<std::string>;

// A saved layout with fixed ids: a group `n` holding the tabs.
WorkspaceLayout saved(const char* name, int n, std::vector<PanelID> tabs = {viewer}) {
    // The group gets id n and the layout gets n + 1, so saved("A", 20) has layout id nid(21),
    // which the re-save case expects to keep.
    WorkspaceLayout l = layoutOf(group(nid(n), std::move(tabs)));
    l.id = nid(n + 1);
    l.name = name;
    return l;
}

// The live layout: an edited "Minimal" with a floating panel.
WorkspaceLayout live() {
    // An edited built-in layout, different from a fresh "Minimal", so cases can tell whether the
    // live layout was replaced.
    WorkspaceLayout l = layoutOf(vsplit(nid(1), 0.7, group(nid(2), {viewer, info}, info), group(nid(3), {timeline})),
                                 {frame(nid(4), align)});
    l.id = nid(5);
    l.name = "Minimal";
    l.builtIn = true;
    return l;
}

WorkspaceLibrary library(const char* active, std::vector<WorkspaceLayout> custom) {
    // The active name is passed separately from the live layout, so a case can set a name that
    // matches no layout at all.
    return {active, live(), std::move(custom)};
}

// A fresh built-in layout of that name, every id a placeholder.
WorkspaceLayout freshBuiltIn(const char* name) { return withPlaceholders(WorkspaceLayout::named(name)); }

using Case = OpCase<WorkspaceLibrary>;
constexpr auto run = &runCases<WorkspaceLibrary>;

WorkspaceLayout renamed(WorkspaceLayout l, const char* name, bool builtIn = false) {
    l.name = name;
    l.builtIn = builtIn;
    return l;
}

WorkspaceLayout withID(WorkspaceLayout l, Uuid id) {
    l.id = id;
    return l;
}

TEST(WorkspaceLibrary, Names) {
    // Names lists the built-ins first and then every saved name in stored order, keeping
    // duplicates and saved copies of built-in names.
    EXPECT_EQ(WorkspaceLibrary::builtInNames.size(), 4u);
    EXPECT_EQ(library("Default", {}).names(), (Names{"Default", "Animation", "Effects", "Minimal"}));
    EXPECT_EQ(library("Default", {saved("B", 10), saved("A", 20), saved("B", 30), saved("Effects", 40)}).names(),
              (Names{"Default", "Animation", "Effects", "Minimal", "B", "A", "B", "Effects"}));
    // The default library is active on a fresh "Default" and has nothing saved. The comparison
    // goes through matches because the fresh layout's ids are placeholders.
    const auto def = WorkspaceLibrary::defaultLibrary();
    EXPECT_EQ(def.activeName, "Default");
    EXPECT_TRUE(matches(def.current, freshBuiltIn("Default"), WorkspaceLayout{}));
    EXPECT_TRUE(def.custom.empty());
}

TEST(WorkspaceLibrary, Activating) {
    WorkspaceLayout handEdited = saved("Shipped", 10);
    handEdited.builtIn = true;
    // Two layouts share the name "A", one stored copy carries builtIn, and one shares a built-in
    // name, so each lookup rule below can be seen.
    const std::vector<WorkspaceLayout> custom{saved("A", 20), handEdited, saved("A", 30, {info}), saved("Effects", 40)};
    // Activating a built-in name gives a fresh layout and discards edits to the live one.
    // Activating a saved name copies the first stored layout of that name and clears its builtIn
    // flag. An unknown name, or a built-in name in another case, returns the input unchanged.
    run({
        {"a built-in name: fresh, earlier edits gone",
         library("Default", custom),
         [](auto& l) { return l.activating("Minimal"); },
         {"Minimal", freshBuiltIn("Minimal"), custom}},
        {"a saved name: the first of that name",
         library("Default", custom),
         [](auto& l) { return l.activating("A"); },
         {"A", saved("A", 20), custom}},
        {"a saved layout stored as built in is no longer built in",
         library("Default", custom),
         [](auto& l) { return l.activating("Shipped"); },
         {"Shipped", renamed(handEdited, "Shipped"), custom}},
        {"a saved layout named like a built-in is never reached",
         library("Default", custom),
         [](auto& l) { return l.activating("Effects"); },
         {"Effects", freshBuiltIn("Effects"), custom}},
        {"an unknown name", library("A", custom), [](auto& l) { return l.activating("B"); }, library("A", custom)},
        {"case matters", library("A", custom), [](auto& l) { return l.activating("minimal"); }, library("A", custom)},
    });
}

TEST(WorkspaceLibrary, SavingCurrent) {
    const std::vector<WorkspaceLayout> custom{saved("A", 20), saved("B", 30), saved("A", 40)};
    const WorkspaceLibrary start = library("Minimal", custom);
    // Saving trims ASCII blanks, newlines, no-break space and ideographic space. A new name gets a
    // fresh id and is appended. A name already saved removes every copy of that name, then appends
    // one copy at the end with the first copy's id: both "A" copies go, and the new one keeps
    // nid(21). Blank names and exact built-in names leave the library unchanged.
    run({
        {"a new name: fresh id, appended, active",
         start,
         [](auto& l) { return l.savingCurrent("C"); },
         {"C",
          withID(renamed(live(), "C"), fresh(1)),
          {saved("A", 20), saved("B", 30), saved("A", 40), withID(renamed(live(), "C"), fresh(1))}}},
        {"blanks and a newline trimmed",
         start,
         [](auto& l) { return l.savingCurrent("  \t My Set \u00A0\u3000\n"); },
         {"My Set",
          withID(renamed(live(), "My Set"), fresh(1)),
          {saved("A", 20), saved("B", 30), saved("A", 40), withID(renamed(live(), "My Set"), fresh(1))}}},
        {"a re-save keeps the first id and moves to the end",
         start,
         [](auto& l) { return l.savingCurrent("A"); },
         {"A", withID(renamed(live(), "A"), nid(21)), {saved("B", 30), withID(renamed(live(), "A"), nid(21))}}},
        {"only blanks and newlines", start, [](auto& l) { return l.savingCurrent(" \n\t\u2028 "); }, start},
        {"empty", start, [](auto& l) { return l.savingCurrent(""); }, start},
        {"a built-in name", start, [](auto& l) { return l.savingCurrent("Effects"); }, start},
        {"a built-in name after trimming", start, [](auto& l) { return l.savingCurrent(" Default\n"); }, start},
        {"a built-in name in other case is a new name",
         start,
         [](auto& l) { return l.savingCurrent("effects"); },
         {"effects",
          withID(renamed(live(), "effects"), fresh(1)),
          {saved("A", 20), saved("B", 30), saved("A", 40), withID(renamed(live(), "effects"), fresh(1))}}},
    });
}

TEST(WorkspaceLibrary, SavingAThenBThenAAgain) {
    // Checks that the third save copies the edited live layout and keeps the first id, and that
    // the "B" copy saved earlier is not touched by the later edit.
    WorkspaceLibrary lib = library("Minimal", {});
    lib = lib.savingCurrent("A");
    const Uuid firstA = lib.custom.back().id;
    lib = lib.savingCurrent("B");
    lib.current = lib.current.opening(renderQueue);  // a dock edit before the third save
    lib = lib.savingCurrent("A");
    ASSERT_EQ(lib.custom.size(), 2u);
    EXPECT_EQ(lib.custom[0].name, "B");
    EXPECT_EQ(lib.custom[1].name, "A");
    EXPECT_EQ(lib.custom[1].id, firstA);
    EXPECT_TRUE(lib.custom[1].contains(renderQueue));
    EXPECT_FALSE(lib.custom[0].contains(renderQueue));
    EXPECT_EQ(lib.current, lib.custom[1]);
    EXPECT_EQ(lib.activeName, "A");
}

TEST(WorkspaceLibrary, ResettingActive) {
    WorkspaceLayout handEdited = saved("Shipped", 10);
    handEdited.builtIn = true;
    const std::vector<WorkspaceLayout> custom{saved("A", 20), handEdited, saved("A", 30, {info}), saved("Effects", 40)};
    // Resetting follows the activating rules, except that a stored builtIn flag is kept. An active
    // name that matches neither a built-in nor a saved layout falls back to a fresh "Default".
    run({
        {"a built-in workspace: fresh",
         library("Minimal", custom),
         [](auto& l) { return l.resettingActive(); },
         {"Minimal", freshBuiltIn("Minimal"), custom}},
        {"a saved workspace: its first stored copy",
         library("A", custom),
         [](auto& l) { return l.resettingActive(); },
         {"A", saved("A", 20), custom}},
        {"a stored built-in flag is kept",
         library("Shipped", custom),
         [](auto& l) { return l.resettingActive(); },
         {"Shipped", handEdited, custom}},
        {"the built-in wins over a saved layout of its name",
         library("Effects", custom),
         [](auto& l) { return l.resettingActive(); },
         {"Effects", freshBuiltIn("Effects"), custom}},
        {"a vanished saved workspace falls back to Default",
         library("Gone", custom),
         [](auto& l) { return l.resettingActive(); },
         {"Default", freshBuiltIn("Default"), custom}},
    });
}

TEST(WorkspaceLibrary, Deleting) {
    // Deleting removes every saved layout of the name. When the active name is deleted, or names
    // nothing, "Default" takes over. A built-in name deletes nothing, even a saved layout that
    // shares it.
    const std::vector<WorkspaceLayout> custom{saved("A", 20), saved("B", 30), saved("A", 40), saved("Effects", 50)};
    const std::vector<WorkspaceLayout> withoutA{saved("B", 30), saved("Effects", 50)};
    run({
        {"the active saved workspace: Default takes over",
         library("A", custom),
         [](auto& l) { return l.deleting("A"); },
         {"Default", freshBuiltIn("Default"), withoutA}},
        {"another saved workspace: the active one stays", library("B", custom), [](auto& l) { return l.deleting("A"); },
         library("B", withoutA)},
        {"a built-in name", library("Default", custom), [](auto& l) { return l.deleting("Default"); },
         library("Default", custom)},
        {"a saved layout named like a built-in stays", library("Effects", custom),
         [](auto& l) { return l.deleting("Effects"); }, library("Effects", custom)},
        {"an active name that names nothing still falls back",
         library("Gone", custom),
         [](auto& l) { return l.deleting("Gone"); },
         {"Default", freshBuiltIn("Default"), custom}},
        {"an unknown name, not active", library("B", custom), [](auto& l) { return l.deleting("Gone"); },
         library("B", custom)},
        {"case matters", library("B", custom), [](auto& l) { return l.deleting("a"); }, library("B", custom)},
    });
}

TEST(WorkspaceLibrary, OperationsLeaveTheReceiverAlone) {
    // The library operations are called on a const value, and the results are discarded, so only
    // the receiver is compared afterwards.
    const WorkspaceLibrary start = library("A", {saved("A", 20)});
    const WorkspaceLibrary copy = start;
    (void)start.activating("Minimal");
    (void)start.savingCurrent("B");
    (void)start.resettingActive();
    (void)start.deleting("A");
    EXPECT_EQ(start, copy);
}

TEST(WorkspaceLibrary, StoredRoundTripAfterOperations) {
    // Saving, activating and saving again leaves duplicate-free custom entries, a non-ASCII name
    // and a changed active name for the file round trip to carry.
    const WorkspaceLibrary lib =
        library("Minimal", {saved("A", 20)}).savingCurrent("Edit").activating("Animation").savingCurrent("Anim \u2728");
    EXPECT_EQ(workspaceFile::read(workspaceFile::write(lib)), lib);

    // A stored library whose "custom" member is missing or null must fail to read rather than load
    // as empty.
    Json j = json::toJson(lib);
    j.erase("custom");
    EXPECT_THROW(workspaceFile::read(j.dump()), json::ReadError);
    j["custom"] = nullptr;
    EXPECT_THROW(workspaceFile::read(j.dump()), json::ReadError);
}

}  // namespace workspace_library_tests
}  // namespace kavren
