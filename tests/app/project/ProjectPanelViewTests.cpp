/*
 * Drives the real project panel widgets through ShownPanel with mouse clicks, key presses, help
 * events and drag-and-drop events. ShownPanel supplies the panel, its rows view, the state and the
 * harness, as well as the points of a row's name or chevron and each row's token. Every test first
 * asserts that the panel was shown. Input goes through the widgets, and the state is read back to
 * confirm each change reached it. Some checks run the other way, changing the state and watching a
 * widget follow it.
 */
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include "app/controls/Tips.h"
#include "app/project/ProjectPanelActions.h"
#include "app/settings/ShortcutStore.h"
#include "tests/app/project/ShownPanel.h"

// The panel's widgets driven headless through the window system's mouse and key input, on the
// offscreen platform.

namespace kavren::testing {
namespace project_panel_view_tests {

TEST(ProjectPanelView, ClicksSelectAndShiftTogglesWhileCtrlClicksPlainly) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    PanelPointer::click(&s.rows(), s.name("Archive"));
    EXPECT_EQ(s.state.selectedProjectIDs(), ProjectSelection{s.token("Archive")});
    // Shift toggles a row in or out of the selection, first adding Comp 1 and logo.png, then
    // removing Archive.
    PanelPointer::click(&s.rows(), s.name("Comp 1"), Qt::ShiftModifier);
    PanelPointer::click(&s.rows(), s.name("logo.png"), Qt::ShiftModifier);
    EXPECT_EQ(s.state.selectedProjectIDs(),
              (ProjectSelection{s.token("Archive"), s.token("Comp 1"), s.token("logo.png")}));
    PanelPointer::click(&s.rows(), s.name("Archive"), Qt::ShiftModifier);
    EXPECT_EQ(s.state.selectedProjectIDs(), (ProjectSelection{s.token("Comp 1"), s.token("logo.png")}));
    // A plain click leaves only its row selected, even when that row was already part of a larger
    // selection.
    PanelPointer::click(&s.rows(), s.name("Comp 1"));
    EXPECT_EQ(s.state.selectedProjectIDs(), ProjectSelection{s.token("Comp 1")}) << "a plain click on a selected row";
    PanelPointer::click(&s.rows(), s.name("logo.png"), Qt::ControlModifier);
    EXPECT_EQ(s.state.selectedProjectIDs(), ProjectSelection{s.token("logo.png")}) << "Ctrl clicks as a plain click";
}

TEST(ProjectPanelView, DoubleClickOpensWithoutTheClicksSelection) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    PanelPointer::click(&s.rows(), s.name("Archive"));
    // Saved to show that neither click of a double-click changes the selection.
    const ProjectSelection before = s.state.selectedProjectIDs();

    // Double-clicking a folder opens it, and its children appear one level deeper beneath it.
    PanelPointer::doubleClick(&s.rows(), s.name("Shots"));
    EXPECT_EQ(s.state.expandedBins(), std::set<Uuid>{s.p.shots.id});
    EXPECT_EQ(
        s.shownRows(),
        (std::vector<Row>{{"Archive", 0}, {"Shots", 0}, {"Plates", 1}, {"Shot A", 1}, {"Comp 1", 0}, {"logo.png", 0}}));
    EXPECT_EQ(s.state.selectedProjectIDs(), before);

    // Shot A is only shown because Shots was just opened; double-clicking it makes it the active
    // composition.
    PanelPointer::doubleClick(&s.rows(), s.name("Shot A"));
    EXPECT_EQ(s.state.activeCompID(), s.p.shotA.id);
    EXPECT_EQ(s.state.selectedProjectIDs(), before);

    PanelPointer::doubleClick(&s.rows(), s.name("Shots"));
    EXPECT_TRUE(s.state.expandedBins().empty()) << "a second double-click closes the folder";
}

TEST(ProjectPanelView, TheChevronTogglesTheFolderWithoutSelecting) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    // A click on the chevron opens or closes the folder and, unlike a click on the name, selects
    // nothing.
    PanelPointer::click(&s.rows(), s.chevron("Shots"));
    EXPECT_EQ(s.state.expandedBins(), std::set<Uuid>{s.p.shots.id});
    EXPECT_TRUE(s.state.selectedProjectIDs().isEmpty());
    PanelPointer::click(&s.rows(), s.chevron("Shots"));
    EXPECT_TRUE(s.state.expandedBins().empty());
}

TEST(ProjectPanelView, RenameFieldShowsOverTheRowAndReturnCommits) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    // contextMenu returns the menu's item titles and triggers the one named; choosing Rename shows
    // the rename field.
    EXPECT_EQ(s.contextMenu("Comp 1", QStringLiteral("Rename")),
              (QStringList{QStringLiteral("Rename"), QStringLiteral("Delete")}));
    QLineEdit* field = s.rows().renameField();
    ASSERT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("Comp 1"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Name"));
    EXPECT_EQ(field->toolTip(), QStringLiteral("Rename. Press Return to keep the name."));
    // The field sits over the renamed row, checked by its centre lying inside that row's
    // rectangle.
    const QRect row = s.rows().rowRect(*s.rows().indexOf(s.token("Comp 1")));
    EXPECT_TRUE(row.contains(field->geometry().center()));

    EXPECT_EQ(field->selectedText(), QStringLiteral("Comp 1")) << "typing replaces the name";
    QTest::keyClicks(field, QStringLiteral("  Main  "));
    // The buffer follows each keystroke untrimmed; trimming happens only when the name is
    // committed.
    EXPECT_EQ(s.state.renameBuffer(), QStringLiteral("  Main  "));
    // Return commits the trimmed "Main" and hides the field.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(s.state.project().composition(s.p.comp1.id)->name, "Main");
    EXPECT_FALSE(field->isVisible());
}

TEST(ProjectPanelView, AnEmptyNameCancelsTheRenameWithoutAnUndoStep) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    s.contextMenu("logo.png", QStringLiteral("Rename"));
    QLineEdit* field = s.rows().renameField();
    ASSERT_TRUE(field->isVisible());
    const std::size_t undo = s.state.undoStack().size();
    // A name of only whitespace trims to empty, so Return cancels the rename. There is no undo
    // step, the project is unchanged, rename mode ends and the field hides.
    QTest::keyClicks(field, QStringLiteral(" \t"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(s.state.undoStack().size(), undo);
    EXPECT_EQ(s.state.project(), s.p.project);
    EXPECT_FALSE(s.state.renamingProjectID());
    EXPECT_FALSE(field->isVisible());
}

TEST(ProjectPanelView, ContextMenuOffersRevealOnFootageAndDeleteTakesThatRow) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    EXPECT_EQ(s.contextMenu("Archive"), (QStringList{QStringLiteral("Rename"), QStringLiteral("Delete")}));
    // Choosing Reveal on footage sends its path to the harness's url recorder.
    EXPECT_EQ(
        s.contextMenu("logo.png", QStringLiteral("Reveal in File Manager")),
        (QStringList{QStringLiteral("Rename"), QStringLiteral("Delete"), QStringLiteral("Reveal in File Manager")}));
    EXPECT_EQ(s.harness.urls.revealed, QStringList{QStringLiteral("/footage/logo.png")});

    // Archive is selected first, so the delete below shows that the earlier selection is dropped
    // rather than kept.
    PanelPointer::click(&s.rows(), s.name("Archive"));
    s.contextMenu("logo.png", QStringLiteral("Delete"));
    EXPECT_EQ(s.state.project().footage.size(), 1u);
    EXPECT_TRUE(s.state.selectedProjectIDs().isEmpty()) << "the earlier selection is gone";
}

TEST(ProjectPanelView, SearchFieldFiltersAndFollowsTheState) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    QLineEdit* search = s.panel->searchField();
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Search"));
    // Typing sets the state's search at once. PLATE matches Plates and plate.png regardless of
    // case, and both show at depth 0 even though Plates sits inside closed Shots.
    QTest::keyClicks(search, QStringLiteral("PLATE"));
    EXPECT_EQ(s.state.projectSearch(), QStringLiteral("PLATE"));
    EXPECT_EQ(s.shownRows(), (std::vector<Row>{{"Plates", 0}, {"plate.png", 0}}));
    // Setting the search in the state rewrites the field's text, and a term that matches nothing
    // leaves no rows.
    s.state.setProjectSearch(QStringLiteral("zebra"));
    EXPECT_EQ(search->text(), QStringLiteral("zebra"));
    EXPECT_TRUE(s.rows().entries().empty());
}

TEST(ProjectPanelView, HeadClicksSortAndMoveTheArrow) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    QAbstractButton* name = s.panel->headButton(ProjectSort::name);
    QAbstractButton* size = s.panel->headButton(ProjectSort::size);
    // The panel starts sorted by name ascending.
    EXPECT_EQ(name->text(), QStringLiteral("Name \u2191"));
    EXPECT_EQ(size->toolTip(), QStringLiteral("Sort by Size"));
    PanelPointer::click(name, name->rect().center());
    EXPECT_EQ(name->text(), QStringLiteral("Name \u2193"));
    // After the flip to descending, folders still lead and the other items follow in reverse name
    // order.
    EXPECT_EQ(s.shownRows(), (std::vector<Row>{{"Shots", 0}, {"Archive", 0}, {"logo.png", 0}, {"Comp 1", 0}}));
    // The Size head lies past a 360-wide panel's edge, so it gets the click straight.
    QTest::mouseClick(size, Qt::LeftButton);
    EXPECT_EQ(s.state.projectSort(), ProjectSort::size);
    // Size takes over with the current descending direction, and Name loses its arrow.
    EXPECT_EQ(size->text(), QStringLiteral("Size \u2193"));
    EXPECT_EQ(name->text(), QStringLiteral("Name"));
}

TEST(ProjectPanelView, ButtonsRunTheirCommands) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    // Selecting Shots makes it the parent of the folder made next.
    PanelPointer::click(&s.rows(), s.name("Shots"));
    PanelPointer::click(s.panel->newFolderButton(), s.panel->newFolderButton()->rect().center());
    EXPECT_EQ(s.state.status(), QStringLiteral("New Folder"));
    EXPECT_EQ(s.state.project().bins.back().parentID, s.p.shots.id);
    // The new folder's rename field opens at once, holding Folder 4.
    EXPECT_TRUE(s.rows().renameField()->isVisible());
    EXPECT_EQ(s.rows().renameField()->text(), QStringLiteral("Folder 4"));

    // The new folder is now the selection, so the composition draft that New Composition opens is
    // set to be filed in it.
    PanelPointer::click(s.panel->newCompButton(), s.panel->newCompButton()->rect().center());
    EXPECT_TRUE(s.state.showCompSettings());
    EXPECT_EQ(s.state.compDraft().folderID, s.state.project().bins.back().id);

    // Import asks the harness's dialog recorder for one file dialog with this caption.
    PanelPointer::click(s.panel->importButton(), s.panel->importButton()->rect().center());
    ASSERT_EQ(s.harness.dialogs.requests.size(), 1u);
    EXPECT_EQ(s.harness.dialogs.requests[0].caption, QStringLiteral("Import stills or movies"));
}

TEST(ProjectPanelView, ButtonHelpEndsInTheBoundChordAndFollowsRebinding) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    struct Case {
        QToolButton* button;
        CommandID command;
        QString help;
    };
    const std::vector<Case> cases{
        {s.panel->newCompButton(), CommandID::newComp, QStringLiteral("New Composition: create a composition")},
        {s.panel->newFolderButton(), CommandID::newFolder,
         QStringLiteral("New Folder: make a bin. It lands inside the selected folder.")},
        {s.panel->importButton(), CommandID::import, QStringLiteral("Import: bring in a still or a movie")},
    };
    // Each tooltip is the help text followed by the bound chord, as Tips::text builds it. Clearing
    // the command's binding drops that part, and the tooltip follows with no further step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        EXPECT_TRUE(c.button->toolTip().startsWith(c.help + QStringLiteral(" (Ctrl+")));
        EXPECT_EQ(c.button->toolTip(), Tips::text(c.help, c.command, *s.harness.shortcuts));
        s.harness.shortcuts->clear(c.command);
        EXPECT_EQ(c.button->toolTip(), c.help);
    }
}

// The help the rows view shows for a hover at `at`; none when it leaves the event unanswered.
QString helpAt(ProjectRowsView& rows, QPoint at) {
    // The view answers a tooltip help event by accepting it, and the shown tooltip's text is then
    // read from QToolTip.
    QHelpEvent help(QEvent::ToolTip, at, rows.mapToGlobal(at));
    QCoreApplication::sendEvent(&rows, &help);
    return help.isAccepted() ? QToolTip::text() : QString();
}

TEST(ProjectPanelView, HelpNamesTheRowOrTheChevron) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    EXPECT_EQ(helpAt(s.rows(), s.name("Shots")), QStringLiteral("Folder Shots. Drag items here."));
    // The chevron has help of its own, different from its folder row's.
    EXPECT_EQ(helpAt(s.rows(), s.chevron("Shots")), QStringLiteral("Show or hide the contents of this folder"));
    EXPECT_EQ(helpAt(s.rows(), s.name("Comp 1")), QStringLiteral("Open Comp 1"));
    // A point 4 pixels above the view's bottom lies below the last row, where no help is given.
    EXPECT_EQ(helpAt(s.rows(), {40, s.rows().height() - 4}), QString()) << "none below the rows";
    EXPECT_EQ(s.panel->searchField()->toolTip(), QStringLiteral("Search compositions, footage, and folders"));
}

// A drop the platform delivers on the rows view, at `at`.
void dropText(ProjectRowsView& rows, QPoint at, const QString& text) {
    QMimeData mime;
    // Only text is set, holding the tokens to drop, one per line.
    mime.setText(text);
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    // Each event is ignored before sending, so isAccepted afterwards reports the view's own
    // answer. The enter must be accepted for the following drop to count as one the platform would
    // deliver.
    enter.ignore();
    QCoreApplication::sendEvent(&rows, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, {});
    drop.ignore();
    QCoreApplication::sendEvent(&rows, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

TEST(ProjectPanelView, DropsOnRowsAndBelowThemFileTheDraggedItems) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    // Dropping logo.png on Shots files it there and opens Shots, which is what makes Shot A's row
    // available for the next drop.
    dropText(s.rows(), s.name("Shots"), s.token("logo.png"));
    EXPECT_EQ(s.state.project().footage[1].folderID, s.p.shots.id);
    EXPECT_TRUE(s.state.expandedBins().contains(s.p.shots.id));
    // Shot A lies inside Shots, so Comp 1 dropped on it is filed in Shots too.
    dropText(s.rows(), s.name("Shot A"), s.token("Comp 1"));
    EXPECT_EQ(s.state.project().composition(s.p.comp1.id)->folderID, s.p.shots.id);
    const QPoint below(40, s.rows().height() - 4);
    // Confirms that this point is outside every row before the drop there returns Comp 1 to the
    // top level.
    ASSERT_FALSE(projectpanel::rowAt(below.y(), s.rows().entries().size()));
    dropText(s.rows(), below, s.token("Comp 1"));
    EXPECT_FALSE(s.state.project().composition(s.p.comp1.id)->folderID);
}

// The heads scroll sideways with the rows, each over its own column, while the strip that holds
// them stays put.
TEST(ProjectPanelView, ANarrowPanelScrollsTheRowsAndTheirHeadsSideways) {
    ShownPanel s;
    ASSERT_TRUE(s.shown);
    QScrollBar* bar = s.panel->scrollArea()->horizontalScrollBar();
    // The table is wider than the 360-wide panel, so the horizontal bar has room to move.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_GE(s.rows().width(), projectpanel::kMinListWidth);
    const QPoint stripAt = s.panel->headStrip()->mapTo(s.panel, QPoint(0, 0));
    // At the start, middle and end of the scroll range, each head's left edge matches its column's
    // left in the rows view, and its width equals the column's width.
    for (const int scrolled : {0, bar->maximum() / 2, bar->maximum()}) {
        SCOPED_TRACE(scrolled);
        bar->setValue(scrolled);
        for (std::size_t i = 0; i < projectpanel::columns().size(); ++i) {
            const projectpanel::Column& column = projectpanel::columns()[i];
            const QAbstractButton* head = s.panel->headButton(column.key);
            EXPECT_EQ(head->mapTo(s.panel, QPoint(0, 0)).x(),
                      s.rows().mapTo(s.panel, QPoint(projectpanel::columnLeft(i), 0)).x())
                << column.title.toStdString();
            EXPECT_EQ(head->width(), column.width);
        }
        // The strip that holds the heads stays at the same spot in the panel while they move.
        EXPECT_EQ(s.panel->headStrip()->mapTo(s.panel, QPoint(0, 0)), stripAt);
    }
    EXPECT_LE(s.panel->width(), 360) << "the table does not widen the panel";
}

}  // namespace project_panel_view_tests
}  // namespace kavren::testing
