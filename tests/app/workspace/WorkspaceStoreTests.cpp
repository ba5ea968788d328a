/*
 * Tests WorkspaceStore, which holds the workspace library, the current layout, view flags and the
 * state of a panel drag. StoreHarness supplies settings to preload, a store made from them, and
 * the pointer, main window frame and screen area the store reads when a drag ends. The checks
 * compare the store with what it last wrote under kKey. Layout changes persist at once, while view
 * flags, drag state and loading write nothing. A drag floats its panel at finishDrag only if no
 * drop took it and the release fell outside the main window.
 */
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/app/workspace/WorkspaceTestSupport.h"

namespace kavren {
namespace workspace_store_tests {

using testing::StoreHarness;

// The settings key under which the store keeps its whole library, as the text workspaceFile::write
// produces.
const char* kKey = "KavrenVFX.workspace";

// Returns the id of the group that docks the panel. The lookup is dereferenced, so the panel must
// be docked.
Uuid groupOf(const WorkspaceLayout& layout, PanelID panel) { return layout.root.group(panel)->id; }

// ---- Loading

TEST(WorkspaceStoreLoad, UnreadableStoredValuesGiveTheDefaultLibraryAndStayStored) {
    const WorkspaceLibrary stock = WorkspaceLibrary::defaultLibrary();
    struct Case {
        const char* name;
        std::optional<std::string> stored;
    };
    // Each bad value is read as if absent, including well-formed text that lacks custom or gives
    // activeName the wrong type.
    const std::vector<Case> cases = {
        {"absent", std::nullopt},
        {"not JSON", "{nope"},
        {"empty text", ""},
        {"missing custom", R"({"activeName":"Default","current":{}})"},
        {"wrong type", R"({"activeName":3,"current":{},"custom":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness h;
        if (c.stored) h.settings.put(kKey, QString::fromStdString(*c.stored));
        WorkspaceStore& store = h.make();
        EXPECT_EQ(store.library().activeName, "Default");
        EXPECT_EQ(store.current().skeleton(), stock.current.skeleton());
        EXPECT_TRUE(store.library().custom.empty());
        EXPECT_TRUE(store.current().floating.empty());
        // Loading writes nothing: the bad value waits for the next persist.
        EXPECT_EQ(h.stored(), c.stored.value_or("<absent>"));
        // menuToggle is the first change that persists, and it replaces the bad value with the
        // whole valid library.
        store.menuToggle(PanelID::info);
        EXPECT_EQ(h.storedLibrary(), store.library());
    }
}

TEST(WorkspaceStoreLoad, AStoredLibraryIsTakenAsStored) {
    StoreHarness h;
    WorkspaceLibrary saved = WorkspaceLibrary::defaultLibrary().savingCurrent("Mine");
    saved.current = saved.current.floatingPanel(PanelID::info, 10, 20);
    // The library is stored exactly as workspaceFile::write writes it, so reading it back must
    // give an equal library, floating frame included.
    h.settings.put(kKey, QString::fromStdString(workspaceFile::write(saved)));
    EXPECT_EQ(h.make().library(), saved);
}

// ---- Persisting

TEST(WorkspaceStorePersist, WritesTheWholeLibraryAsTheOneCoderWritesIt) {
    StoreHarness h;
    h.store->setLibrary(h.store->library().savingCurrent("Mine"));
    EXPECT_EQ(h.stored(), "<absent>");  // a write through the field does not persist
    ASSERT_TRUE(h.store->persist());
    EXPECT_EQ(h.stored(), workspaceFile::write(h.store->library()));
    // A store made anew from the same settings reads the written library back.
    EXPECT_EQ(h.make().library().activeName, "Mine");
}

TEST(WorkspaceStorePersist, ANumberThatIsNotFiniteWritesNothing) {
    StoreHarness h;
    ASSERT_TRUE(h.store->persist());
    const std::string before = h.stored();
    WorkspaceLayout bad = h.store->current().floatingPanel(PanelID::info, 0, 0);
    // With an infinite coordinate, persist returns false and the earlier stored text is left in
    // place.
    bad.floating.back().x = std::numeric_limits<double>::infinity();
    h.store->setCurrent(bad);
    EXPECT_FALSE(h.store->persist());
    EXPECT_EQ(h.stored(), before);
    EXPECT_EQ(h.store->current(), bad);  // the library in memory stays as it is
}

TEST(WorkspaceStorePersist, TheViewFlagsAndTheDragStateNeverPersist) {
    StoreHarness h;
    h.store->setShowTimelineGraph(true);
    h.store->setSaveName(QStringLiteral("Other"));
    h.store->setShowSaveWorkspace(true);
    h.store->beginDrag(PanelID::viewer);
    // None of these writes a stored value.
    EXPECT_EQ(h.stored(), "<absent>");
}

TEST(WorkspaceStoreFields, EveryWriteSignalsAlsoWhenTheValueIsUnchanged) {
    StoreHarness h;
    WorkspaceStore& s = *h.store;
    QSignalSpy library(&s, &WorkspaceStore::libraryChanged);
    QSignalSpy dragging(&s, &WorkspaceStore::draggingChanged);
    QSignalSpy accepted(&s, &WorkspaceStore::dropAcceptedChanged);
    QSignalSpy graph(&s, &WorkspaceStore::showTimelineGraphChanged);
    QSignalSpy name(&s, &WorkspaceStore::saveNameChanged);
    QSignalSpy sheet(&s, &WorkspaceStore::showSaveWorkspaceChanged);
    s.setCurrent(s.current());
    s.setLibrary(s.library());
    s.setDragging(std::nullopt);
    s.setDropAccepted(false);
    s.setShowTimelineGraph(false);
    s.setSaveName(s.saveName());
    s.setShowSaveWorkspace(false);
    // There are two library signals, one from setCurrent and one from setLibrary, so changing the
    // current layout also emits libraryChanged. Each other setter signals once, even though its
    // value is unchanged.
    EXPECT_EQ(library.count(), 2);
    EXPECT_EQ(dragging.count(), 1);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(graph.count(), 1);
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(sheet.count(), 1);
    // The save name starts as "My Workspace".
    EXPECT_EQ(s.saveName(), QStringLiteral("My Workspace"));
}

TEST(WorkspaceStoreFields, ADragStartNamesThePanelAndClearsAnEarlierAcceptance) {
    StoreHarness h;
    // finishDrag floats only an unaccepted drag, so a stale acceptance would stop the new drag
    // from floating. beginDrag clears it for that reason.
    h.store->setDropAccepted(true);
    h.store->beginDrag(PanelID::info);
    EXPECT_EQ(h.store->dragging(), PanelID::info);
    EXPECT_FALSE(h.store->dropAccepted());
}

// ---- The end of a drag

TEST(WorkspaceStoreFinishDrag, EveryBranch) {
    struct Case {
        const char* name;
        std::optional<PanelID> dragging;
        bool accepted;
        std::optional<QPointF> pointer;
        std::optional<QRectF> mainFrame;
        bool floats;
    };
    // Coordinates are y up, so the frame spans x 100 to 900 and y 100 to 700. Its left and bottom
    // edges count as inside and its right and top edges as outside: (100, 100) stays docked, while
    // (900, 300) and (300, 700) float.
    const QRectF frame(100, 100, 800, 600);
    const std::vector<Case> cases = {
        {"plain click", std::nullopt, false, QPointF(5, 5), frame, false},
        {"plain click after a drop", std::nullopt, true, QPointF(5, 5), frame, false},
        {"taken by a target", PanelID::info, true, QPointF(5, 5), frame, false},
        {"over the main window", PanelID::viewer, false, QPointF(300, 300), frame, false},
        {"on its lower-left corner", PanelID::viewer, false, QPointF(100, 100), frame, false},
        {"on its right edge", PanelID::viewer, false, QPointF(900, 300), frame, true},
        {"on its top edge", PanelID::viewer, false, QPointF(300, 700), frame, true},
        {"outside the main window", PanelID::timeline, false, QPointF(20, 30), frame, true},
        {"no main window", PanelID::project, false, QPointF(300, 300), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness h;
        h.pointer = c.pointer;
        h.mainFrame = c.mainFrame;
        WorkspaceStore& s = *h.store;
        const WorkspaceLayout before = s.current();
        s.setDragging(c.dragging);
        s.setDropAccepted(c.accepted);
        s.finishDrag();
        // Every branch clears the drag and the acceptance, even a plain click.
        EXPECT_EQ(s.dragging(), std::nullopt);
        EXPECT_FALSE(s.dropAccepted());
        if (!c.floats) {
            EXPECT_EQ(s.current(), before);
            // A branch that floats nothing also writes nothing.
            EXPECT_EQ(h.stored(), "<absent>");
            continue;
        }
        ASSERT_EQ(s.current().floating.size(), 1u);
        const FloatingFrame& f = s.current().floating[0];
        EXPECT_EQ(f.panel, *c.dragging);
        // The new frame's origin is the release point and its size the standard 420 × 320, and the
        // panel leaves its docked group.
        EXPECT_EQ(f.x, c.pointer->x());
        EXPECT_EQ(f.y, c.pointer->y());
        EXPECT_EQ(f.width, 420);
        EXPECT_EQ(f.height, 320);
        EXPECT_EQ(s.current().root.group(*c.dragging), std::nullopt);
        EXPECT_EQ(h.storedLibrary(), s.library());
    }
}

TEST(WorkspaceStoreFinishDrag, AFloatingPanelReleasedOutsideFloatsAgainInANewFrame) {
    StoreHarness h;
    WorkspaceStore& s = *h.store;
    s.setCurrent(s.current().floatingPanel(PanelID::info, 1, 2));
    const Uuid oldFrame = s.current().floating[0].id;
    h.mainFrame = std::nullopt;
    h.pointer = QPointF(400, 500);
    s.beginDrag(PanelID::info);
    s.finishDrag();
    ASSERT_EQ(s.current().floating.size(), 1u);
    // A new frame id shows that the old frame was dropped and a new one made at the release point.
    EXPECT_NE(s.current().floating[0].id, oldFrame);
    EXPECT_EQ(s.current().floating[0].x, 400);
}

TEST(WorkspaceStoreFinishDrag, AFloatedPanelKeepsItsSizeAndLiesWhollyOnTheScreen) {
    // Screen points, y up: a 1920 × 1080 screen with a 40-high panel along the bottom, and a frame
    // of 4 around the content with a 30-high title bar above it.
    const WorkspaceStore::ScreenArea screen{QRectF(0, 40, 1920, 1040), QMarginsF(4, 30, 4, 4)};
    struct Case {
        const char* name;
        std::optional<QSizeF> dragSize;
        QPointF release;
        QRectF frame;
    };
    // The frame keeps the drag's size and moves only to fit the area less the margins: x from 4 to
    // 1916 and content y from 44 to 1050. Near the right edge x becomes 1920 − 4 − 600 = 1316;
    // near the top y becomes 1080 − 30 − 400 = 650. Over the panel, y rises to 40 + 4 = 44. A
    // group larger than the screen shrinks to 1912 × 1006.
    const std::vector<Case> cases = {
        {"a tab of a group, well inside", QSizeF(1200, 300), QPointF(200, 300), {200, 300, 1200, 300}},
        {"a tab near the right edge", QSizeF(600, 400), QPointF(1800, 300), {1316, 300, 600, 400}},
        {"a tab near the top", QSizeF(600, 400), QPointF(300, 1000), {300, 650, 600, 400}},
        {"a tab over the panel", QSizeF(600, 400), QPointF(300, 10), {300, 44, 600, 400}},
        {"a group larger than the screen", QSizeF(2400, 1300), QPointF(300, 300), {4, 44, 1912, 1006}},
        {"no size: the standard one", std::nullopt, QPointF(1800, 300), {1496, 300, 420, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness h;
        h.mainFrame = std::nullopt;
        h.pointer = c.release;
        h.screen = screen;
        WorkspaceStore& s = *h.store;
        // beginDrag may carry the dragged group's size; without one, the standard size is used.
        s.beginDrag(PanelID::timeline, c.dragSize);
        s.finishDrag();
        ASSERT_EQ(s.current().floating.size(), 1u);
        const FloatingFrame& f = s.current().floating[0];
        EXPECT_EQ(QRectF(f.x, f.y, f.width, f.height), c.frame);
        EXPECT_EQ(h.storedLibrary(), s.library());
    }
}

TEST(WorkspaceStoreFinishDrag, ASizeBelongsToItsOwnDragOnly) {
    StoreHarness h;
    h.mainFrame = std::nullopt;
    WorkspaceStore& s = *h.store;
    s.beginDrag(PanelID::info, QSizeF(900, 500));
    // The accepted drop ends this drag, so its finishDrag floats nothing and forgets the 900 × 500
    // size.
    s.acceptDrop(PanelID::info, s.current().root.group(PanelID::timeline)->id, DockEdge::center);
    s.finishDrag();
    s.setDragging(PanelID::align);  // a drag that named no size
    s.finishDrag();
    ASSERT_EQ(s.current().floating.size(), 1u);
    // The later drag floats at the standard 420 × 320, not at the earlier drag's size.
    EXPECT_EQ(s.current().floating[0].width, 420);
    EXPECT_EQ(s.current().floating[0].height, 320);
}

TEST(WorkspaceStoreUndock, AtTheGroupsSizeOnTheScreenUnderThePointer) {
    struct Case {
        const char* name;
        std::optional<QSizeF> size;
        WorkspaceStore::ScreenArea screen;
        QRectF frame;
    };
    const WorkspaceStore::ScreenArea primary{QRectF(0, 0, 1920, 1080), {}};
    // Undocking places the frame at 120, 80, moved into the screen area less its margins. It uses
    // the given size, or 420 × 320, and is at least 280 × 180. The 1900-wide group would pass
    // 1920, so x becomes 1920 − 1900 = 20. On the second screen x rises to its left edge, 1920;
    // with a 2-point frame above a bottom at 100, y rises to 102.
    const std::vector<Case> cases = {
        {"the timeline's group", QSizeF(1440, 340), primary, {120, 80, 1440, 340}},
        {"no size given", std::nullopt, primary, {120, 80, 420, 320}},
        {"a small group: the minimum", QSizeF(200, 120), primary, {120, 80, 280, 180}},
        {"a group wider than what is left", QSizeF(1900, 300), primary, {20, 80, 1900, 300}},
        {"the pointer on a second screen to the right",
         QSizeF(600, 400),
         {QRectF(1920, 56, 1280, 1024), {}},
         {1920, 80, 600, 400}},
        {"a frame around it",
         QSizeF(600, 400),
         {QRectF(0, 100, 1920, 980), QMarginsF(2, 24, 2, 2)},
         {120, 102, 600, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness h;
        h.screen = c.screen;
        WorkspaceStore& s = *h.store;
        s.undock(PanelID::timeline, c.size);
        ASSERT_EQ(s.current().floating.size(), 1u);
        const FloatingFrame& f = s.current().floating[0];
        EXPECT_EQ(f.panel, PanelID::timeline);
        EXPECT_EQ(QRectF(f.x, f.y, f.width, f.height), c.frame);
        // The timeline no longer sits in any docked group.
        EXPECT_FALSE(s.current().root.group(PanelID::timeline));
        EXPECT_EQ(h.storedLibrary(), s.library());
    }
}

// ---- Drops

TEST(WorkspaceStoreAcceptDrop, EveryBranchAppliesItsLayoutOperation) {
    struct Case {
        const char* name;
        PanelID panel;
        bool floating;
        DockEdge edge;
    };
    const std::vector<Case> cases = {
        {"floating into the bar", PanelID::info, true, DockEdge::center},
        {"floating to an edge", PanelID::info, true, DockEdge::left},
        {"docked into the bar", PanelID::project, false, DockEdge::center},
        {"docked to an edge", PanelID::project, false, DockEdge::bottom},
        {"docked to its own group", PanelID::timeline, false, DockEdge::center},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness h;
        WorkspaceStore& s = *h.store;
        if (c.floating) s.setCurrent(s.current().floatingPanel(c.panel, 5, 5));
        const WorkspaceLayout before = s.current();
        const Uuid target = groupOf(before, PanelID::timeline);
        s.beginDrag(c.panel);
        s.acceptDrop(c.panel, target, c.edge);
        EXPECT_EQ(s.dragging(), std::nullopt);
        EXPECT_TRUE(s.dropAccepted());
        // A non-center edge splits the target. Center docks a floating panel into the group, or
        // moves a docked one, even onto its own group.
        WorkspaceLayout expected = c.edge != DockEdge::center ? before.splitting(target, c.panel, c.edge)
                                   : c.floating               ? before.docking(c.panel, target)
                                                              : before.moving(c.panel, target);
        EXPECT_EQ(s.current().skeleton(), expected.skeleton());
        EXPECT_EQ(s.current().floating, expected.floating);
        EXPECT_EQ(h.storedLibrary(), s.library());
        // The release of the same drag then floats nothing.
        h.pointer = QPointF(-50, -50);
        s.finishDrag();
        EXPECT_TRUE(s.current().floating.empty());
    }
}

// ---- Front panels and the Window menu

TEST(WorkspaceStoreMenu, IsFrontAndMenuToggle) {
    struct Case {
        const char* name;
        PanelID panel;
        bool front;
        const char* after;  // what the toggle does
    };
    // Info floats in every case. A front panel, whether the selected tab or a floating one, closes
    // on toggle; a background tab is selected; a closed one opens. After anything but closing, the
    // panel is front.
    const std::vector<Case> cases = {
        {"selected tab", PanelID::project, true, "closes"},
        {"background tab", PanelID::effects, false, "selects"},
        {"floating", PanelID::info, true, "closes"},
        {"closed", PanelID::align, false, "opens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness h;
        WorkspaceStore& s = *h.store;
        s.setCurrent(s.current().floatingPanel(PanelID::info, 5, 5));
        const WorkspaceLayout before = s.current();
        EXPECT_EQ(s.isFront(c.panel), c.front);
        s.menuToggle(c.panel);
        const std::string after = c.after;
        const WorkspaceLayout expected = after == "closes"    ? before.closing(c.panel)
                                         : after == "selects" ? before.selecting(c.panel)
                                                              : before.opening(c.panel);
        EXPECT_EQ(s.current().skeleton(), expected.skeleton());
        EXPECT_EQ(s.current().floating.size(), expected.floating.size());
        EXPECT_EQ(s.current().contains(c.panel), after != "closes");
        if (after != "closes") {
            EXPECT_TRUE(s.isFront(c.panel));
        }
        EXPECT_EQ(h.storedLibrary(), s.library());
    }
}

// ---- Saving and deleting workspaces

TEST(WorkspaceStoreSave, AlwaysHidesTheSheetAndPersists) {
    struct Case {
        const char* typed;
        const char* active;  // empty: the library is unchanged
    };
    // Names are trimmed of spaces, tabs and newlines, so "  Mine \n" saves as Mine and becomes
    // active. A blank name or a built-in name leaves the library as it was, yet the sheet still
    // hides and the library is still written.
    const std::vector<Case> cases = {{"  Mine \n", "Mine"}, {" \t\n", ""}, {"Default", ""}, {"Minimal", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        StoreHarness h;
        WorkspaceStore& s = *h.store;
        const WorkspaceLibrary before = s.library();
        s.setShowSaveWorkspace(true);
        s.setSaveName(QString::fromUtf8(c.typed));
        s.saveWorkspace();
        EXPECT_FALSE(s.showSaveWorkspace());
        // A non-empty expected name means the save went through.
        if (*c.active) {
            EXPECT_EQ(s.library().activeName, c.active);
            ASSERT_EQ(s.library().custom.size(), 1u);
            EXPECT_EQ(s.library().custom[0].name, c.active);
        } else {
            EXPECT_EQ(s.library(), before);
        }
        EXPECT_EQ(h.storedLibrary(), s.library());
    }
}

TEST(WorkspaceStoreDelete, ABuiltInOnlySetsTheStatus) {
    // For each built-in name, activating it and then deleting leaves the library untouched, sets
    // the status text and writes nothing.
    for (std::string_view name : WorkspaceLibrary::builtInNames) {
        SCOPED_TRACE(std::string(name));
        StoreHarness h;
        WorkspaceStore& s = *h.store;
        s.setLibrary(s.library().activating(name));
        const WorkspaceLibrary before = s.library();
        s.deleteWorkspace();
        EXPECT_EQ(h.editor.status, QStringLiteral("Built-in workspaces can be reset, not deleted."));
        EXPECT_EQ(s.library(), before);
        EXPECT_EQ(h.stored(), "<absent>");
    }
}

TEST(WorkspaceStoreDelete, ASavedWorkspaceIsRemovedAndDefaultShown) {
    StoreHarness h;
    WorkspaceStore& s = *h.store;
    // Keep and Gone are both saved, Gone last and so active. Deleting removes only the active one.
    s.setLibrary(s.library().savingCurrent("Keep").activating("Minimal").savingCurrent("Gone"));
    s.deleteWorkspace();
    EXPECT_EQ(s.library().activeName, "Default");
    // After the delete, Default shows its standard layout, not the Minimal layout that Gone was
    // saved from.
    EXPECT_EQ(s.current().skeleton(), WorkspaceLayout::standard().skeleton());
    ASSERT_EQ(s.library().custom.size(), 1u);
    EXPECT_EQ(s.library().custom[0].name, "Keep");
    EXPECT_EQ(h.storedLibrary(), s.library());
    EXPECT_TRUE(h.editor.status.isEmpty());
}

TEST(WorkspaceStoreSwitch, ActivateAndResetPersist) {
    StoreHarness h;
    WorkspaceStore& s = *h.store;
    s.activateWorkspace("Minimal");
    EXPECT_EQ(h.storedLibrary().activeName, "Minimal");
    // The toggle changes the current layout, and the reset then returns it to the Minimal one.
    s.menuToggle(PanelID::info);
    s.resetWorkspace();
    EXPECT_EQ(s.current().skeleton(), WorkspaceLayout::minimal().skeleton());
    EXPECT_EQ(h.storedLibrary(), s.library());
}

// ---- The mouse-up monitor

class ReleaseCounter : public QWidget {
public:
    // Counts the releases this widget saw, so the test can tell that the monitor let the event
    // through.
    int releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        ++releases;
        e->ignore();  // lets the event propagate to the parent, through the filter again
    }
};

TEST(WorkspaceStoreMonitor, ALeftReleaseQueuesOneFinishDragAndGoesOn) {
    StoreHarness h;
    WorkspaceStore& s = *h.store;
    s.installMouseUpMonitor();
    s.installMouseUpMonitor();  // once only
    QWidget parent;
    auto* child = new ReleaseCounter;
    child->setParent(&parent);
    // draggingChanged counts the queued finishes, one for each time the drag is cleared.
    QSignalSpy cleared(&s, &WorkspaceStore::draggingChanged);

    s.beginDrag(PanelID::viewer);
    s.setDropAccepted(true);
    // beginDrag itself emits draggingChanged, so the spy restarts from zero here.
    cleared.clear();
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
    // A right-button release leaves the drag running.
    QApplication::sendEvent(child, &right);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.dragging(), PanelID::viewer);

    child->releases = 0;
    QMouseEvent left(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(child, &left);
    EXPECT_EQ(child->releases, 1);             // never eaten
    EXPECT_EQ(s.dragging(), PanelID::viewer);  // queued, not run inside the event
    QCoreApplication::processEvents();
    EXPECT_EQ(s.dragging(), std::nullopt);
    EXPECT_FALSE(s.dropAccepted());
    // A single signal, although the monitor was installed twice, shows that only one finish was
    // queued.
    EXPECT_EQ(cleared.count(), 1);
}

// ---- Screen points

TEST(WorkspaceStoreScreen, QtCoordinatesFlipToALowerLeftOrigin) {
    // A point flips as y' = height − y. A rectangle flips its far edge, so 100 + 300 = 400 becomes
    // 1080 − 400 = 680, and fromScreenRect undoes the flip.
    EXPECT_EQ(WorkspaceStore::toScreenPoint(QPointF(10, 100), 1080), QPointF(10, 980));
    EXPECT_EQ(WorkspaceStore::toScreenRect(QRectF(10, 100, 400, 300), 1080), QRectF(10, 680, 400, 300));
    EXPECT_EQ(WorkspaceStore::fromScreenRect(QRectF(10, 680, 400, 300), 1080), QRectF(10, 100, 400, 300));
}

}  // namespace workspace_store_tests
}  // namespace kavren
