#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/project/ProjectPanel.h"
#include "app/project/ProjectPanelRules.h"
#include "app/project/ProjectPanelStyle.h"
#include "app/project/ProjectRowsView.h"
#include "tests/app/EditorAppearance.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/project/ShownPanel.h"
#include "tests/app/shell/XInput.h"

namespace kavren::testing {
namespace project_panel_window_tests {

using namespace projectpanel;

// Whether some pixel of the rectangle is far brighter than the panel: drawn text or a mark.
bool drawnIn(const QImage& image, const QRect& box) {
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixelColor(x, y).lightness() > Theme::panel().lightness() + 60) return true;
    return false;
}

// A new project plus a folder "Shots" (label 7) holding the composition "Shot A" (label 9).
Project windowProject() {
    Project project = Project::makeDefault();
    const ProjectBin shots{Uuid::random(), "Shots", std::nullopt, 7};
    Composition shotA = Composition::make("Shot A", 1280, 720, 24, 5);
    shotA.folderID = shots.id;
    shotA.label = 9;
    project.compositions.push_back(shotA);
    project.bins.push_back(shots);
    return project;
}

// The window project's panel in a host window of a dock's size.
struct PanelWindow : ShownPanel {
    explicit PanelWindow(QSize size, const Project& project = windowProject())
        : ShownPanel(size, &project),
          shots(state.project().bins.front()),
          shotAID(state.project().compositions.back().id) {}

    // A point of the rows view in the host's grab.
    QPoint inHost(QPoint at) const { return rows().mapTo(&host, at); }
    QImage grab() {
        QApplication::processEvents();
        return host.grab().toImage();
    }

    // Imports a 64 × 36 PNG written here through the Import button, as the user picks it.
    void importPlate() {
        const QString path = folder.filePath(QStringLiteral("plate.png"));
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        ASSERT_TRUE(image.save(path));
        harness.dialogs.answers.push_back(QUrl::fromLocalFile(path));
        PanelPointer::click(panel->importButton(), panel->importButton()->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.project().footage.size() == 1; }));
    }

    // Drags the row `from` onto the row `to` with the mouse: the press, a move past the drag
    // distance that starts the drag, and, inside the drag's own loop, moves to the target and the
    // release there.
    void drag(const char* from, const char* to) {
        const QPoint start = name(from);
        const QPoint target = name(to);
        PanelPointer::press(&rows(), start);
        QTimer::singleShot(0, &host, [this, start, target] {
            PanelPointer::move(&rows(), (start + target) / 2);
            PanelPointer::move(&rows(), target);
            PanelPointer::release(&rows(), target);
        });
        PanelPointer::move(&rows(), start + QPoint(0, QApplication::startDragDistance() + 2));
    }

    ProjectBin shots;
    Uuid shotAID;
    QTemporaryDir folder;
};

// At a narrow dock's size: import, select, open a folder, drag footage into it, sort by a head,
// search, and rename through the context menu.
TEST(ProjectPanelWindow, NarrowDockTreeDragSearchAndRename) {
    PanelWindow w({360, 500});
    ASSERT_TRUE(w.shown);
    w.importPlate();
    EXPECT_EQ(namesAndDepths(w.rows().entries()), (std::vector<Row>{{"Shots", 0}, {"Comp 1", 0}, {"plate", 0}}));

    PanelPointer::click(&w.rows(), w.name("Comp 1"));
    EXPECT_EQ(w.state.selectedProjectIDs(), ProjectSelection{w.entry("Comp 1").id});
    PanelPointer::doubleClick(&w.rows(), w.name("Shots"));
    EXPECT_EQ(w.state.expandedBins(), std::set<Uuid>{w.shots.id});
    EXPECT_EQ(w.state.selectedProjectIDs(), ProjectSelection{w.entry("Comp 1").id})
        << "the double-click selected nothing";

    w.drag("plate", "Shots");
    EXPECT_EQ(w.state.project().footage[0].folderID, w.shots.id);
    EXPECT_EQ(namesAndDepths(w.rows().entries()),
              (std::vector<Row>{{"Shots", 0}, {"plate", 1}, {"Shot A", 1}, {"Comp 1", 0}}));

    const QImage tree = w.grab();
    ASSERT_FALSE(saveScreenshot(tree, QStringLiteral("project-panel-tree")).isEmpty());

    // Frame: header strip, buttons, search, heads, then the rows, all across the panel.
    const QRect header = w.panel->chrome()->header()->geometry();
    EXPECT_EQ(header.topLeft(), QPoint(0, 0));
    EXPECT_EQ(header.width(), 360);
    const QPoint newComp = w.panel->newCompButton()->mapTo(&w.host, QPoint(0, 0));
    EXPECT_EQ(newComp.x(), kPadding);
    EXPECT_EQ(newComp.y(), header.height() + 6);
    const QRect search = QRect(w.panel->searchField()->mapTo(&w.host, QPoint(0, 0)), w.panel->searchField()->size());
    EXPECT_EQ(search.left(), kPadding);
    EXPECT_EQ(search.right(), 360 - kPadding - 1);
    const QPoint heads = w.panel->headStrip()->mapTo(&w.host, QPoint(0, 0));
    EXPECT_EQ(heads.y(), search.bottom() + 1 + kPadding);
    EXPECT_EQ(w.panel->headButton(ProjectSort::label)->geometry().left(), columnLeft(1));
    EXPECT_EQ(w.rows().mapTo(&w.host, QPoint(0, 0)), QPoint(0, heads.y() + kHeadHeight));
    EXPECT_EQ(w.panel->headButton(ProjectSort::name)->text(), QStringLiteral("Name \u2191"));

    // The selected row's tint, clear of its texts: at the end of the name cell.
    const QRect comp1 = w.rows().rowRect(w.index("Comp 1"));
    expectColour(tree, w.inHost({columnLeft(1) - 3, comp1.top() + 2}), selectedRowColour(), 2, "selected row");
    const QRect shotA = w.rows().rowRect(w.index("Shot A"));
    expectColour(tree, w.inHost({columnLeft(1) - 3, shotA.top() + 2}), Theme::panel(), 2, "unselected row");
    // Children indented one step: their label chips 14 in from the top level's.
    const NameCell top = nameCell(w.entry("Comp 1"));
    const NameCell child = nameCell(w.entry("Shot A"));
    EXPECT_EQ(child.chipLeft - top.chipLeft, kIndent);
    expectColour(tree, w.inHost({child.chipLeft + kChipSize / 2, shotA.center().y()}),
                 ColorWell::toQColor(w.harness.preferences->labelColor(9)), 3, "Shot A's chip, indented");
    expectColour(tree, w.inHost({top.chipLeft + kChipSize / 2, comp1.center().y()}),
                 ColorWell::toQColor(w.harness.preferences->labelColor(0)), 3, "Comp 1's chip");
    // The open folder's chevron is drawn; nothing is drawn where a child would have one.
    const QRect shotsRow = w.rows().rowRect(w.index("Shots"));
    const int chevron = *nameCell(w.entry("Shots")).chevronLeft;
    EXPECT_TRUE(drawnIn(tree, QRect(w.inHost({chevron, shotsRow.top() + 4}), QSize(kChevronWidth + 1, 14))));
    EXPECT_FALSE(drawnIn(tree, QRect(w.inHost({child.chipLeft - kChevronWidth - 2, shotA.top() + 4}), QSize(6, 14))));
    // The panel's texts show: the title, a name and a head.
    EXPECT_TRUE(drawnIn(tree, w.panel->chrome()->titleLabel()->geometry()));
    EXPECT_TRUE(drawnIn(tree, QRect(w.inHost({nameCell(w.entry("Comp 1")).textLeft, comp1.top()}), QSize(40, 22))));

    // The Label head sorts; the arrow moves to it.
    QAbstractButton* label = w.panel->headButton(ProjectSort::label);
    PanelPointer::click(label, label->rect().center());
    EXPECT_EQ(label->text(), QStringLiteral("Label \u2191"));
    EXPECT_EQ(w.panel->headButton(ProjectSort::name)->text(), QStringLiteral("Name"));
    EXPECT_EQ(namesAndDepths(w.rows().entries()),
              (std::vector<Row>{{"Shots", 0}, {"plate", 1}, {"Shot A", 1}, {"Comp 1", 0}}));

    // Search: the flat list by name.
    w.panel->searchField()->setFocus();
    QTest::keyClicks(w.panel->searchField(), QStringLiteral("shot"));
    EXPECT_EQ(namesAndDepths(w.rows().entries()), (std::vector<Row>{{"Shots", 0}, {"Shot A", 0}}));
    ASSERT_FALSE(saveScreenshot(w.grab(), QStringLiteral("project-panel-search")).isEmpty());
    w.panel->searchField()->selectAll();
    QTest::keyClick(w.panel->searchField(), Qt::Key_Backspace);
    EXPECT_TRUE(w.state.projectSearch().isEmpty());

    // A double-click on a composition makes it the active one.
    PanelPointer::doubleClick(&w.rows(), w.name("Shot A"));
    EXPECT_EQ(w.state.activeCompID(), w.shotAID);

    // Rename from the context menu: the field opens over the row; Return keeps the name.
    EXPECT_EQ(w.contextMenu("Shot A", QStringLiteral("Rename")),
              (QStringList{QStringLiteral("Rename"), QStringLiteral("Delete")}));
    QLineEdit* field = w.rows().renameField();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isVisible(); }));
    EXPECT_EQ(field->geometry().left(), child.textLeft);
    QTest::keyClicks(field, QStringLiteral("Hero"));
    ASSERT_FALSE(saveScreenshot(w.grab(), QStringLiteral("project-panel-rename")).isEmpty());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(w.state.project().composition(w.shotAID)->name, "Hero");
    EXPECT_FALSE(field->isVisible());

    // The footage row's menu offers the file manager.
    QImage menu;
    w.onMenu = [&](QMenu* open) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(open));
        menu = open->grab().toImage();
    };
    EXPECT_EQ(w.contextMenu("plate"), (QStringList{QStringLiteral("Rename"), QStringLiteral("Delete"),
                                                   QStringLiteral("Reveal in File Manager")}));
    ASSERT_FALSE(menu.isNull());
    ASSERT_FALSE(saveScreenshot(menu, QStringLiteral("project-panel-menu")).isEmpty());

    // The table is wider than the dock: the rows scroll sideways, and the heads with them, each
    // over its own column, so a click on "Size", where it now shows, sorts by size.
    QScrollBar* bar = w.panel->scrollArea()->horizontalScrollBar();
    ASSERT_GE(bar->maximum(), 300);
    for (const int scrolled : {300, bar->maximum()}) {
        SCOPED_TRACE(scrolled);
        bar->setValue(scrolled);
        const QImage picture = w.grab();
        ASSERT_FALSE(saveScreenshot(picture, QStringLiteral("project-panel-scrolled-%1").arg(scrolled)).isEmpty());
        EXPECT_EQ(w.panel->headStrip()->mapTo(&w.host, QPoint(0, 0)), heads);
        for (std::size_t i = 0; i < columns().size(); ++i) {
            const QWidget* head = w.panel->headButton(columns()[i].key);
            EXPECT_EQ(head->mapTo(&w.host, QPoint(0, 0)).x(), w.inHost({columnLeft(i), 0}).x())
                << columns()[i].title.toStdString();
        }
    }
    bar->setValue(300);
    QAbstractButton* size = w.panel->headButton(ProjectSort::size);
    const QRect sizeHead(size->mapTo(&w.host, QPoint(0, 0)), size->size());
    ASSERT_TRUE(QRect(QPoint(0, 0), w.host.size()).contains(sizeHead)) << "Size shows whole";
    const QImage picture = w.grab();
    EXPECT_TRUE(drawnIn(picture, sizeHead.adjusted(0, 2, 0, -2))) << "the Size head is drawn where it sits";
    const QRect comp1Row = w.rows().rowRect(w.index("Comp 1"));
    EXPECT_TRUE(drawnIn(picture, QRect(w.inHost({columnLeft(3), comp1Row.top()}), QSize(60, kRowHeight))))
        << "under it, the Size cell's text";
    ASSERT_TRUE(xinput::clickOn(size));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.state.projectSort() == ProjectSort::size; }));
    EXPECT_EQ(size->text(), QStringLiteral("Size \u2191"));
}

// At a wider dock: Shift-clicks, the Size head, and New Folder inside the selected folder.
TEST(ProjectPanelWindow, WideDockShiftClicksSizeSortAndNewFolder) {
    PanelWindow w({680, 420});
    ASSERT_TRUE(w.shown);
    w.importPlate();
    EXPECT_EQ(namesAndDepths(w.rows().entries()), (std::vector<Row>{{"Shots", 0}, {"Comp 1", 0}, {"plate", 0}}));

    PanelPointer::click(&w.rows(), w.name("Comp 1"), Qt::ShiftModifier);
    PanelPointer::click(&w.rows(), w.name("plate"), Qt::ShiftModifier);
    EXPECT_EQ(w.state.selectedProjectIDs(), (ProjectSelection{w.entry("Comp 1").id, w.entry("plate").id}));

    // Size ascending by text: "1920×1080" before "64×36".
    QAbstractButton* size = w.panel->headButton(ProjectSort::size);
    PanelPointer::click(size, size->rect().center());
    EXPECT_EQ(size->text(), QStringLiteral("Size \u2191"));
    EXPECT_EQ(namesAndDepths(w.rows().entries()), (std::vector<Row>{{"Shots", 0}, {"Comp 1", 0}, {"plate", 0}}));
    PanelPointer::click(size, size->rect().center());
    EXPECT_EQ(size->text(), QStringLiteral("Size \u2193"));
    EXPECT_EQ(namesAndDepths(w.rows().entries()), (std::vector<Row>{{"Shots", 0}, {"plate", 0}, {"Comp 1", 0}}));

    const QImage picture = w.grab();
    ASSERT_FALSE(saveScreenshot(picture, QStringLiteral("project-panel-wide")).isEmpty());
    for (const char* row : {"Comp 1", "plate"})
        expectColour(picture, w.inHost({columnLeft(1) - 3, w.rows().rowRect(w.index(row)).top() + 2}),
                     selectedRowColour(), 2, row);
    expectColour(picture, w.inHost({columnLeft(1) - 3, w.rows().rowRect(w.index("Shots")).top() + 2}), Theme::panel(),
                 2, "Shots, not selected");
    // The Size cell's text of the composition row, in its column.
    const QRect comp1 = w.rows().rowRect(w.index("Comp 1"));
    EXPECT_TRUE(drawnIn(picture, QRect(w.inHost({columnLeft(3), comp1.top()}), QSize(60, kRowHeight))));

    // New Folder with Shots selected: inside it, open, and being renamed.
    PanelPointer::click(&w.rows(), w.name("Shots"));
    PanelPointer::click(w.panel->newFolderButton(), w.panel->newFolderButton()->rect().center());
    EXPECT_EQ(w.state.status(), QStringLiteral("New Folder"));
    EXPECT_EQ(w.state.project().bins.back().parentID, w.shots.id);
    EXPECT_EQ(namesAndDepths(w.rows().entries()),
              (std::vector<Row>{{"Shots", 0}, {"Folder 2", 1}, {"Shot A", 1}, {"plate", 0}, {"Comp 1", 0}}));
    QLineEdit* field = w.rows().renameField();
    ASSERT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("Folder 2"));
    EXPECT_TRUE(w.rows().rowRect(w.index("Folder 2")).contains(field->geometry().center()));
    ASSERT_FALSE(saveScreenshot(w.grab(), QStringLiteral("project-panel-new-folder")).isEmpty());
}

// An empty project shows the panel's frame, heads and the hint.
TEST(ProjectPanelWindow, EmptyProjectShowsTheHint) {
    PanelWindow w({360, 300});
    ASSERT_TRUE(w.shown);
    w.state.setProject(Project("Empty", {}, {}, {}, {}));
    EXPECT_TRUE(w.rows().entries().empty());
    const QImage picture = w.grab();
    ASSERT_FALSE(saveScreenshot(picture, QStringLiteral("project-panel-empty")).isEmpty());
    // The hint is dim text, 10 in from the list's corner: drawn, and no pixel of it brighter than
    // the dim colour.
    int brightest = 0;
    for (int y = 10; y < 26; ++y)
        for (int x = 10; x < 300; ++x)
            brightest = std::max(brightest, picture.pixelColor(w.inHost({x, y})).lightness());
    EXPECT_GT(brightest, Theme::panel().lightness() + 40);
    EXPECT_LE(brightest, Theme::dim().lightness() + 3);
}

}  // namespace project_panel_window_tests
}  // namespace kavren::testing
