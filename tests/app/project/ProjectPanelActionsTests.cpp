/*
 * Checks the project panel's actions against a live editor state that holds the test project. Each
 * test builds a fresh PanelState, finds rows by name in the list the state currently shows, and
 * calls one action. It then reads the state back: project contents, active composition, selection,
 * expanded folders, rename field and undo stack size. Recording the undo stack size beforehand
 * shows whether an action left exactly one undo step or none. A row inside a folder can only be
 * found once that folder is expanded, so several tests open folders before looking rows up.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/project/ProjectPanelActions.h"
#include "tests/app/project/ProjectPanelFixtures.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace project_panel_actions_tests {

using namespace projectpanel;

// The panel's project in an editor state, Comp 1 active.
struct PanelState {
    // Runs after every member is built, so the harness's state and p.project both exist here.
    // Starting with Comp 1 active is what lets a footage open add a layer without first making a
    // composition.
    PanelState() {
        state.setProject(p.project);
        state.setActiveCompID(p.comp1.id);
    }
    // Rebuilds entries from the state on each call and returns a reference into it, so the
    // reference lasts only until the next call; tests that keep a row copy it. A name that is not
    // shown, such as a row inside a closed folder, throws instead of returning.
    const ProjectEntry& shown(const std::string& name) {
        entries = shownEntries(state);
        for (const ProjectEntry& e : entries)
            if (e.name.toStdString() == name) return e;
        throw std::runtime_error("no row " + name);
    }
    // Dereferences without a check, so the composition must still exist in the state's project.
    const Composition& comp(const Uuid& id) const { return *state.project().composition(id); }
    // Declared before state, which binds to the harness's state, so member order makes the harness
    // exist first.
    StateHarness harness;
    AppState& state = *harness.state;
    PanelProject p;
    // Storage behind the references that shown() hands out.
    std::vector<ProjectEntry> entries;
};

// With no folders expanded only top-level rows appear, folders first. Sorting descending reverses
// each group but keeps folders ahead of the other items. An expanded folder's children follow it
// one level deeper.
TEST(ProjectPanelActions, ShownEntriesFollowTheStatesSearchSortAndOpenFolders) {
    PanelState s;
    EXPECT_EQ(namesAndDepths(shownEntries(s.state)),
              (std::vector<Row>{{"Archive", 0}, {"Shots", 0}, {"Comp 1", 0}, {"logo.png", 0}}));
    s.state.setExpandedBins({s.p.shots.id});
    s.state.setProjectSortAscending(false);
    EXPECT_EQ(
        namesAndDepths(shownEntries(s.state)),
        (std::vector<Row>{{"Shots", 0}, {"Plates", 1}, {"Shot A", 1}, {"Archive", 0}, {"logo.png", 0}, {"Comp 1", 0}}));
    // "LOGO" still finds logo.png, so the search ignores case, and rows that don't match drop out.
    s.state.setProjectSearch(QStringLiteral("LOGO"));
    EXPECT_EQ(namesAndDepths(shownEntries(s.state)), (std::vector<Row>{{"logo.png", 0}}));
}

TEST(ProjectPanelActions, OpenTogglesAFolderAndNothingElse) {
    PanelState s;
    const ProjectEntry shots = s.shown("Shots");
    s.state.setSelectedProjectIDs({shots.id});
    // Taken first to show that folding a folder records no undo step.
    const std::size_t undo = s.state.undoStack().size();
    // Opening a folder twice opens it and then closes it. Selection, project and undo stack stay
    // as they were.
    open(s.state, shots);
    EXPECT_EQ(s.state.expandedBins(), std::set<Uuid>{s.p.shots.id});
    open(s.state, shots);
    EXPECT_TRUE(s.state.expandedBins().empty());
    EXPECT_EQ(s.state.selectedProjectIDs(), ProjectSelection{shots.id});
    EXPECT_EQ(s.state.undoStack().size(), undo);
    EXPECT_EQ(s.state.project(), s.p.project);
}

TEST(ProjectPanelActions, OpenMakesACompositionActive) {
    PanelState s;
    // Without this, shown("Shot A") throws, because the row is hidden inside closed Shots.
    s.state.setExpandedBins({s.p.shots.id});
    open(s.state, s.shown("Shot A"));
    EXPECT_EQ(s.state.activeCompID(), s.p.shotA.id);
}

TEST(ProjectPanelActions, OpenAddsFootageToTheActiveCompositionWithOneUndoStep) {
    PanelState s;
    const std::size_t undo = s.state.undoStack().size();
    // With Comp 1 active, opening footage inserts a layer at index 0, named after the footage and
    // pointing at it. It selects only that layer and records one undo step, which removes the
    // layer again.
    open(s.state, s.shown("logo.png"));
    const Composition& comp = s.comp(s.p.comp1.id);
    ASSERT_EQ(comp.layers.size(), s.p.comp1.layers.size() + 1);
    EXPECT_EQ(comp.layers[0].name, "logo.png");
    EXPECT_EQ(comp.layers[0].footageID, s.p.logo.id);
    EXPECT_EQ(s.state.selectedLayerIDs(), std::set<Uuid>{comp.layers[0].id});
    EXPECT_EQ(s.state.undoStack().size(), undo + 1);
    s.state.undo();
    EXPECT_EQ(s.comp(s.p.comp1.id).layers.size(), s.p.comp1.layers.size());
}

TEST(ProjectPanelActions, OpenFootageWithoutAnActiveCompositionMakesComp1First) {
    PanelState s;
    // With no active composition, opening footage first makes a third composition, named Comp 1
    // like the existing one, 1920 by 1080 at 30 fps with duration 8. That composition becomes
    // active and gets the footage as its single layer.
    s.state.setActiveCompID(std::nullopt);
    open(s.state, s.shown("logo.png"));
    ASSERT_EQ(s.state.project().compositions.size(), 3u);
    const Composition& made = s.state.project().compositions.back();
    EXPECT_EQ(s.state.activeCompID(), made.id);
    EXPECT_EQ(made.name, "Comp 1");
    EXPECT_EQ(made.width, 1920);
    EXPECT_EQ(made.height, 1080);
    EXPECT_EQ(made.fps, 30);
    EXPECT_EQ(made.duration, 8);
    ASSERT_EQ(made.layers.size(), 1u);
    EXPECT_EQ(made.layers[0].footageID, s.p.logo.id);
}

TEST(ProjectPanelActions, OpenFootageThatHasGoneDoesNothing) {
    PanelState s;
    // The row is taken while logo.png still exists; pop_back then removes it, because footage is
    // stored as plate then logo.
    const ProjectEntry logo = s.shown("logo.png");
    Project without = s.p.project;
    without.footage.pop_back();
    s.state.setProject(without);
    s.state.setActiveCompID(std::nullopt);
    const std::size_t undo = s.state.undoStack().size();
    // The row's footage is gone, so nothing happens: no layer, no new composition, no undo step.
    open(s.state, logo);
    EXPECT_EQ(s.state.project(), without);
    EXPECT_FALSE(s.state.activeCompID());
    EXPECT_EQ(s.state.undoStack().size(), undo);
}

TEST(ProjectPanelActions, HeadClicksFlipTheColumnThenKeepTheDirection) {
    PanelState s;
    // The state starts sorted by name ascending, so a click on the Name head flips it to
    // descending. A click on another column takes that column with the current direction, and a
    // second click on it flips the direction.
    clickHead(s.state, ProjectSort::name);
    EXPECT_EQ(order(s.state), (ProjectOrder{ProjectSort::name, false}));
    clickHead(s.state, ProjectSort::size);
    EXPECT_EQ(order(s.state), (ProjectOrder{ProjectSort::size, false}));
    clickHead(s.state, ProjectSort::size);
    EXPECT_EQ(order(s.state), (ProjectOrder{ProjectSort::size, true}));
}

TEST(ProjectPanelActions, NewFolderLandsInTheFirstSelectedFolderBeingRenamed) {
    PanelState s;
    // Two folders selected: the first in selection order takes the new one.
    s.state.selectProject(s.shown("Archive").id, false);
    // Passing true adds Shots to the selection instead of replacing it, so Archive stays first.
    s.state.selectProject(s.shown("Shots").id, true);
    newFolder(s.state);
    const ProjectBin& made = s.state.project().bins.back();
    // The project already has three folders, and the new one is named Folder 4.
    EXPECT_EQ(made.name, "Folder 4");
    EXPECT_EQ(made.parentID, s.p.archive.id);
    // Its parent is opened so the new folder's row is visible for renaming.
    EXPECT_TRUE(s.state.expandedBins().contains(s.p.archive.id));
    const QString token = binEntry(made, 0).id;
    // Selection and rename mode both point at the new folder's row token, and its name is
    // preloaded into the rename buffer.
    EXPECT_EQ(s.state.selectedProjectIDs(), ProjectSelection{token});
    EXPECT_EQ(s.state.renamingProjectID(), token);
    EXPECT_EQ(s.state.renameBuffer(), QStringLiteral("Folder 4"));
    EXPECT_EQ(s.state.status(), QStringLiteral("New Folder"));
    // The new folder shows right under Archive at depth 1.
    EXPECT_EQ(namesAndDepths(shownEntries(s.state)),
              (std::vector<Row>{{"Archive", 0}, {"Folder 4", 1}, {"Shots", 0}, {"Comp 1", 0}, {"logo.png", 0}}));
}

TEST(ProjectPanelActions, DropsFileIntoTheRowsFolderOrTheTopLevel) {
    PanelState s;
    // Shots and Plates are both opened so plate.png, two levels down, has a row to drop on.
    s.state.setExpandedBins({s.p.shots.id, s.p.plates.id});
    const QString comp1 = s.shown("Comp 1").id;
    // Drop reads row ids from the dragged text, one per line.
    const QString logo = s.shown("logo.png").id;

    // On a folder row: into that folder.
    ProjectEntry archive = s.shown("Archive");
    drop(s.state, &archive, comp1);
    EXPECT_EQ(s.comp(s.p.comp1.id).folderID, s.p.archive.id);
    // On a composition inside a folder: into that folder.
    ProjectEntry shotA = s.shown("Shot A");
    drop(s.state, &shotA, comp1);
    EXPECT_EQ(s.comp(s.p.comp1.id).folderID, s.p.shots.id);
    // On footage two levels down: into its folder.
    ProjectEntry plate = s.shown("plate.png");
    drop(s.state, &plate, logo);
    // footage[1] is logo.png, because footage is stored as plate then logo.
    EXPECT_EQ(s.state.project().footage[1].folderID, s.p.plates.id);
    // Below the rows: the top level.
    drop(s.state, nullptr, comp1 + QStringLiteral("\n") + logo);
    EXPECT_FALSE(s.comp(s.p.comp1.id).folderID);
    EXPECT_FALSE(s.state.project().footage[1].folderID);
    // Onto a top-level row: the top level too (from a folder, so that it moves).
    drop(s.state, &archive, comp1);
    ProjectEntry logoRow = s.shown("logo.png");
    drop(s.state, &logoRow, comp1);
    EXPECT_FALSE(s.comp(s.p.comp1.id).folderID);
}

TEST(ProjectPanelActions, ADragFromASelectedRowMovesTheSelection) {
    PanelState s;
    const QString comp1 = s.shown("Comp 1").id;
    s.state.selectProject(comp1, false);
    s.state.selectProject(s.shown("logo.png").id, true);
    ProjectEntry archive = s.shown("Archive");
    // Only Comp 1's token is dragged, but Comp 1 is selected, so the whole selection moves into
    // Archive, logo.png included.
    drop(s.state, &archive, comp1);
    EXPECT_EQ(s.comp(s.p.comp1.id).folderID, s.p.archive.id);
    EXPECT_EQ(s.state.project().footage[1].folderID, s.p.archive.id);
}

TEST(ProjectPanelActions, AFolderDroppedIntoItsOwnSubfolderIsRefused) {
    PanelState s;
    s.state.setExpandedBins({s.p.shots.id});
    ProjectEntry plates = s.shown("Plates");
    const std::size_t undo = s.state.undoStack().size();
    // Dropping Shots onto its own child Plates sets an error and leaves the project as built, with
    // no undo step.
    drop(s.state, &plates, s.shown("Shots").id);
    EXPECT_EQ(s.state.errorMessage(), QStringLiteral("A folder can\u2019t be moved into itself."));
    EXPECT_EQ(s.state.project(), s.p.project);
    EXPECT_EQ(s.state.undoStack().size(), undo);
}

TEST(ProjectPanelActions, ADropWithoutATokenChangesNothingAndRecordsNoUndoStep) {
    PanelState s;
    const std::size_t undo = s.state.undoStack().size();
    // Spaces and a newline alone carry no token.
    drop(s.state, nullptr, QStringLiteral(" \n"));
    // Another program's drag of a file carries its path as text.
    ProjectEntry archive = s.shown("Archive");
    // A path is not an item token, so this drop also changes nothing.
    drop(s.state, &archive, QStringLiteral("/home/me/clip.mov"));
    EXPECT_EQ(s.state.project(), s.p.project);
    EXPECT_EQ(s.state.undoStack().size(), undo);
}

TEST(ProjectPanelActions, ContextRenameFillsTheFieldAndCommitRenameApplies) {
    PanelState s;
    const ProjectEntry comp1 = s.shown("Comp 1");
    // Rename puts the row into rename mode and loads its current name into the buffer.
    runContextItem(s.state, comp1, ContextAction::rename);
    EXPECT_EQ(s.state.renamingProjectID(), comp1.id);
    EXPECT_EQ(s.state.renameBuffer(), QStringLiteral("Comp 1"));
    s.state.setRenameBuffer(QStringLiteral("  Main \n"));
    // The commit trims the spaces and newline before storing the name, then leaves rename mode.
    s.state.commitRename();
    EXPECT_EQ(s.comp(s.p.comp1.id).name, "Main");
    EXPECT_FALSE(s.state.renamingProjectID());
}

TEST(ProjectPanelActions, ContextDeleteRemovesThatRowOnlyAndReplacesTheSelection) {
    PanelState s;
    s.state.setExpandedBins({s.p.shots.id});
    s.state.selectProject(s.shown("logo.png").id, false);
    // The context row Shot A is deleted even though logo.png is the selected row. Both footage
    // items survive, and the old selection is cleared.
    runContextItem(s.state, s.shown("Shot A"), ContextAction::remove);
    EXPECT_FALSE(s.state.project().composition(s.p.shotA.id));
    EXPECT_EQ(s.state.project().footage.size(), 2u);
    EXPECT_TRUE(s.state.selectedProjectIDs().isEmpty());
}

TEST(ProjectPanelActions, ContextRevealShowsTheFootageFile) {
    PanelState s;
    // Revealing footage hands its stored path to the harness, which records it in urls.revealed.
    runContextItem(s.state, s.shown("logo.png"), ContextAction::reveal);
    EXPECT_EQ(s.harness.urls.revealed, QStringList{QStringLiteral("/footage/logo.png")});
}

}  // namespace project_panel_actions_tests
}  // namespace kavren::testing
