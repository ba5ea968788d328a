/*
 * Tests the project panel's operations on the app state: click selection, new folders and renames,
 * moving items between folders by token or by drop, revealing footage, and deleting items and
 * folders. Items are addressed by text tokens of kind and id built with `ProjectToken`.
 * `PanelFixture` shows a project with a nested folder tree, references that cross folders, and an
 * empty undo stack. After each call the tests check the project, the selection, the expanded
 * folders, the error message and the undo stack, including the case of tokens that can't be read
 * or that name nothing.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace project_panel_ops_tests {

using Kind = ProjectToken::Kind;

// The message that both a refused folder move and a refused drop must leave.
const QString intoItself = QStringLiteral("A folder can\u2019t be moved into itself.");

QString binToken(const Uuid& id) { return ProjectToken{Kind::bin, id}.text(); }
QString compToken(const Uuid& id) { return ProjectToken{Kind::comp, id}.text(); }
QString footageToken(const Uuid& id) { return ProjectToken{Kind::footage, id}.text(); }

// Each item gets a fresh id and a path built from its name: "Clip" gives "/footage/Clip.png",
// which the reveal test expects.
FootageItem footageItem(const std::string& name, std::optional<Uuid> folder) {
    FootageItem item;
    item.id = Uuid::random();
    item.name = name;
    item.path = "/footage/" + name + ".png";
    item.folderID = folder;
    return item;
}

// Folders A > B > C and D at the top; compositions Top (top level, active), InA and InC; footage
// Still (top level) and Clip (in B). Top shows Clip and nests InC, and the queue renders InA.
struct PanelFixture {
    // The layer order matters: the Clip footage layer is index 0 and the InC precomp is index 1,
    // which the folder-deletion test reads back. The stored folder order a, c, b, d is what
    // `binNames()` comparisons expect.
    PanelFixture() {
        ProjectBin a{Uuid::random(), "A", std::nullopt, 0};
        ProjectBin b{Uuid::random(), "B", a.id, 0};
        ProjectBin c{Uuid::random(), "C", b.id, 0};
        ProjectBin d{Uuid::random(), "D", std::nullopt, 0};
        Composition top = Composition::make("Top", 64, 36, 25, 4);
        Composition inA = Composition::make("InA", 64, 36, 25, 4);
        inA.folderID = a.id;
        Composition inC = Composition::make("InC", 64, 36, 25, 4);
        inC.folderID = c.id;
        FootageItem still = footageItem("Still", std::nullopt);
        FootageItem clip = footageItem("Clip", b.id);
        top.layers.push_back(LayerFactory::footage("Clip", top, clip));
        top.layers.push_back(LayerFactory::precomp("InC", top, inC.id));
        RenderItem render;
        render.id = Uuid::random();
        render.compID = inA.id;
        // Stored out of tree order on purpose: C before its parent B.
        Project p("P", {still, clip}, {top, inA, inC}, {render}, {a, c, b, d});
        show(s, p);
    }
    // Reads the state's current project on every call, so lookups made after an operation see its
    // result.
    const Project& p() const { return s.project(); }
    // Throws when the name is missing, because callers use the reference or id at once.
    const ProjectBin& bin(const std::string& name) const {
        for (const ProjectBin& b : p().bins)
            if (b.name == name) return b;
        throw std::runtime_error("no folder " + name);
    }
    Uuid binID(const std::string& name) const { return bin(name).id; }
    // Returns null when the name is missing, so tests can check that a deletion happened.
    const Composition* comp(const std::string& name) const {
        for (const Composition& c : p().compositions)
            if (c.name == name) return &c;
        return nullptr;
    }
    const FootageItem* footage(const std::string& name) const {
        for (const FootageItem& f : p().footage)
            if (f.name == name) return &f;
        return nullptr;
    }
    // Names are in stored order, not tree order.
    std::vector<std::string> binNames() const {
        std::vector<std::string> names;
        for (const ProjectBin& b : p().bins) names.push_back(b.name);
        return names;
    }
    StateHarness h;
    AppState& s = *h.state;
};

// ---- Selection

TEST(ProjectPanel, ClickSelection) {
    PanelFixture f;
    const QString a = binToken(f.binID("A"));
    const QString top = compToken(f.comp("Top")->id);
    const QString still = footageToken(f.footage("Still")->id);
    // A plain click replaces the selection. An additive click appends in click order, and an
    // additive click on an item that is already selected removes it.
    f.s.selectProject(top, false);
    f.s.selectProject(still, true);
    f.s.selectProject(a, true);
    EXPECT_EQ(f.s.selectedProjectIDs().tokens(), (QStringList{top, still, a}));
    f.s.selectProject(still, true);
    EXPECT_EQ(f.s.selectedProjectIDs().tokens(), (QStringList{top, a}));
    f.s.selectProject(still, false);
    EXPECT_EQ(f.s.selectedProjectIDs().tokens(), QStringList{still});
}

TEST(ProjectPanel, TwoAdditiveClicksLeaveTheSelection) {
    PanelFixture f;
    const QString top = compToken(f.comp("Top")->id);
    f.s.setSelectedProjectIDs({footageToken(f.footage("Still")->id)});
    const ProjectSelection before = f.s.selectedProjectIDs();
    // The first additive click adds Top and the second removes it again, giving back a selection
    // equal to the one before.
    f.s.selectProject(top, true);
    f.s.selectProject(top, true);
    EXPECT_EQ(f.s.selectedProjectIDs(), before);
}

// ---- New folder and rename

TEST(ProjectPanel, NewFolderAtTheTopStartsRenaming) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    // With nothing selected, the folder goes to the top level, so no folder gets expanded.
    s.newFolder();
    ASSERT_EQ(s.project().bins.size(), 1u);
    const ProjectBin& bin = s.project().bins[0];
    EXPECT_EQ(bin.name, "Folder 1");
    EXPECT_FALSE(bin.parentID.has_value());
    EXPECT_EQ(bin.label, 0);
    const QString token = QStringLiteral("bin:") + QString::fromStdString(bin.id.text());
    // The token's id part must read the same after `toUpper()`, meaning it is stored in upper case
    // after the "bin:" prefix.
    EXPECT_EQ(token, token.left(4) + token.mid(4).toUpper());
    EXPECT_EQ(s.selectedProjectIDs().tokens(), QStringList{token});
    EXPECT_EQ(s.renamingProjectID(), token);
    EXPECT_EQ(s.renameBuffer(), QStringLiteral("Folder 1"));
    EXPECT_TRUE(s.expandedBins().empty());
    EXPECT_EQ(s.undoStack().size(), 1u);
    EXPECT_EQ(s.undoKey(), QStringLiteral("folder"));
}

TEST(ProjectPanel, NewFolderGoesIntoTheSelectedFolderAndCountsEveryLevel) {
    PanelFixture f;
    // The first selected folder in selection order is the parent.
    f.s.setSelectedProjectIDs({compToken(f.comp("Top")->id), binToken(f.binID("B")), binToken(f.binID("D"))});
    f.s.newFolder();
    const ProjectBin& made = f.p().bins.back();
    EXPECT_EQ(made.name, "Folder 5");
    EXPECT_EQ(made.parentID, f.binID("B"));
    // The parent is expanded so the new folder shows under it.
    EXPECT_EQ(f.s.expandedBins(), std::set<Uuid>{f.binID("B")});
}

TEST(ProjectPanel, FolderNamesCanRepeatAfterADelete) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    for (int i = 0; i < 3; ++i) {
        // `newFolder()` selects the folder it makes, so the selection is cleared each time to keep
        // every new folder at the top level.
        s.setSelectedProjectIDs({});
        s.newFolder();
    }
    // This deletes "Folder 2". The next name follows the count of folders, 2 + 1 = 3, so "Folder
    // 3" appears twice.
    s.askDeleteFolder(s.project().bins[1].id);  // empty: goes at once
    s.newFolder();
    std::vector<std::string> names;
    for (const ProjectBin& b : s.project().bins) names.push_back(b.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Folder 1", "Folder 3", "Folder 3"}));
}

TEST(ProjectPanel, RenameTrimsBlanksAndLineBreaks) {
    struct Case {
        const char* name;
        QString typed;
        std::string stored;  // empty: the name is kept and no step recorded
    };
    // Trimming covers Unicode blanks and line separators at both ends but keeps inner runs. Input
    // that is blank after trimming keeps the old name and records no step.
    const std::vector<Case> cases{
        {"plain", QStringLiteral("Plates"), "Plates"},
        {"spaces around", QStringLiteral("  Plates  "), "Plates"},
        {"tabs and line breaks", QStringLiteral("\n\t Plates\r\n"), "Plates"},
        {"Unicode blanks and separators", QStringLiteral("\u3000\u00a0Plates\u2028\u0085\u2029"), "Plates"},
        {"inner blanks stay", QStringLiteral(" Old  plates "), "Old  plates"},
        {"blanks only", QStringLiteral(" \t\n\u2003 "), ""},
        {"empty", QString(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        f.s.setRenamingProjectID(binToken(f.binID("D")));
        f.s.setRenameBuffer(c.typed);
        f.s.commitRename();
        // The rename closes in every case, whether or not the name changed.
        EXPECT_FALSE(f.s.renamingProjectID().has_value());
        if (c.stored.empty()) {
            EXPECT_EQ(f.bin("D").name, "D");
            EXPECT_TRUE(f.s.undoStack().empty());
        } else {
            // D is the last stored folder, so `back()` is the renamed one.
            EXPECT_EQ(f.p().bins.back().name, c.stored);
            EXPECT_EQ(f.s.undoStack().size(), 1u);
            EXPECT_EQ(f.s.undoKey(), QStringLiteral("rename"));
        }
    }
}

TEST(ProjectPanel, RenameReachesEachKindAndRecordsAStepForNothing) {
    PanelFixture f;
    const Uuid topID = f.comp("Top")->id;
    const Uuid stillID = f.footage("Still")->id;
    f.s.setRenamingProjectID(compToken(topID));
    f.s.setRenameBuffer(QStringLiteral("Main"));
    f.s.commitRename();
    EXPECT_EQ(f.p().composition(topID)->name, "Main");

    // Lower-case ids read too.
    f.s.setRenamingProjectID(QStringLiteral("footage:") + QString::fromStdString(stillID.text()).toLower());
    f.s.setRenameBuffer(QStringLiteral("Backdrop"));
    f.s.commitRename();
    EXPECT_NE(f.footage("Backdrop"), nullptr);

    const Project before = f.p();
    // A token for an unknown composition, or one whose id can't be read, leaves the project equal
    // yet still adds one undo step, and closes the rename.
    for (const QString& token : {compToken(Uuid::random()), QStringLiteral("comp:not-an-id")}) {
        SCOPED_TRACE(token.toStdString());
        const std::size_t steps = f.s.undoStack().size();
        f.s.setRenamingProjectID(token);
        f.s.setRenameBuffer(QStringLiteral("Ghost"));
        f.s.commitRename();
        EXPECT_EQ(f.p(), before);
        EXPECT_EQ(f.s.undoStack().size(), steps + 1);
        EXPECT_FALSE(f.s.renamingProjectID().has_value());
    }
}

TEST(ProjectPanel, RenameWithNothingOpenDoesNothing) {
    PanelFixture f;
    // A buffer with no item being renamed: the commit emits no field change and records no step.
    f.s.setRenameBuffer(QStringLiteral("Name"));
    Recorder seen(f.s);
    f.s.commitRename();
    EXPECT_TRUE(seen.fields.empty());
    EXPECT_TRUE(f.s.undoStack().empty());
}

// ---- Folder tree, moves and drops

TEST(ProjectPanel, DescendantFolders) {
    PanelFixture f;
    // Descendants are gathered through every level; an unknown id has none.
    EXPECT_EQ(f.s.descendantBins(f.binID("A")), (std::set<Uuid>{f.binID("B"), f.binID("C")}));
    EXPECT_EQ(f.s.descendantBins(f.binID("B")), std::set<Uuid>{f.binID("C")});
    EXPECT_TRUE(f.s.descendantBins(f.binID("C")).empty());
    EXPECT_TRUE(f.s.descendantBins(Uuid::random()).empty());

    // A stored loop ends, and then holds the root itself.
    Project looped = f.p();
    // `bins[0]` is A, so making C its parent closes the loop A→B→C→A. The walk still ends, and the
    // result then includes A itself.
    looped.bins[0].parentID = f.binID("C");
    f.s.setProject(looped);
    EXPECT_EQ(f.s.descendantBins(f.binID("A")), (std::set<Uuid>{f.binID("A"), f.binID("B"), f.binID("C")}));
}

TEST(ProjectPanel, FoldersNeverMoveIntoThemselves) {
    struct Case {
        const char* name;
        std::vector<std::string> moved;  // folder names; "a" is A's token in lower case
        std::optional<std::string> target;
        bool refused;
    };
    const std::vector<Case> cases{
        {"A onto its child B", {"A"}, "B", true},
        {"A onto its grandchild C", {"A"}, "C", true},
        {"A onto A", {"A"}, "A", true},
        {"lower-case A onto B", {"a"}, "B", true},
        {"D and A onto C", {"D", "A"}, "C", true},
        {"a grandchild moved up", {"C"}, "A", false},
        {"A to the top level", {"A"}, std::nullopt, false},
        {"A into D", {"A"}, "D", false},
        {"B onto its own parent", {"B"}, "A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        QStringList tokens;
        for (const std::string& n : c.moved)
            tokens << (n == "a" ? QStringLiteral("bin:") + QString::fromStdString(f.binID("A").text()).toLower()
                                : binToken(f.binID(n)));
        const std::optional<Uuid> target = c.target ? std::optional<Uuid>(f.binID(*c.target)) : std::nullopt;
        const Project before = f.p();
        f.s.moveProjectTokens(tokens, target);
        // A refusal sets the message and changes nothing else: no project change, no step, no
        // expanded folder.
        if (c.refused) {
            EXPECT_EQ(f.s.errorMessage(), intoItself);
            EXPECT_EQ(f.p(), before);
            EXPECT_TRUE(f.s.undoStack().empty());
            EXPECT_TRUE(f.s.expandedBins().empty());
            continue;
        }
        EXPECT_FALSE(f.s.errorMessage().has_value());
        for (const std::string& n : c.moved) EXPECT_EQ(f.bin(n).parentID, target);
        EXPECT_EQ(f.s.undoStack().size(), 1u);
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("move"));
        // Every folder can still be reached from the top level.
        for (const ProjectBin& b : f.p().bins) {
            std::optional<Uuid> up = b.parentID;
            int steps = 0;
            // The walk up the parents is capped at 10 steps; with only four folders, reaching the
            // cap means the move made a loop.
            for (; up && steps < 10; ++steps) up = std::ranges::find(f.p().bins, *up, &ProjectBin::id)->parentID;
            EXPECT_LT(steps, 10) << b.name;
        }
        // After a move into a folder, that folder alone is expanded.
        if (target) {
            EXPECT_EQ(f.s.expandedBins(), std::set<Uuid>{*target});
        }
    }
}

TEST(ProjectPanel, MovesCompositionsAndFootageAndSkipsUnreadableTokens) {
    PanelFixture f;
    const Uuid d = f.binID("D");
    // "comp:nonsense", "x" and an unknown id are skipped, while Top and Clip move together in a
    // single undo step.
    f.s.moveProjectTokens({QStringLiteral("comp:nonsense"), compToken(f.comp("Top")->id),
                           footageToken(f.footage("Clip")->id), compToken(Uuid::random()), QStringLiteral("x")},
                          d);
    EXPECT_EQ(f.comp("Top")->folderID, d);
    EXPECT_EQ(f.footage("Clip")->folderID, d);
    EXPECT_EQ(f.s.undoStack().size(), 1u);
    // A missing target moves the item to the top level.
    f.s.moveProjectTokens({compToken(f.comp("Top")->id)}, std::nullopt);
    EXPECT_FALSE(f.comp("Top")->folderID.has_value());
}

TEST(ProjectPanel, DropsMoveTheDraggedItemOrTheWholeSelection) {
    PanelFixture f;
    const Uuid d = f.binID("D");
    const QString top = compToken(f.comp("Top")->id);
    const QString inA = compToken(f.comp("InA")->id);
    const QString still = footageToken(f.footage("Still")->id);
    const QString clip = footageToken(f.footage("Clip")->id);
    f.s.setSelectedProjectIDs({still, top, clip});

    // An unselected item moves alone.
    f.s.dropProject({inA}, d);
    EXPECT_EQ(f.comp("InA")->folderID, d);
    EXPECT_FALSE(f.comp("Top")->folderID.has_value());
    EXPECT_FALSE(f.footage("Still")->folderID.has_value());

    // A selected one brings the selection along.
    f.s.dropProject({top}, d);
    EXPECT_EQ(f.comp("Top")->folderID, d);
    EXPECT_EQ(f.footage("Still")->folderID, d);
    EXPECT_EQ(f.footage("Clip")->folderID, d);
    EXPECT_EQ(f.s.selectedProjectIDs().tokens(), (QStringList{still, top, clip}));
}

TEST(ProjectPanel, ADropOfASelectionHoldingTheTargetIsRefused) {
    PanelFixture f;
    const Uuid d = f.binID("D");
    const QString top = compToken(f.comp("Top")->id);
    // The selection holds D itself and the drop targets D, so the drop is refused with the same
    // message as a folder move.
    f.s.setSelectedProjectIDs({top, binToken(d)});
    const Project before = f.p();
    f.s.dropProject({top}, d);
    EXPECT_EQ(f.s.errorMessage(), intoItself);
    EXPECT_EQ(f.p(), before);
    EXPECT_TRUE(f.s.undoStack().empty());
}

// ---- Reveal

TEST(ProjectPanel, RevealShowsTheFootageFileThroughTheFileManager) {
    PanelFixture f;
    f.s.revealFootage(f.footage("Clip")->id);
    // An unknown id reveals nothing; the harness records only the real path.
    f.s.revealFootage(Uuid::random());
    EXPECT_EQ(f.h.urls.revealed, QStringList{QStringLiteral("/footage/Clip.png")});
    EXPECT_STREQ(AppState::revealFootageTitle, "Reveal in File Manager");
}

// ---- Deletion

TEST(ProjectPanel, DeletingTheActiveCompositionMovesToTheFirstRemaining) {
    PanelFixture f;
    const Uuid top = f.comp("Top")->id;
    const QString still = footageToken(f.footage("Still")->id);
    f.s.setSelectedProjectIDs({compToken(top), still});
    // With a composition and a footage item selected, one delete removes only the composition and
    // leaves the footage selected. The active composition moves to InA, the first one remaining.
    f.s.deleteSelectedProjectItems();
    EXPECT_EQ(f.comp("Top"), nullptr);
    EXPECT_EQ(f.s.activeCompID(), f.comp("InA")->id);
    EXPECT_EQ(f.s.selectedProjectIDs().tokens(), QStringList{still});
    EXPECT_EQ(f.s.undoKey(), QStringLiteral("delete-project"));

    // The next delete takes the footage item; the composition nesting stays as it was.
    f.s.deleteSelectedProjectItems();
    EXPECT_EQ(f.footage("Still"), nullptr);
    EXPECT_TRUE(f.s.selectedProjectIDs().isEmpty());
    EXPECT_EQ(f.s.undoStack().size(), 2u);
    // Each delete is its own step, so two undos bring back both items.
    f.s.undo();
    f.s.undo();
    EXPECT_NE(f.comp("Top"), nullptr);
    EXPECT_NE(f.footage("Still"), nullptr);
}

TEST(ProjectPanel, DeletingTheLastCompositionLeavesNoneActive) {
    StateHarness h;
    AppState& s = *h.state;
    const Project project = smallProject();
    show(s, project);
    s.setSelectedProjectIDs({compToken(project.compositions[0].id)});
    s.deleteSelectedProjectItems();
    EXPECT_TRUE(s.project().compositions.empty());
    // With no composition left, no composition is active.
    EXPECT_FALSE(s.activeCompID().has_value());
}

TEST(ProjectPanel, DeletingFootageKeepsTheLayersThatShowIt) {
    PanelFixture f;
    const Uuid clip = f.footage("Clip")->id;
    // A cached frame is put in first so its removal can be seen.
    f.s.frameCache()[0] = QImage(2, 2, QImage::Format_ARGB32);
    f.s.setSelectedProjectIDs({footageToken(clip)});
    f.s.deleteSelectedProjectItems();
    EXPECT_EQ(f.footage("Clip"), nullptr);
    // The layer keeps the id of footage that no longer exists.
    EXPECT_EQ(f.comp("Top")->layers[0].footageID, clip);
    EXPECT_EQ(f.s.activeCompID(), f.comp("Top")->id);
    // The picture of a composition showing it changes, so the RAM-preview frames go.
    EXPECT_TRUE(f.s.frameCache().empty());
}

TEST(ProjectPanel, DeletingATokenThatNamesNothingStillRecordsAStep) {
    for (const QString& token : {compToken(Uuid::random()), footageToken(Uuid::random()), QStringLiteral("comp:??")}) {
        SCOPED_TRACE(token.toStdString());
        PanelFixture f;
        const QString other = compToken(f.comp("InA")->id);
        f.s.setSelectedProjectIDs({token, other});
        const Project before = f.p();
        f.s.deleteSelectedProjectItems();
        // The project stays equal, so InA, selected alongside, is not deleted either. One step is
        // still recorded, and only the token that names nothing leaves the selection.
        EXPECT_EQ(f.p(), before);
        EXPECT_EQ(f.s.undoStack().size(), 1u);
        EXPECT_EQ(f.s.selectedProjectIDs().tokens(), QStringList{other});
    }
}

TEST(ProjectPanel, NothingSelectedDeletesNothing) {
    PanelFixture f;
    Recorder seen(f.s);
    f.s.deleteSelectedProjectItems();
    // An empty selection emits no field change at all.
    EXPECT_TRUE(seen.fields.empty());
}

TEST(ProjectPanel, AnEmptyFolderGoesAtOnce) {
    PanelFixture f;
    const Uuid d = f.binID("D");
    f.s.setSelectedProjectIDs({binToken(d), compToken(f.comp("Top")->id)});
    bool alerted = false;
    // The handler catches the confirmation being raised even briefly; it is disconnected before
    // the checks.
    const auto watch = QObject::connect(&f.s, &AppState::changed, [&](AppState::Field field) {
        if (field == AppState::Field::confirmFolderDelete && f.s.confirmFolderDelete()) alerted = true;
    });
    f.s.deleteSelectedProjectItems();
    QObject::disconnect(watch);
    // D holds nothing, so it goes without a confirmation, and the whole selection clears, Top's
    // token included.
    EXPECT_EQ(f.binNames(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_FALSE(alerted);
    EXPECT_FALSE(f.s.confirmFolderDelete());
    EXPECT_FALSE(f.s.folderPendingDelete().has_value());
    EXPECT_TRUE(f.s.selectedProjectIDs().isEmpty());
    EXPECT_EQ(f.s.undoStack().size(), 1u);
    EXPECT_EQ(f.s.undoKey(), QStringLiteral("delete-folder"));
}

TEST(ProjectPanel, AFolderHoldingOnlyAFolderAsksFirst) {
    PanelFixture f;
    // B holds C and Clip; make a folder that holds only a sub-folder.
    Project p = f.p();
    const ProjectBin outer{Uuid::random(), "Outer", std::nullopt, 0};
    p.bins.push_back(outer);
    p.bins.push_back(ProjectBin{Uuid::random(), "Inner", outer.id, 0});
    f.s.setProject(p);
    // Outer holds only a sub-folder, yet that is enough to ask first: only the pending folder and
    // the confirmation flag change.
    f.s.askDeleteFolder(outer.id);
    EXPECT_EQ(f.s.folderPendingDelete(), outer.id);
    EXPECT_TRUE(f.s.confirmFolderDelete());
    EXPECT_EQ(f.p(), p);
    EXPECT_TRUE(f.s.undoStack().empty());

    // Confirming removes Outer together with Inner, leaving the four folders of the fixture in
    // stored order.
    f.s.deleteFolderIfConfirmed();
    EXPECT_EQ(f.binNames(), (std::vector<std::string>{"A", "C", "B", "D"}));
    EXPECT_FALSE(f.s.confirmFolderDelete());
    EXPECT_FALSE(f.s.folderPendingDelete().has_value());
}

TEST(ProjectPanel, DeletingAFolderTakesEverythingBelowIt) {
    PanelFixture f;
    const Uuid inC = f.comp("InC")->id;
    const Uuid clip = f.footage("Clip")->id;
    const Uuid inA = f.comp("InA")->id;
    // InA is made active so that deleting its folder has to move the active composition.
    f.s.setActiveCompID(inA);
    f.s.setSelectedProjectIDs({compToken(f.comp("Top")->id)});
    // A holds B and C, and through them InA, InC and Clip, so confirming removes all of these.
    f.s.askDeleteFolder(f.binID("A"));
    ASSERT_TRUE(f.s.confirmFolderDelete());
    f.s.deleteFolderIfConfirmed();

    EXPECT_EQ(f.binNames(), std::vector<std::string>{"D"});
    ASSERT_EQ(f.p().compositions.size(), 1u);
    EXPECT_EQ(f.p().compositions[0].name, "Top");
    ASSERT_EQ(f.p().footage.size(), 1u);
    EXPECT_EQ(f.p().footage[0].name, "Still");
    EXPECT_EQ(f.s.activeCompID(), f.comp("Top")->id);
    EXPECT_TRUE(f.s.selectedProjectIDs().isEmpty());
    // References to what went stay as they were.
    EXPECT_EQ(f.comp("Top")->layers[0].footageID, clip);
    EXPECT_EQ(f.comp("Top")->layers[1].precompID, inC);
    EXPECT_EQ(f.p().renderQueue[0].compID, inA);

    // One undo restores the folders and compositions that went.
    f.s.undo();
    EXPECT_EQ(f.p().bins.size(), 4u);
    EXPECT_EQ(f.p().compositions.size(), 3u);
}

TEST(ProjectPanel, DeletingTheFolderOfTheOnlyCompositionLeavesNoneActive) {
    StateHarness h;
    AppState& s = *h.state;
    Project p = smallProject();
    const ProjectBin bin{Uuid::random(), "Only", std::nullopt, 0};
    p.bins.push_back(bin);
    p.compositions[0].folderID = bin.id;
    show(s, p);
    s.askDeleteFolder(bin.id);
    // The folder holds the only composition, so deleting it leaves no composition active.
    s.deleteFolderIfConfirmed();
    EXPECT_TRUE(s.project().compositions.empty());
    EXPECT_TRUE(s.project().bins.empty());
    EXPECT_FALSE(s.activeCompID().has_value());
}

TEST(ProjectPanel, NoPendingFolderDeletesNothing) {
    PanelFixture f;
    Recorder seen(f.s);
    // With no folder pending, the call emits no change and records no step.
    f.s.deleteFolderIfConfirmed();
    EXPECT_TRUE(seen.fields.empty());
    EXPECT_TRUE(f.s.undoStack().empty());
}

}  // namespace project_panel_ops_tests
}  // namespace kavren::testing
