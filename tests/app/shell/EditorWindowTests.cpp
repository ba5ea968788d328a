/*
 * Drives the real editor window through the Editor harness: each test builds its own furnished
 * main window, waits until it is exposed, brings a panel to the front, finds the panel's visible
 * widget and acts on it with QTest clicks and keys or direct AppState calls. Each then checks the
 * model, the widgets' text and geometry, and the colours of pixels in a grab of the window, saving
 * screenshots along the way. Tests share no state; each Editor makes its own state and workspace
 * store. expectNoteShown gathers the checks that both LUT cases need.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/DarkAppearance.h"
#include "app/controls/NumberRow.h"
#include "app/controls/Theme.h"
#include "app/panels/AlignPanel.h"
#include "app/panels/EffectBlockView.h"
#include "app/panels/EffectControlsPanel.h"
#include "app/panels/EffectsPanel.h"
#include "app/panels/InspectorPanel.h"
#include "app/panels/MaskSection.h"
#include "app/panels/RenderQueuePanel.h"
#include "app/panels/RenderQueueRowView.h"
#include "app/panels/ShapeSection.h"
#include "app/panels/ViewerPanel.h"
#include "app/preferences/ShortcutEditorView.h"
#include "app/shell/EditorWindow.h"
#include "app/shell/MainWindow.h"
#include "app/workspace/WorkspaceBars.h"
#include "app/workspace/WorkspaceStore.h"
#include "app/workspace/WorkspaceView.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/settings/TestSettings.h"
#include "tests/app/shell/EditorHarness.h"
#include "tests/app/state/PrimaryLayer.h"

namespace kavren::testing {
namespace editor_window_tests {

TEST(EditorWindow, EffectsBrowserAndControlsInTheRealWindow) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    // Seven top-level menus on the real window's menu bar; a different count means the window was
    // furnished differently.
    EXPECT_EQ(e.window.menuBar()->actions().size(), 7);
    AppState& s = *e.h.state;
    const Uuid id = s.activeComposition()->layers.front().id;
    // The layer is made primary so that the effect added from the browser lands on it, which the
    // assertion after the click looks up by this id.
    makePrimary(s, id);

    e.front(PanelID::effects);
    EffectsPanel* browser = e.find<EffectsPanel>();
    ASSERT_NE(browser, nullptr);
    QTest::keyClicks(browser->searchField(), "blur");
    // Typing narrows the list; the first shown entry is the section header of the remaining
    // matches.
    EXPECT_EQ(browser->shownEntries().first(), "BLUR");
    EXPECT_FALSE(browser->shownEntries().contains("COLOR")) << "headers of empty sections vanish";
    QWidget* row = browser->rowFor(EffectKind::gaussianBlur);
    ASSERT_NE(row, nullptr);
    // The click lands 8 pixels in from the row's right edge, halfway down; the assertion that
    // follows requires it to have added exactly one effect.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 8, row->height() / 2));
    ASSERT_EQ(e.layer(id).effects.size(), 1u);

    e.front(PanelID::effectControls);
    EffectControlsPanel* controls = e.find<EffectControlsPanel>();
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(controls->blocks().size(), 1u);
    // grab processes events and waits 50 ms first, so the controls panel has painted the new
    // block.
    const QImage shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, "editor-effects").isEmpty());
    // The header of the block reads on its panel: its name label holds text-coloured pixels.
    QLabel* name = controls->blocks()[0]->nameLabel();
    // Mapped into window coordinates because the grab covers the whole window.
    const QRect nameRect(name->mapTo(&e.window, QPoint(0, 0)), name->size());
    EXPECT_GT(countNear(shot, nameRect, Theme::text(), 40), 10);
}

// The note under a LUT effect's button: whole within its panel's view (not cut at the side or
// below), read in the error colour.
void expectNoteShown(Editor& e, QLabel* note, const QImage& shot) {
    // These ASSERTs return from this helper only; the calling test goes on with its later checks.
    ASSERT_TRUE(note->isVisible());
    EXPECT_TRUE(note->wordWrap());
    // heightForWidth gives the height the wrapped text needs at the label's current width, so a
    // shorter label would cut off its last lines.
    EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "every wrapped line has its room";
    QWidget* view = nullptr;
    // The nearest enclosing scroll area's viewport is the visible part of the panel; the scrolled
    // content widget can be taller than what shows.
    for (QWidget* p = note->parentWidget(); p && !view; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) view = area->viewport();
    ASSERT_NE(view, nullptr);
    // Both rectangles are mapped to the window, so containment means the note is not scrolled or
    // clipped out of sight.
    EXPECT_TRUE(e.rectOf(view).contains(e.rectOf(note))) << "the note is inside the panel's view";
    EXPECT_GT(countNear(shot, e.rectOf(note), Theme::error(), 60), 20);
}

TEST(EditorWindow, ALutThatCannotBeReadSaysWhyInItsRowAndTheStatusLine) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    const Uuid id = s.activeComposition()->layers.front().id;
    makePrimary(s, id);
    s.applyEffect(EffectKind::lut);
    e.front(PanelID::effectControls);
    EffectControlsPanel* controls = e.find<EffectControlsPanel>();
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(controls->blocks().size(), 1u);
    EffectBlockView* block = controls->blocks()[0];
    // The note is found by its object name inside this effect's block.
    QLabel* note = block->findChild<QLabel*>(QStringLiteral("lutNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible()) << "no file chosen yet";

    // A table one data line short, chosen through the button and the file panel.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Warm Film.cube"));
    // Eight data lines for a 2×2×2 table. Dropping the last 6 bytes removes "1 1 1\n", leaving 7
    // lines, which is the count the expected message names.
    const QByteArray table = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
    const auto put = [&](const QByteArray& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    put(table.left(table.size() - 6));
    // The answer is queued before the click, so the file dialog the button opens returns this path
    // without showing.
    e.h.dialogs.answers.push_back(QUrl::fromLocalFile(path));
    // The button is scrolled into view first so the click lands on it.
    e.reveal(block->lutButton());
    QTest::mouseClick(block->lutButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(controls->blocks().size(), 1u);
    EXPECT_EQ(block->lutButton()->text(), QStringLiteral("Warm Film.cube"));
    const QString why = QStringLiteral("LUT_3D_SIZE 2 calls for 8 data lines and the file has 7 (line 1)");
    EXPECT_EQ(note->text(), QStringLiteral("Not applied: ") + why + '.');
    WorkspaceStatusBar* bar = e.find<WorkspaceView>()->statusBar();
    EXPECT_EQ(bar->status()->text(), QStringLiteral("Couldn\u2019t read Warm Film.cube as a .cube LUT: ") + why + '.');
    // A status label narrower than its size hint would cut the message off.
    EXPECT_GE(bar->status()->width(), bar->status()->sizeHint().width()) << "the status line is whole";
    e.reveal(note);
    QImage shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, "editor-lut-not-applied").isEmpty());
    expectNoteShown(e, note, shot);

    // Fixed in place: the row stops saying so once it is drawn again (here, the playhead moves).
    put(table);
    // Rewriting the file alone changes nothing on screen; moving the playhead one step redraws the
    // block, which reads the now complete table and hides the note.
    s.step(1);
    QApplication::processEvents();
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(block->lutButton()->text(), QStringLiteral("Warm Film.cube"));

    // A project whose LUT path is a folder says so as soon as it is open.
    Project project = s.project();
    Layer& layer = project.compositions.front().layers.front();
    layer.effects.front().lutPath = dir.filePath(QStringLiteral("Looks")).toStdString();
    // The folder need only exist before the project is opened, when the path is read.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Looks")));
    ProjectFolder files;
    // The written project file is queued as the answer to the open dialog that openPanel shows.
    e.h.dialogs.answers.push_back(files.putProject(QStringLiteral("graded.kavrenvfx"), project));
    s.openPanel();
    ASSERT_TRUE(waitForDocuments(s));
    // The layer keeps its id through saving and opening, so the copy's id selects it in the newly
    // opened project.
    makePrimary(s, layer.id);
    QApplication::processEvents();
    ASSERT_EQ(controls->blocks().size(), 1u);
    // The block and its note are looked up again because the newly opened project may be shown by
    // new block views.
    block = controls->blocks()[0];
    note = block->findChild<QLabel*>(QStringLiteral("lutNote"));
    EXPECT_EQ(block->lutButton()->text(), QStringLiteral("Looks"));
    EXPECT_EQ(note->text(), QStringLiteral("Not applied: it is a folder."));
    e.reveal(note);
    shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, "editor-lut-folder-after-open").isEmpty());
    expectNoteShown(e, note, shot);
}

TEST(EditorWindow, LayerPanelForTextCameraAndLight) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    e.front(PanelID::inspector);

    struct Case {
        const char* name;
        std::function<Uuid()> make;
        InspectorSection section;
        const char* heading;
    };
    // All cases run on one window and one state, so each adds its layer on top of those from the
    // cases before; the inspector is expected to show the section of the layer just made.
    const std::vector<Case> cases{
        {"text",
         [&] {
             const Uuid id = s.addTextLayer();
             s.addAnimator(TextAnimatorKind::position);
             return id;
         },
         InspectorSection::text, "TEXT"},
        {"camera", [&] { return s.addCamera(CameraNodeType::twoNode); }, InspectorSection::camera, "CAMERA"},
        {"light", [&] { return s.addLight(LightType::spot); }, InspectorSection::light, "LIGHT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        InspectorPanel* inspector = e.find<InspectorPanel>();
        ASSERT_NE(inspector, nullptr);
        QLabel* heading = inspector->heading(c.section);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(), c.heading);
        // The section may sit below the panel's fold.
        e.reveal(heading, true);
        const QImage shot = e.grab();
        EXPECT_FALSE(saveScreenshot(shot, QStringLiteral("editor-layer-panel-") + c.name).isEmpty());
        // Even after scrolling the heading may stay hidden, so the colour check runs only when it
        // shows.
        if (heading->isVisible()) {
            const QRect rect(heading->mapTo(&e.window, QPoint(0, 0)), heading->size());
            EXPECT_GT(countNear(shot, rect, Theme::dim(), 40), 5) << "the heading is drawn in the dim colour";
        }
    }
}

TEST(EditorWindow, LayerPanelForAShapeAndAPenMask) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    e.front(PanelID::inspector);
    s.addRectangle();
    InspectorPanel* inspector = e.find<InspectorPanel>();
    ASSERT_NE(inspector, nullptr);
    ASSERT_NE(inspector->shapeSection(), nullptr);
    QLabel* shapeHeading = inspector->heading(InspectorSection::shape);
    ASSERT_NE(shapeHeading, nullptr);
    EXPECT_EQ(shapeHeading->text(), "SHAPE");
    e.reveal(shapeHeading, true);
    QImage shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, "editor-layer-panel-shape").isEmpty());
    ASSERT_TRUE(shapeHeading->isVisible());
    EXPECT_GT(countNear(shot, e.rectOf(shapeHeading), Theme::dim(), 40), 5) << "the heading in the dim colour";
    // The Fill switch, its well and the Stroke switch sit one under the other, inside the panel.
    ShapeSection* shape = inspector->shapeSection();
    const QRect fill = e.rectOf(shape->toggle(ShapeSwitch::fill));
    const QRect well = e.rectOf(shape->fillWell());
    // The fill colour well has a fixed 44 by 22 size.
    EXPECT_EQ(well.size(), QSize(44, 22));
    EXPECT_GE(well.top(), fill.bottom());
    EXPECT_GE(e.rectOf(shape->toggle(ShapeSwitch::stroke)).top(), well.bottom());
    // Checked against the whole inspector in window coordinates, after revealing the shape heading
    // at the top.
    EXPECT_TRUE(e.rectOf(inspector).contains(well)) << "the well is in view";

    s.addMask(MaskKind::pen);
    MaskSection* masks = inspector->maskSection();
    ASSERT_NE(masks, nullptr);
    ASSERT_EQ(masks->blocks().size(), 1u);
    // Each mask block carries its hint label; a pen mask's block is expected to have one.
    QLabel* hint = masks->blocks()[0].hint;
    ASSERT_NE(hint, nullptr);
    QLabel* masksHeading = inspector->heading(InspectorSection::masks);
    ASSERT_NE(masksHeading, nullptr);
    EXPECT_EQ(masksHeading->text(), "MASKS");
    e.reveal(masksHeading, true);
    shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, "editor-layer-panel-pen-mask").isEmpty());
    ASSERT_TRUE(masksHeading->isVisible());
    ASSERT_TRUE(hint->isVisible());
    EXPECT_GT(countNear(shot, e.rectOf(masksHeading), Theme::dim(), 40), 5);
    EXPECT_GT(countNear(shot, e.rectOf(hint), Theme::dim(), 40), 20) << "the pen hint is drawn";
    // The hint sits under the masks heading, not beside it.
    EXPECT_GT(e.rectOf(hint).top(), e.rectOf(masksHeading).bottom());
    EXPECT_TRUE(e.rectOf(inspector).contains(e.rectOf(hint))) << "the hint wraps inside the panel";
}

TEST(EditorWindow, RenderQueueAndAlignInTheRealWindow) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    // Two render items are set through a project copy: a failed one with a message, and a waiting
    // copy of it with a new id and no message.
    Project project = s.project();
    RenderItem failed;
    failed.id = Uuid::random();
    failed.compID = project.compositions.front().id;
    failed.outputPath = "/renders/Comp 1.mov";
    failed.status = "failed";
    failed.message = "The disk is full.";
    RenderItem waiting = failed;
    waiting.id = Uuid::random();
    waiting.status = "waiting";
    waiting.message.clear();
    // The failed item is first, so the first row shown is the one checked for the failure colour.
    project.renderQueue = {failed, waiting};
    s.setProject(project);

    e.front(PanelID::renderQueue);
    RenderQueuePanel* queue = e.find<RenderQueuePanel>();
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->rows().size(), 2u);
    QImage shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, "editor-render-queue").isEmpty());
    QLabel* status = queue->rows()[0]->statusLabel();
    // A hidden or zero-width status label has no pixels to check.
    if (status->isVisible() && status->width() > 0) {
        const QRect rect(status->mapTo(&e.window, QPoint(0, 0)), status->size());
        EXPECT_GT(countNear(shot, rect, renderFailureColour(), 40), 5) << "the failure in its colour";
    }

    const Uuid id = s.activeComposition()->layers.front().id;
    makePrimary(s, id);
    e.front(PanelID::align);
    AlignPanel* align = e.find<AlignPanel>();
    ASSERT_NE(align, nullptr);
    QTest::mouseClick(align->buttons()[0], Qt::LeftButton);  // Left
    // The check expects left alignment to move Position X to the value of Anchor X for this layer.
    EXPECT_EQ(e.layer(id).positionX.value, e.layer(id).anchorX.value);
    shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, "editor-align").isEmpty());
}

// Ctrl+8 opens the Render Queue from the Window menu. Recorded for the Hand tool in the shortcut
// editor over the real main window, it meets the clash banner naming the menu item, without a
// Replace, and the Hand button's help never shows it.
TEST(EditorWindow, AMenuKeyRecordedForAToolMeetsTheBanner) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    e.front(PanelID::viewer);
    auto* viewer = e.find<ViewerPanel>();
    ASSERT_NE(viewer, nullptr);
    QToolButton* hand = viewer->toolButton(EditTool::hand);
    EXPECT_EQ(hand->toolTip(), QStringLiteral("Hand: scroll the view (H)"));
    // Recorded so that a later check can tell whether Ctrl+8 ran the Window menu command that
    // opens the Render Queue.
    const bool queueOpen = e.workspaces.current().contains(PanelID::renderQueue);

    s.setShowShortcuts(true);
    ShortcutEditorView* view = nullptr;
    // The shortcut editor appears as its own window after the flag is set, so this polls for it
    // for up to 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (view = e.find<ShortcutEditorView>()) != nullptr; }, 5000));
    // Made active so the key click that follows goes to the editor and not to the main window.
    QApplication::setActiveWindow(view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    view->list()->ensureWidgetVisible(view->row(CommandID::handTool));
    QApplication::processEvents();
    // A click near the row's left edge starts recording for the Hand tool, as the next assertion
    // requires.
    QTest::mouseClick(view->row(CommandID::handTool), Qt::LeftButton, {}, QPoint(20, 8));
    ASSERT_EQ(s.shortcutStore().recording(), CommandID::handTool);
    // Sent to the focused child when there is one, since that widget receives the chord being
    // recorded.
    QTest::keyClick(view->focusWidget() ? view->focusWidget() : view, Qt::Key_8, Qt::ControlModifier);

    EXPECT_EQ(view->statusText()->text(), QStringLiteral("Ctrl+8 is already used by Render Queue."));
    EXPECT_FALSE(view->replaceButton()->isVisible()) << "a menu item's key is not given away";
    EXPECT_TRUE(view->cancelButton()->isVisible());
    EXPECT_EQ(view->chordLabel(CommandID::handTool)->text(), QStringLiteral("H"));
    // The stored chord is unchanged, because the clash left recording open without assigning
    // anything.
    EXPECT_EQ(s.shortcutStore().chord(CommandID::handTool), (KeyChord{"h", 4}));
    EXPECT_EQ(e.workspaces.current().contains(PanelID::renderQueue), queueOpen) << "the press was recorded, not run";
    QApplication::processEvents();
    EXPECT_FALSE(hand->toolTip().contains(QStringLiteral("Ctrl+8"))) << hand->toolTip().toStdString();
    EXPECT_EQ(hand->toolTip(), QStringLiteral("Hand: scroll the view (H)"));
    QTest::qWait(100);
    // grabWindow(0) takes the whole screen, so the shot holds both the main window and the
    // separate shortcut window.
    const QImage screen = e.window.screen()->grabWindow(0).toImage();
    EXPECT_FALSE(saveScreenshot(screen, "editor-menu-key-clash").isEmpty());
    EXPECT_FALSE(saveScreenshot(view->grab().toImage(), "shortcuts-menu-key-clash").isEmpty());
    EXPECT_GE(view->statusText()->width(), view->statusText()->sizeHint().width()) << "banner not clipped";

    // Cancel ends the recording and clears the banner; Done then closes the shortcut editor and
    // clears the show flag.
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(s.shortcutStore().recording(), std::nullopt);
    EXPECT_TRUE(view->statusText()->text().isEmpty());
    QTest::mouseClick(view->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(s.showShortcuts());
}

}  // namespace editor_window_tests
}  // namespace kavren::testing
