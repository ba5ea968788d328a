/*
 * Drives the shortcut editor window through QTest clicks and key presses, checking its widgets and
 * the ShortcutStore behind them. EditorHarness opens the editor on a StateHarness with the
 * show-shortcuts flag set and keeps both alive for the test. Tests read the result from labels,
 * palettes, button visibility, the store's recording, clash and pending state, and AppState's
 * status. The order of clicks and presses within each test is the scenario: a row click starts a
 * recording that the next key press either binds or turns into a clash.
 */
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/controls/Theme.h"
#include "app/preferences/ShortcutEditorModel.h"
#include "app/preferences/ShortcutEditorView.h"
#include "app/settings/DefaultBindings.h"
#include "tests/app/preferences/PreferencesTestSupport.h"

namespace kavren::testing {
namespace shortcut_editor_view_tests {

using C = CommandID;

// Sets the show-shortcuts flag before building the view, so the tests that close the window can
// see the flag drop.
struct EditorHarness {
    EditorHarness() {
        harness.state->setShowShortcuts(true);
        view = std::make_unique<ShortcutEditorView>(*harness.state, *harness.shortcuts);
        view->show();
    }
    ShortcutStore& store() { return *harness.shortcuts; }
    // Clicks a point inside the row for the command; row returns null for a filtered-out command,
    // so the caller must pick a listed one.
    void click(CommandID id) { QTest::mouseClick(view->row(id), Qt::LeftButton, {}, QPoint(4, 6)); }
    // A key pressed wherever the focus is in the editor's window.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        // Falls back to the view itself when nothing inside it has focus, so a press always has a
        // receiver.
        QWidget* target = view->focusWidget() ? view->focusWidget() : view.get();
        QTest::keyClick(target, key, mods);
    }
    // Reads the chord label text, the same "None" or chord string the model's chordText yields.
    QString chord(CommandID id) { return view->chordLabel(id)->text(); }

    StateHarness harness;
    std::unique_ptr<ShortcutEditorView> view;
};

TEST(ShortcutEditorView, ClickingARowRecordsAndAKeyIsBound) {
    EditorHarness h;
    EXPECT_EQ(h.view->width(), ShortcutEditorView::kWidth);
    // At the start the status line must be hidden or empty, whichever the view chooses.
    EXPECT_FALSE(h.view->statusText()->isVisible() && !h.view->statusText()->text().isEmpty());
    // Focusing the search field first shows that a recording takes keys even from a text field.
    h.view->searchField()->setFocus();
    h.click(C::newShape);
    EXPECT_EQ(h.store().recording(), C::newShape);
    EXPECT_EQ(h.view->statusText()->text(), QStringLiteral("Press a shortcut for Shape Layer. Escape cancels."));
    EXPECT_EQ(h.view->statusText()->palette().color(QPalette::WindowText), Theme::accent());
    EXPECT_EQ(h.view->chordLabel(C::newShape)->palette().color(QPalette::WindowText), Theme::accent());
    EXPECT_EQ(h.view->chordLabel(C::save)->palette().color(QPalette::WindowText), Theme::dim());
    // Replace appears only during a clash, not while a recording merely waits for a key.
    EXPECT_FALSE(h.view->replaceButton()->isVisible());

    // The search field has the focus, yet the key is recorded rather than typed.
    h.press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(h.store().recording(), std::nullopt);
    EXPECT_EQ(h.chord(C::newShape), QStringLiteral("Ctrl+J"));
    // The search text stays empty, proving the key did not reach the line edit as typing.
    EXPECT_EQ(h.view->searchField()->text(), QString());
    EXPECT_EQ(h.view->statusText()->text(), QString());
}

TEST(ShortcutEditorView, AMenuChordIsRecordedRatherThanRun) {
    EditorHarness h;
    // A menu item of the whole application on the chord.
    QWidget menuHost;
    QAction action(QStringLiteral("Save"), &menuHost);
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    action.setShortcutContext(Qt::ApplicationShortcut);
    menuHost.addAction(&action);
    menuHost.show();  // a shortcut is live only on a shown widget
    // Ctrl+J is bound to an application-wide QAction, and Qt matches shortcuts only while a window
    // of the application is active.
    h.view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.view.get()));
    // Counts triggers so the test can tell whether the menu action ran or the editor took the key.
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++runs; });

    h.press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(runs, 1) << "without a recording the menu item runs";
    h.click(C::newShape);
    h.press(Qt::Key_J, Qt::ControlModifier);
    // Recording takes the chord before the application shortcut fires, so the action's count stays
    // at one.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(h.chord(C::newShape), QStringLiteral("Ctrl+J"));
    // Return is recorded too, rather than pressing Done.
    h.click(C::addMarker);
    // Ctrl+Return would normally reach the Done button, yet the view stays open and the chord is
    // bound.
    h.press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(h.view->isVisible());
    EXPECT_EQ(h.chord(C::addMarker), QStringLiteral("Ctrl+Return"));
}

TEST(ShortcutEditorView, ClickingAnotherRowMovesTheRecording) {
    EditorHarness h;
    h.click(C::newShape);
    h.click(C::addMarker);
    EXPECT_EQ(h.store().recording(), C::addMarker);
    // The highlight follows the recording: the previous row returns to the dim colour and the new
    // row turns accent.
    EXPECT_EQ(h.view->chordLabel(C::newShape)->palette().color(QPalette::WindowText), Theme::dim());
    EXPECT_EQ(h.view->chordLabel(C::addMarker)->palette().color(QPalette::WindowText), Theme::accent());
    // The view shows exactly the model's status text, so a wording change belongs in the model.
    EXPECT_EQ(h.view->statusText()->text(), shortcutEditor::statusLine(h.store()).text);
    EXPECT_TRUE(h.view->statusText()->text().startsWith(QStringLiteral("Press a shortcut for ") +
                                                        QString::fromStdString(std::string(title(C::addMarker)))));
}

// Escape is handled in two stages, first ending a recording, then closing the window.
TEST(ShortcutEditorView, EscapeCancelsTheRecordingWithoutClosing) {
    EditorHarness h;
    h.click(C::newShape);
    h.press(Qt::Key_Escape);
    EXPECT_EQ(h.store().recording(), std::nullopt);
    EXPECT_TRUE(h.view->isVisible());
    EXPECT_TRUE(h.harness.state->showShortcuts());
    // Without a recording Escape closes the window, and the flag follows.
    h.press(Qt::Key_Escape);
    EXPECT_FALSE(h.view->isVisible());
    // Closing through Escape also clears AppState's show-shortcuts flag.
    EXPECT_FALSE(h.harness.state->showShortcuts());
}

TEST(ShortcutEditorView, AClashShowsTheBannerAndReplaceFollowsTheClickedRow) {
    EditorHarness h;
    h.click(C::newShape);
    h.press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(h.view->statusText()->text(), QStringLiteral("Ctrl+S is already used by Save."));
    EXPECT_TRUE(h.view->replaceButton()->isVisible());
    EXPECT_TRUE(h.view->cancelButton()->isVisible());
    // A clash only shows the banner; Save keeps its chord until Replace is clicked.
    EXPECT_EQ(h.chord(C::save), QStringLiteral("Ctrl+S")) << "nothing stored yet";

    h.click(C::newParticle);
    EXPECT_TRUE(h.view->replaceButton()->isVisible()) << "the banner stays";
    // Replace applies to the row clicked last (newParticle), not to the row that started the
    // clash.
    QTest::mouseClick(h.view->replaceButton(), Qt::LeftButton);
    EXPECT_EQ(h.chord(C::newParticle), QStringLiteral("Ctrl+S"));
    EXPECT_EQ(h.chord(C::save), QStringLiteral("None"));
    EXPECT_EQ(h.store().recording(), std::nullopt);
    // The banner and its Replace button go away once the clash resolves.
    EXPECT_FALSE(h.view->replaceButton()->isVisible());
}

TEST(ShortcutEditorView, CancelEndsTheClashAndStoresNothing) {
    EditorHarness h;
    h.click(C::newShape);
    h.press(Qt::Key_S, Qt::ControlModifier);
    QTest::mouseClick(h.view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(h.store().recording(), std::nullopt);
    EXPECT_EQ(h.store().conflict(), std::nullopt);
    EXPECT_EQ(h.store().pending(), std::nullopt);
    EXPECT_EQ(h.chord(C::save), QStringLiteral("Ctrl+S"));
    EXPECT_EQ(h.view->statusText()->text(), QString());
}

// The preset saved first must survive Reset Defaults, which restores only the bindings.
TEST(ShortcutEditorView, ClearAndResetDefaults) {
    EditorHarness h;
    h.store().setPresetName("Kept");
    ASSERT_TRUE(h.store().savePreset());
    QTest::mouseClick(h.view->clearButton(C::save), Qt::LeftButton);
    EXPECT_EQ(h.chord(C::save), QStringLiteral("None"));
    EXPECT_EQ(h.view->clearButton(C::save)->toolTip(), QStringLiteral("Remove the shortcut for Save"));
    EXPECT_EQ(h.view->row(C::save)->toolTip(), QStringLiteral("Click, then press the new shortcut for Save"));

    h.click(C::newShape);
    // The search is set after the click so the test can show that Reset keeps both the recording
    // and the search.
    h.store().setSearch("s");
    QTest::mouseClick(h.view->resetButton(), Qt::LeftButton);
    EXPECT_EQ(h.chord(C::save), QStringLiteral("Ctrl+S"));
    // After Reset no overrides or cleared entries remain, so every command is back on its default
    // chord.
    EXPECT_TRUE(h.store().overrides().empty());
    EXPECT_TRUE(h.store().cleared().empty());
    EXPECT_EQ(h.store().presets().count("Kept"), 1u);
    EXPECT_EQ(h.store().recording(), C::newShape);
    EXPECT_EQ(h.store().search(), "s");
    EXPECT_EQ(h.store().presetName(), "Kept");
    // Stored at once.
    EXPECT_EQ(ShortcutStore(h.harness.settings.open()).chord(C::save), h.store().chord(C::save));
}

TEST(ShortcutEditorView, SearchFiltersTheListAndHidesEmptyGroups) {
    EditorHarness h;
    // Group headers are shown in capitals; the unfiltered list has all five.
    EXPECT_EQ(h.view->headers().size(), 5);
    EXPECT_EQ(h.view->headers().front()->text(), QStringLiteral("TOOLS"));
    // keyClicks types into the field, and each edit reaches the store's search.
    QTest::keyClicks(h.view->searchField(), QStringLiteral("reveal"));
    EXPECT_EQ(h.store().search(), "reveal");
    ASSERT_EQ(h.view->headers().size(), 1);
    EXPECT_EQ(h.view->headers().front()->text(), QStringLiteral("PROPERTIES"));
    EXPECT_NE(h.view->row(C::revealAudio), nullptr);
    // Commands outside the filter get no row at all, so row returns null.
    EXPECT_EQ(h.view->row(C::save), nullptr);
    // The text is appended, making the search "revealzzz", which matches no command.
    QTest::keyClicks(h.view->searchField(), QStringLiteral("zzz"));
    EXPECT_TRUE(h.view->headers().isEmpty());
    // The preset controls stay visible even when the list is empty.
    EXPECT_TRUE(h.view->presetField()->isVisible());
}

TEST(ShortcutEditorView, PresetsAreSavedTrimmedAndLoadedFromASortedMenu) {
    EditorHarness h;
    EXPECT_EQ(h.view->presetField()->text(), QStringLiteral("My Shortcuts"));
    EXPECT_TRUE(h.view->loadPresetMenu()->actions().isEmpty());
    // selectAll first makes each keyClicks replace the field's text instead of appending to it.
    for (const char* name : {"  alpha  ", "Zulu"}) {
        h.view->presetField()->selectAll();
        QTest::keyClicks(h.view->presetField(), QString::fromUtf8(name));
        QTest::mouseClick(h.view->savePresetButton(), Qt::LeftButton);
    }
    EXPECT_EQ(h.view->presetField()->text(), QStringLiteral("Zulu")) << "the field keeps its text";
    const auto actions = h.view->loadPresetMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    // The menu sorts by code unit, so "Zulu" comes before "alpha", and the stored name has lost
    // its surrounding blanks.
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Zulu"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("alpha"));

    // A blank name saves nothing.
    h.view->presetField()->selectAll();
    // Three blanks trim to nothing, so the store keeps its two presets.
    QTest::keyClicks(h.view->presetField(), QStringLiteral("   "));
    QTest::mouseClick(h.view->savePresetButton(), Qt::LeftButton);
    EXPECT_EQ(h.store().presets().size(), 2u);

    QTest::mouseClick(h.view->clearButton(C::save), Qt::LeftButton);
    // Loading "alpha" brings back Save's chord, undoing the clear made just before.
    actions[1]->trigger();  // "alpha" was saved with Save bound
    EXPECT_EQ(h.chord(C::save), QStringLiteral("Ctrl+S"));
}

// Each way of closing must end an open clash, so Ctrl+S afterwards runs Save instead of rebinding.
TEST(ShortcutEditorView, ClosingEndsARecordingSoTheNextShortcutRunsItsCommand) {
    struct Route {
        const char* name;
        std::function<void(EditorHarness&)> close;
        // Only closing writes the flag; destroying the view without closing leaves it alone.
        bool flagWritten = true;  // a window destroyed unclosed leaves the flag to its owner
    };
    const std::vector<Route> routes = {
        {"Done", [](EditorHarness& h) { QTest::mouseClick(h.view->doneButton(), Qt::LeftButton); }},
        {"window close", [](EditorHarness& h) { h.view->close(); }},
        {"destroyed", [](EditorHarness& h) { h.view.reset(); }, false},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        EditorHarness h;
        h.click(C::newShape);
        // The clash is left unresolved on purpose, to show that closing alone discards it.
        h.press(Qt::Key_S, Qt::ControlModifier);  // a clash left open
        route.close(h);
        EXPECT_EQ(h.store().recording(), std::nullopt);
        EXPECT_EQ(h.store().conflict(), std::nullopt);
        EXPECT_EQ(h.store().pending(), std::nullopt);
        if (route.flagWritten) {
            EXPECT_FALSE(h.harness.state->showShortcuts());
        }
        // Ctrl+S now saves instead of rebinding.
        h.harness.state->setStatus(QString());
        EXPECT_TRUE(h.harness.state->handleKey(1, "s", modifierBits::command));
        // Shape Layer keeps its default chord, since the discarded clash never stored Ctrl+S for
        // it.
        EXPECT_EQ(h.store().chord(C::newShape), defaultChord(C::newShape));
        EXPECT_EQ(h.store().chord(C::save)->display(), "Ctrl+S");
        EXPECT_EQ(h.harness.state->status(), QStringLiteral("Save"));
    }
}

// Every editor action that writes shortcuts through RefusingHarness must report the failed write
// in AppState's status.
TEST(ShortcutEditorView, RefusedWritesSaySoInTheStatus) {
    struct Case {
        const char* name;
        std::function<void(ShortcutEditorView&, RefusingHarness&)> act;
    };
    const std::vector<Case> cases = {
        {"clear",
         [](ShortcutEditorView& v, RefusingHarness&) { QTest::mouseClick(v.clearButton(C::save), Qt::LeftButton); }},
        {"reset", [](ShortcutEditorView& v, RefusingHarness&) { QTest::mouseClick(v.resetButton(), Qt::LeftButton); }},
        {"save preset",
         [](ShortcutEditorView& v, RefusingHarness&) { QTest::mouseClick(v.savePresetButton(), Qt::LeftButton); }},
        {"load preset",
         [](ShortcutEditorView& v, RefusingHarness& h) {
             // Calls the store directly so the load menu has an entry to trigger.
             h.shortcuts->savePreset();
             v.loadPresetMenu()->actions().at(0)->trigger();
         }},
        {"recorded key",
         [](ShortcutEditorView& v, RefusingHarness&) {
             QTest::mouseClick(v.row(C::newShape), Qt::LeftButton, {}, QPoint(4, 6));
             // Keys go straight to the view here, since this case has no EditorHarness focus
             // helper.
             QTest::keyClick(&v, Qt::Key_J, Qt::ControlModifier);
         }},
        {"replace",
         [](ShortcutEditorView& v, RefusingHarness&) {
             QTest::mouseClick(v.row(C::newShape), Qt::LeftButton, {}, QPoint(4, 6));
             QTest::keyClick(&v, Qt::Key_S, Qt::ControlModifier);
             QTest::mouseClick(v.replaceButton(), Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingHarness h;
        ShortcutEditorView view(*h.state, *h.shortcuts);
        view.show();
        // The status is cleared before each action so the message can only come from that action.
        h.state->setStatus(QString());
        c.act(view, h);
        EXPECT_EQ(h.state->status(), QStringLiteral("The shortcuts couldn’t be saved."));
    }
}

}  // namespace shortcut_editor_view_tests
}  // namespace kavren::testing
