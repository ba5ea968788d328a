/*
 * Window-level tests that drive the running editor and check that what it shows follows AppState:
 * a deleted or shortened composition, a cancelled export's meter, Delete and Backspace, menu
 * chords, and colour dialogs whose state changes under them. Each test builds an Editor, or a
 * KeyedEditor for tests that send keys, and changes state either directly or through real X clicks
 * and key presses. It then waits with QTest::qWaitFor, bounded by kWaitMs, and checks widget
 * properties, state values and pixel counts of grabbed images. Keys go through the window system,
 * so a test makes sure the right window holds X focus before it sends any.
 */
#include <algorithm>
#include <set>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/Theme.h"
#include "app/export/ExportHooks.h"
#include "app/panels/CharacterPanel.h"
#include "app/panels/EffectBlockView.h"
#include "app/panels/EffectControlsPanel.h"
#include "app/panels/FrameArea.h"
#include "app/project/CompSettingsSheet.h"
#include "app/project/DialogLayout.h"
#include "app/shell/KeyCatcher.h"
#include "app/timeline/TimelineNameColumn.h"
#include "app/timeline/TimelineRuler.h"
#include "app/timeline/TimelineView.h"
#include "app/workspace/ExportMeter.h"
#include "app/workspace/WorkspaceBars.h"
#include "app/workspace/WorkspaceView.h"
#include "model/project/LayerFactories.h"
#include "tests/app/ColourDialogFields.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/shell/EditorHarness.h"
#include "tests/app/shell/XInput.h"

namespace kavren::testing {
namespace follow_the_state_window_tests {

// Bound for every qWaitFor below. Each wait returns as soon as its condition holds, so the long
// bound only costs time when a check is about to fail.
constexpr int kWaitMs = 20000;

// Real X key presses: the window system's keymap, not Qt's, decides what arrives.
bool xkey(const char* keys) {
    // Success means xdotool exited with 0. QProcess::execute returns -2 when the program cannot
    // start and -1 when it crashes, so a missing xdotool reads as false and the surrounding ASSERT
    // fails at once.
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}) == 0;
}

// The editor's main window with its key catcher, as the program starts it, active and with no
// text field holding the keys.
struct KeyedEditor : Editor {
    // The Editor base is constructed before this member, so window and h.state already exist when
    // the key catcher is built from them.
    KeyedEditor() : keys(window, *h.state) {
        window.activateWindow();
        // Tests assert this before pressing keys, because xdotool's keys go to whichever window
        // holds focus.
        active = QTest::qWaitForWindowActive(&window);
        // A focused field that KeyCatcher::takesText accepts would take presses such as 8 or
        // Delete as text, so its focus is cleared to let them reach the key catcher.
        if (QWidget* focus = QApplication::focusWidget(); focus && KeyCatcher::takesText(focus)) focus->clearFocus();
    }
    KeyCatcher keys;
    bool active = false;
};

// Shorthand used by several tests; it finds the WorkspaceView anew on each call.
WorkspaceStatusBar* statusBarOf(Editor& e) { return e.find<WorkspaceView>()->statusBar(); }

TEST(FollowTheStateWindow, ADeletedCompositionLeavesTheViewerAndTheStatusBar) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    e.front(PanelID::viewer);
    FrameArea* frame = e.find<FrameArea>();
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(s.viewerImage().isNull());
    EXPECT_TRUE(statusBarOf(e)->status()->text().startsWith(QStringLiteral("Comp 1  1920\u00D71080")));

    // The project's only composition, active, deleted from the project panel.
    s.setSelectedProjectIDs(ProjectSelection{ProjectToken{ProjectToken::Kind::comp, *s.activeCompID()}.text()});
    s.deleteSelectedProjectItems();
    ASSERT_EQ(s.activeComposition(), nullptr);
    const QImage shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, "deleted-composition").isEmpty());

    EXPECT_TRUE(e.window.windowTitle().contains(QStringLiteral("No Comp")));
    EXPECT_EQ(statusBarOf(e)->status()->text(), QStringLiteral("No composition is open."));
    // The empty state: the frame area's own colour all over, but for its one line of text.
    const QRect area = e.rectOf(frame);
    // Counts the pixels within 3 of the frame area's colour. More than 95% must match, which
    // leaves room for the single line of text: for an 800×600 area that means at least 456000
    // pixels.
    const int plain = countNear(shot, area, Theme::line(), 3);
    EXPECT_GT(plain, area.width() * area.height() * 95 / 100) << "plain pixels " << plain;
    EXPECT_TRUE(s.viewerImage().isNull());
}

// Composition Settings shortens the composition under the playhead: the playhead goes to the new
// last frame, and the top bar's timecode and the viewer show that frame.
TEST(FollowTheStateWindow, AShortenedCompositionTakesThePlayheadToItsLastFrame) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    e.front(PanelID::viewer);
    // A 2 s composition at 30 fps has frames 0 to 59, so its last frame starts at 59/30 ≈ 1.9667
    // s. The timecode 00:00:01:29 is second 1, frame 29.
    const double lastFrame = 59.0 / 30;  // of 2 s at the start project's 30 fps
    // The playhead is put at 7 s, well past the new 2 s end, so the shortening must move it.
    s.setCurrentTime(7);
    ASSERT_TRUE(waitForViewer(s));

    s.beginCompSettings();
    CompSettingsSheet* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = e.find<CompSettingsSheet>()) != nullptr; }, kWaitMs));
    // The draft is edited through the state rather than typed. Only the OK press goes through real
    // X input.
    CompSettingsDraft draft = s.compDraft();
    draft.duration = QStringLiteral("2");
    s.setCompDraft(draft);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->window()));
    ASSERT_TRUE(xinput::clickOn(sheet->buttons()->okButton()));
    // The sheet is done once the state no longer asks for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.showCompSettings(); }, kWaitMs));
    ASSERT_TRUE(waitForViewer(s));
    EXPECT_DOUBLE_EQ(s.activeComposition()->duration, 2);
    EXPECT_NEAR(s.currentTime(), lastFrame, 1e-9);
    EXPECT_EQ(e.find<WorkspaceTopBar>()->timecode()->text(), QStringLiteral("00:00:01:29"));
    EXPECT_FALSE(saveScreenshot(e.grab(), "shortened-composition").isEmpty());
    // The viewer shows the frame it shows when the playhead is put there.
    const QImage shown = s.viewerImage();
    // Moving to 0 first forces a fresh render. The check that 0 looks different makes the later
    // equality prove that the clamped playhead shows the true last frame, not a stale image.
    s.setCurrentTime(0);
    ASSERT_TRUE(waitForViewer(s));
    ASSERT_NE(s.viewerImage(), shown) << "the ellipse turns between the two";
    s.setCurrentTime(lastFrame);
    ASSERT_TRUE(waitForViewer(s));
    EXPECT_EQ(s.viewerImage(), shown);
}

TEST(FollowTheStateWindow, TheExportMeterLeavesWithItsCancelledExport) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    QTemporaryDir dir;
    // Long enough to still be running when Cancel is clicked.
    Project project = smallProject("Long", 64, 36);
    // At 64×36 and 400 s, the render runs long enough for the cancel to land while it is still
    // going.
    project.compositions.front().duration = 400;
    show(s, project);
    // A file answer is queued for the harness's dialogs before the item is added, so the output
    // path lies in the temporary directory.
    e.h.dialogs.answers.push_back(QUrl::fromLocalFile(dir.filePath(QStringLiteral("long.mov"))));
    s.addToRenderQueue();
    ASSERT_EQ(s.project().renderQueue.size(), 1u);

    ExportMeter* meter = statusBarOf(e)->exportMeter();
    s.renderQueued(s.project().renderQueue.front().id);
    // Waiting for progress above zero makes sure the cancel interrupts a render that has really
    // started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return meter->isVisible() && s.hooks().progress() > 0; }, kWaitMs));
    EXPECT_FALSE(saveScreenshot(e.grab(), "export-meter-running").isEmpty());
    // A Qt-synthesised click is enough here, since no keys or window focus are involved.
    QTest::mouseClick(meter->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.rendersRunning() == 0; }, kWaitMs));
    // A cancelled render is recorded on its queue item with the status "failed".
    EXPECT_EQ(s.project().renderQueue.front().status, "failed");
    s.setErrorMessage(std::nullopt);  // the alert read and closed

    const QImage shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, "export-meter-after-cancel").isEmpty());
    EXPECT_FALSE(meter->isVisible());
    EXPECT_FALSE(meter->cancelButton()->isVisible());
    // The status bar's right end holds the identifier, nothing else, as before any export.
    WorkspaceStatusBar* bar = statusBarOf(e);
    const QRect ident = e.rectOf(bar->identifier());
    // The strip starts kRamBarWidth + 60 px left of the identifier and is kRamBarWidth + 50 px
    // wide, so it ends 10 px short of the identifier. The 2 px insets at top and bottom keep the
    // bar's edges out of the count.
    const QRect gap(ident.left() - WorkspaceStatusBar::kRamBarWidth - 60, e.rectOf(bar).top() + 2,
                    WorkspaceStatusBar::kRamBarWidth + 50, bar->height() - 4);
    const int header = countNear(shot, gap, Theme::header(), 3);
    // At least 99% of the strip must be plain header colour, so no leftover meter or Cancel button
    // can hide there.
    EXPECT_GE(header, gap.width() * gap.height() * 99 / 100) << "no bar or button left of the identifier";
}

TEST(FollowTheStateWindow, DeleteAndBackspaceBothDeleteKeysAndLayers) {
    KeyedEditor e;
    ASSERT_TRUE(e.active);
    AppState& s = *e.h.state;
    Project project = smallProject("Keys", 640, 360);
    Composition& comp = project.compositions.front();
    // The two solids follow the start project's layers. The keys go on whichever layer comes
    // first, and these pushes give three layers in all.
    for (const char* name : {"A", "B"}) comp.layers.push_back(LayerFactory::solid(name, comp, RGBA::white, 10, 10));
    Layer& keyed = comp.layers.front();
    keyed.positionX.upsertKey(0.5, 10, KeyInterpolation::linear);
    keyed.positionX.upsertKey(1.5, 20, KeyInterpolation::linear);

    for (const char* key : {"Delete", "BackSpace"}) {
        SCOPED_TRACE(key);
        // The project is reloaded for each key, so Backspace starts from the same two keys and
        // three layers that Delete did.
        show(s, project);
        const Uuid layerID = s.activeComposition()->layers.front().id;
        std::set<Uuid> keys;
        for (const auto& k : s.activeComposition()->layers.front().positionX.keyframes) keys.insert(k.id);
        ASSERT_EQ(keys.size(), 2u);
        makePrimary(s, layerID);
        s.focusTrack(TrackProp::transform(PropID::positionX), layerID);
        // With both keys selected, the first press must delete keys rather than the layer.
        s.setSelectedKeyIDs(keys);
        ASSERT_TRUE(xkey(key));
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.activeComposition()->layers.front().positionX.keyframes.empty(); },
                                    kWaitMs));
        EXPECT_EQ(s.activeComposition()->layers.size(), 3u) << "the keys went, the layer stays";

        // Once the keys are gone their selection is empty, so the second press falls through to
        // deleting the primary layer.
        ASSERT_TRUE(s.selectedKeyIDs().empty());
        ASSERT_TRUE(xkey(key));
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.activeComposition()->layers.size() == 2u; }, kWaitMs));
        EXPECT_EQ(s.activeComposition()->layer(layerID), nullptr);
    }
}

TEST(FollowTheStateWindow, EachChordRunsTheOneCommandItsMenuAndHelpShow) {
    KeyedEditor e;
    ASSERT_TRUE(e.active);
    AppState& s = *e.h.state;
    e.front(PanelID::timeline);
    auto* timeline = e.find<timeline::TimelineView>();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->markerButton()->toolTip(), QStringLiteral("Marker: drop a marker at the playhead (8)"));
    QAction* addMarker = nullptr;
    QAction* renderQueue = nullptr;
    // Each menu-bar action is taken to carry a menu. Actions are matched by their visible text.
    for (QAction* menu : e.window.menuBar()->actions())
        for (QAction* a : menu->menu()->actions()) {
            if (a->text() == QStringLiteral("Add Marker")) addMarker = a;
            if (a->text() == QStringLiteral("Render Queue")) renderQueue = a;
        }
    ASSERT_NE(addMarker, nullptr);
    ASSERT_NE(renderQueue, nullptr);
    EXPECT_EQ(addMarker->shortcut().toString(QKeySequence::NativeText), QStringLiteral("8"));
    EXPECT_TRUE(addMarker->toolTip().endsWith(QStringLiteral("(8)"))) << addMarker->toolTip().toStdString();
    EXPECT_EQ(renderQueue->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+8"));

    const auto markers = [&] { return s.activeComposition()->markers.size(); };
    const auto queueShown = [&] {
        // Opening the Render Queue may add it to the workspace or bring it to the front, so both
        // are compared to detect a change either way.
        return std::pair{e.workspaces.current().contains(PanelID::renderQueue),
                         e.workspaces.isFront(PanelID::renderQueue)};
    };
    const std::size_t markersBefore = markers();
    const auto queueBefore = queueShown();
    ASSERT_TRUE(xkey("ctrl+8"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return queueShown() != queueBefore; }, kWaitMs));
    // The pause gives any second command fired by the same chord time to show before the marker
    // count is checked.
    QTest::qWait(100);
    EXPECT_EQ(markers(), markersBefore) << "Ctrl+8 only toggles the Render Queue";

    const auto queueAfter = queueShown();
    // The marker button's tooltip says a marker drops at the playhead, so the playhead is moved to
    // 1 s first.
    s.setCurrentTime(1);
    ASSERT_TRUE(xkey("8"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return markers() == markersBefore + 1; }, kWaitMs));
    QTest::qWait(100);
    EXPECT_EQ(markers(), markersBefore + 1) << "one press, one marker";
    // A plain 8 must leave the Render Queue panel as Ctrl+8 left it.
    EXPECT_EQ(queueShown(), queueAfter);
    EXPECT_FALSE(saveScreenshot(e.grab(), "chords-marker-and-render-queue").isEmpty());
}

// Red picked in Map White's dialog, then undone from the main window: the well and its open dialog
// show the colour the state holds again, after Escape too, and nothing picks the red back.
TEST(FollowTheStateWindow, AColourUndoneWhileItsDialogIsOpenLeavesTheWellAndTheDialog) {
    KeyedEditor e;
    ASSERT_TRUE(e.active);
    AppState& s = *e.h.state;
    Project project = smallProject("Wells", 640, 360);
    Composition& comp = project.compositions.front();
    Layer tinted = LayerFactory::solid("Tinted", comp, RGBA::white, 100, 100);
    tinted.effects = {EffectInstance::make(EffectKind::tint)};
    comp.layers.push_back(tinted);
    show(s, project);
    makePrimary(s, tinted.id);
    // Reads the tint effect's "white" colour from the state. Checks compare against this, not
    // against the well.
    const auto stored = [&] { return layerIn(s, tinted.id).effects.front().color("white", 0, 0, {}); };
    const RGBA start = stored();
    e.front(PanelID::effectControls);
    // Looked up afresh on each call, so each check reads the well the panel holds at that moment.
    // The Map White well is the block's second well, at index 1.
    const auto mapWhite = [&]() -> ColorWell* {
        auto* controls = e.find<EffectControlsPanel>();
        return controls && !controls->blocks().empty() ? controls->blocks().front()->colorWells().at(1) : nullptr;
    };
    ASSERT_NE(mapWhite(), nullptr);
    e.reveal(mapWhite());

    ASSERT_TRUE(xinput::clickOn(mapWhite()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mapWhite()->picking(); }, kWaitMs));
    QColorDialog* dialog = mapWhite()->dialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Aside, as a person would drag it, so the timeline shows beside it.
    const QRect screen = dialog->screen()->geometry();
    // Moved to the screen's top-right corner; the assertion further on checks that the ruler point
    // stays uncovered.
    dialog->move(screen.right() - dialog->frameGeometry().width(), screen.top());
    auto* name = colourDialogField<QLineEdit>(dialog, kColourNameLabel);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(xinput::clickOn(name));
    // The name field must hold both Qt focus and the window system's focus, because xinput keys go
    // where X sends them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus() && xinput::holdsXFocus(dialog); }, kWaitMs));
    // Select all, then type #f00, which the dialog takes as pure red. The state picks the colour
    // up live, before any OK.
    ASSERT_TRUE(xinput::keys({"ctrl+a", "numbersign", "f", "0", "0"}));
    const RGBA red{1, 0, 0, 1};
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored() == red; }, kWaitMs));

    auto* ruler = e.find<timeline::TimeRuler>();
    ASSERT_NE(ruler, nullptr);
    const QPoint onRuler = ruler->mapToGlobal(QPoint(40, ruler->height() / 2));
    ASSERT_FALSE(dialog->frameGeometry().contains(onRuler));
    // Clicking the ruler moves X focus to the main window, so Ctrl+Z is handled there and not by
    // the dialog.
    ASSERT_TRUE(xinput::clickAt(onRuler));
    ASSERT_TRUE(QTest::qWaitFor([&] { return xinput::holdsXFocus(&e.window); }, kWaitMs));
    ASSERT_TRUE(xkey("ctrl+z"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored() == start; }, kWaitMs));

    const QColor startShown = ColorWell::toQColor(start);
    // The well is inset 4 px on each side to skip its border. cells uses the same inset, (width −
    // 8) × (height − 8).
    const auto wellShows = [&](const QImage& shot, const QColor& colour) {
        return countNear(shot, e.rectOf(mapWhite()).adjusted(4, 4, -4, -4), colour, 3);
    };
    ASSERT_TRUE(mapWhite()->picking()) << "the dialog stays open";
    EXPECT_EQ(dialog->currentColor().rgb(), startShown.rgb());
    const QImage shot = e.grab();
    const int cells = (mapWhite()->width() - 8) * (mapWhite()->height() - 8);
    // At least 90% of the inset well must show the undone-to colour, and no pixel may still show
    // red.
    EXPECT_GE(wellShows(shot, startShown), cells * 9 / 10) << "the well shows the colour undone to";
    EXPECT_EQ(wellShows(shot, Qt::red), 0);
    EXPECT_FALSE(saveScreenshot(shot, "undone-colour-well").isEmpty());
    // grabWindow(0) captures the whole screen, so the separate dialog window appears in the
    // screenshot.
    EXPECT_FALSE(saveScreenshot(dialog->screen()->grabWindow(0).toImage(), "undone-colour-dialog").isEmpty());

    // Typed in the dialog, Escape closes it and picks nothing; the well stays with the state.
    ASSERT_TRUE(xinput::clickOn(name));
    ASSERT_TRUE(QTest::qWaitFor([&] { return xinput::holdsXFocus(dialog); }, kWaitMs));
    ASSERT_TRUE(xinput::keys({"Escape"}));
    // Escape rejects the dialog. The checks then confirm that closing it neither restores the red
    // nor leaves the well showing it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mapWhite()->picking(); }, kWaitMs));
    EXPECT_EQ(stored(), start);
    EXPECT_GE(wellShows(e.grab(), startShown), cells * 9 / 10);
}

// The steps, as a person takes them: "Title" clicked in the Timeline, Window > Character,
// a click on the colour well, then a click on the Ellipse layer's row. The panel shows its empty
// state and the dialog has gone with the well, leaving the keys with the main window; nothing was
// picked.
TEST(FollowTheStateWindow, TheCharacterPanelsColourDialogLeavesWithItsWell) {
    KeyedEditor e;
    ASSERT_TRUE(e.active);
    AppState& s = *e.h.state;
    const auto layerNamed = [&](const char* name) {
        const auto& layers = s.activeComposition()->layers;
        // Reads ids from the start project's layers by name; the test relies on "Title" and
        // "Ellipse" being there.
        return std::ranges::find_if(layers, [&](const Layer& l) { return l.name == name; })->id;
    };
    const Uuid title = layerNamed("Title");
    const Uuid ellipse = layerNamed("Ellipse");
    e.front(PanelID::timeline);
    // The ASSERTs inside this lambda return only from the lambda. ASSERT_NO_FATAL_FAILURE at each
    // call stops the test too.
    const auto clickRow = [&](const Uuid& id) {
        timeline::LayerRow* row = e.find<timeline::TimelineView>()->nameColumn()->layerRow(id);
        ASSERT_NE(row, nullptr);
        e.reveal(row);
        // Clicks the centre of the row's name item, as a person would, rather than setting the
        // selection.
        ASSERT_TRUE(xinput::clickAt(row->mapToGlobal(row->itemRect({timeline::RowItem::name}).center())));
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.primaryLayerID() == id; }, kWaitMs));
    };
    ASSERT_NO_FATAL_FAILURE(clickRow(title));

    QMenuBar* bar = e.window.menuBar();
    QAction* windowMenu = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == QStringLiteral("Window")) windowMenu = a;
    ASSERT_NE(windowMenu, nullptr);
    // The Window menu is opened by a real click at its title's position on the bar.
    ASSERT_TRUE(xinput::clickAt(bar->mapToGlobal(bar->actionGeometry(windowMenu).center())));
    QMenu* menu = windowMenu->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWaitMs));
    QAction* character = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Character")) character = a;
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(character).center())));
    CharacterPanel* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (panel = e.find<CharacterPanel>()) != nullptr; }, kWaitMs));
    ColorWell* well = panel->colorWell();
    ASSERT_TRUE(QTest::qWaitFor([&] { return well->isVisible(); }, kWaitMs));
    e.reveal(well);

    ASSERT_TRUE(xinput::clickOn(well));
    ASSERT_TRUE(QTest::qWaitFor([&] { return well->picking(); }, kWaitMs));
    // QPointer turns null if the dialog is deleted with its well, so the later check can read it
    // after the panel empties.
    const QPointer<QColorDialog> dialog = well->dialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Aside, as a person would drag it, so the Timeline's rows show beside it.
    const QRect screen = dialog->screen()->geometry();
    dialog->move(screen.right() - dialog->frameGeometry().width(), screen.top());
    // A copy of the project, taken with the dialog open, to show that closing it picked nothing.
    const Project before = s.project();
    // Lets the move and repaint finish before the screen grab.
    QApplication::processEvents();
    EXPECT_FALSE(saveScreenshot(dialog->screen()->grabWindow(0).toImage(), "character-dialog-open").isEmpty());

    // Ellipse is not a text layer, so selecting it empties the Character panel, and its well and
    // dialog must go with it.
    ASSERT_NO_FATAL_FAILURE(clickRow(ellipse));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->emptyLabel()->isVisible(); }, kWaitMs));
    EXPECT_EQ(panel->emptyLabel()->text(), QStringLiteral("Select a text layer to edit its type."));
    // Either deleted or hidden counts as gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, kWaitMs)) << "the dialog stays";
    // The keys stay where the click put them: the main window, whose chords answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return xinput::holdsXFocus(&e.window); }, kWaitMs));
    EXPECT_EQ(QApplication::activeWindow(), &e.window);
    EXPECT_FALSE(saveScreenshot(e.window.screen()->grabWindow(0).toImage(), "character-dialog-gone").isEmpty());
    EXPECT_TRUE(s.project() == before) << "nothing was picked";
    const std::size_t markers = s.activeComposition()->markers.size();
    // A plain 8 adding a marker proves the keys reach the main window's chords after the dialog
    // has gone.
    ASSERT_TRUE(xkey("8"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.activeComposition()->markers.size() == markers + 1; }, kWaitMs));
}

}  // namespace follow_the_state_window_tests
}  // namespace kavren::testing
