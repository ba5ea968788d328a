/*
 * Tests the key catcher that sits in front of the editor's windows. Keys bound to an editor
 * command go to the app state and are consumed, unless the focused widget takes text. The static
 * predicates (takesText, endsEdit, catchesKeysIn, keepsMenuKeys) are checked with case tables on
 * widgets that are never shown. The routing is checked end to end: real windows are shown and made
 * active, then presses are sent to their platform window handles. Each end-to-end case builds its
 * own StateHarness and calls enterWorkspace before it creates a catcher.
 */
#include <functional>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/shell/KeyCatcher.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace key_catcher_tests {

// A focusable widget that records the keys that reach it.
class KeySink final : public QWidget {
public:
    // A strong focus policy lets the sink hold keyboard focus, so the tests can aim presses at a
    // widget that takes no text.
    KeySink() { setFocusPolicy(Qt::StrongFocus); }
    // Key codes in the order they arrived; an empty list after a press means the press never
    // reached the widget.
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Accepting the event stops it here, so the sink is the last widget to see the press.
        keys.push_back(event->key());
        event->accept();
    }
};

// A null widget takes no text. A combo box counts only when it is editable, and a button does not
// count.
TEST(KeyCatcher, TextTakingWidgets) {
    QLineEdit line;
    QTextEdit text;
    QPlainTextEdit plain;
    QSpinBox spin;
    QComboBox editable;
    // Only the editable combo has a line edit inside it, which is what sets it apart from the
    // fixed one below.
    editable.setEditable(true);
    QComboBox fixed;
    QPushButton button;
    struct Case {
        const char* name;
        QWidget* widget;
        bool takes;
    };
    const std::vector<Case> cases{
        {"none", nullptr, false},       {"line edit", &line, true}, {"text edit", &text, true},
        {"plain text", &plain, true},   {"spin box", &spin, true},  {"editable combo", &editable, true},
        {"fixed combo", &fixed, false}, {"button", &button, false},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case's name to any failure message, so a failing row can be told
        // from the others.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyCatcher::takesText(c.widget), c.takes);
    }
}

// A window with a line edit and a key sink, keys sent to its platform window as the desktop does.
struct KeyWindow {
    // The window is shown before the catcher is built, then activated. `active` records whether
    // activation finished in time; only some tests assert on it.
    explicit KeyWindow(AppState& state) {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(sink);
        window.show();
        catcher = std::make_unique<KeyCatcher>(window, state);
        window.activateWindow();
        // qWaitForWindowActive gives up after its timeout and returns false instead of failing the
        // test.
        active = QTest::qWaitForWindowActive(&window);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sending to the QWindow rather than to a widget lets the application find the focus
        // widget itself, so the catcher sees the press as it would see real keyboard input.
        QTest::keyPress(window.windowHandle(), key, modifiers);
    }
    QWidget window;
    // The field and the sink are reparented to the window when the layout takes them, so the
    // window deletes them.
    QLineEdit* field = new QLineEdit;
    KeySink* sink = new KeySink;
    // Declared after `window`, so it is destroyed before the window it watches.
    std::unique_ptr<KeyCatcher> catcher;
    bool active = false;
};

// For a bound key, the press is either consumed by the state or left to the focused widget, never
// both. Unbound keys and lone modifiers always pass through.
TEST(KeyCatcher, KeysGoToTheStateUnlessATextFieldHasTheFocus) {
    struct Case {
        const char* name;
        bool focusField;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool toolChanged;    // "q" is the mask tool's key
        bool reachesWidget;  // the press went on to the focused widget
    };
    const std::vector<Case> cases{
        {"bound key, no text field", false, Qt::Key_Q, Qt::NoModifier, true, false},
        {"bound key in a line edit", true, Qt::Key_Q, Qt::NoModifier, false, true},
        {"unbound key", false, Qt::Key_F7, Qt::NoModifier, false, true},
        {"lone modifier", false, Qt::Key_Shift, Qt::ShiftModifier, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness per case keeps one case's tool change from becoming the next case's
        // starting tool.
        StateHarness h;
        h.enterWorkspace();
        KeyWindow w(*h.state);
        if (c.focusField)
            w.field->setFocus();
        else
            w.sink->setFocus();
        // The test compares against the tool before the press, not a fixed tool, so it holds
        // whatever tool the workspace starts with.
        const EditTool before = h.state->editTool();
        w.press(c.key, c.modifiers);
        EXPECT_EQ(h.state->editTool() != before, c.toolChanged);
        if (c.focusField) {
            // The field's text shows whether the press reached it: "q" if it did, empty if the
            // catcher consumed it.
            EXPECT_EQ(w.field->text(), c.reachesWidget ? QStringLiteral("q") : QString());
        } else {
            EXPECT_EQ(!w.sink->keys.empty(), c.reachesWidget);
        }
    }
}

// A bound key reaches the state, here selecting the mask tool, and the focused sink never sees it.
TEST(KeyCatcher, ABoundKeyIsConsumed) {
    StateHarness h;
    h.enterWorkspace();
    KeyWindow w(*h.state);
    w.sink->setFocus();
    w.press(Qt::Key_Q);
    EXPECT_EQ(h.state->editTool(), EditTool::mask);
    EXPECT_TRUE(w.sink->keys.empty());
}

// Return or Enter ends a single-line edit or a spin box, and Escape ends any text field. Return in
// a multi-line field does not end it. A button and a null focus end nothing.
TEST(KeyCatcher, WhichKeysEndAnEdit) {
    QLineEdit line;
    QSpinBox spin;
    QPlainTextEdit plain;
    QPushButton button;
    struct Case {
        const char* name;
        QWidget* focus;
        int key;
        bool ends;
    };
    const std::vector<Case> cases{
        {"Return in a line edit", &line, Qt::Key_Return, true},
        {"Enter in a spin box", &spin, Qt::Key_Enter, true},
        {"Escape in a line edit", &line, Qt::Key_Escape, true},
        {"Return in a multi-line field", &plain, Qt::Key_Return, false},
        {"Escape in a multi-line field", &plain, Qt::Key_Escape, true},
        {"a letter in a line edit", &line, Qt::Key_Q, false},
        {"Return on a button", &button, Qt::Key_Return, false},
        {"Escape with no focus", nullptr, Qt::Key_Escape, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyCatcher::endsEdit(c.focus, c.key), c.ends);
    }
}

// Runs once for Return and once for Escape. Both must end the field's edit and hand bare keys back
// to the catcher.
TEST(KeyCatcher, ReturnAndEscapeInAFieldGiveTheKeysBack) {
    for (const Qt::Key ending : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(ending == Qt::Key_Return ? "Return" : "Escape");
        StateHarness h;
        h.enterWorkspace();
        KeyWindow w(*h.state);
        // The field can only lose focus inside an active window, so the rest of the case needs
        // activation to have worked.
        ASSERT_TRUE(w.active);
        int finished = 0;
        // Counts editingFinished, to show that the ending key finishes the edit exactly once.
        QObject::connect(w.field, &QLineEdit::editingFinished, [&] { ++finished; });
        w.field->setFocus();
        w.press(Qt::Key_Q);
        EXPECT_EQ(w.field->text(), "q") << "typing in a field triggers nothing";
        const EditTool before = h.state->editTool();
        // If the tool were already mask, the shortcut check at the end would pass without proving
        // anything.
        EXPECT_NE(before, EditTool::mask);
        // The ending key takes focus away from the field; this is what lets the next bare key
        // reach the state.
        w.press(ending);
        EXPECT_FALSE(w.field->hasFocus());
        EXPECT_EQ(finished, 1) << "the field's edit ended once";
        // With focus out of the field, Q is caught as a shortcut, and the field keeps its earlier
        // "q" with nothing added.
        w.press(Qt::Key_Q);
        EXPECT_EQ(h.state->editTool(), EditTool::mask) << "the next key is a shortcut";
        EXPECT_EQ(w.field->text(), "q");
    }
}

// catchesKeysIn is true for the main window and for Qt::Tool or Qt::Window widgets it parents. It
// is false for dialogs, menus, other top-level windows, windows of another parent, plain child
// widgets and null.
TEST(KeyCatcher, TheWindowsWhoseKeysAreTheEditors) {
    QWidget main;
    QWidget floating(&main, Qt::Tool);
    QWidget owned(&main, Qt::Window);
    QDialog dialog(&main);
    QMenu menu(&main);
    QWidget stranger;
    QWidget strangersWindow(&stranger, Qt::Window);
    QPushButton child(&main);
    struct Case {
        const char* name;
        const QWidget* window;
        bool catches;
    };
    const std::vector<Case> cases{
        {"the main window", &main, true},
        {"a floating panel, its tool window", &floating, true},
        {"a plain window it owns", &owned, true},
        {"a dialog over it", &dialog, false},
        {"a menu", &menu, false},
        {"a window of its own", &stranger, false},
        {"a window owned by another", &strangersWindow, false},
        {"a widget inside it, not a window", &child, false},
        {"none", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyCatcher::catchesKeysIn(c.window, &main), c.catches);
    }
}

// A floating panel's window, a tool window of the main window: its keys reach the same handler.
TEST(KeyCatcher, KeysInAFloatingPanelWindowReachTheState) {
    StateHarness h;
    h.enterWorkspace();
    QWidget main;
    main.show();
    // The catcher is built on the main window only, and the tool window is created after it; its
    // keys still reach the state.
    KeyCatcher catcher(main, *h.state);
    QWidget floating(&main, Qt::Tool);
    auto* column = new QVBoxLayout(&floating);
    auto* field = new QLineEdit;
    auto* sink = new KeySink;
    column->addWidget(field);
    column->addWidget(sink);
    floating.show();
    floating.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&floating));

    sink->setFocus();
    // H selects the hand tool, and the catcher consumes the press, so the sink stays empty.
    QTest::keyPress(floating.windowHandle(), Qt::Key_H);
    EXPECT_EQ(h.state->editTool(), EditTool::hand);
    EXPECT_TRUE(sink->keys.empty()) << "consumed";
    // A text field in it still takes its letters.
    field->setFocus();
    // With the field focused, Q is typed as text, and the tool stays hand instead of switching to
    // mask.
    QTest::keyPress(floating.windowHandle(), Qt::Key_Q);
    EXPECT_EQ(h.state->editTool(), EditTool::hand);
    EXPECT_EQ(field->text(), QStringLiteral("q"));

    // A dialog over the main window keeps its keys.
    QDialog dialog(&main);
    auto* dialogSink = new KeySink;
    (new QVBoxLayout(&dialog))->addWidget(dialogSink);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialogSink->setFocus();
    // V in the dialog leaves the tool unchanged, and the press reaches the dialog's own focused
    // sink.
    QTest::keyPress(dialog.windowHandle(), Qt::Key_V);
    EXPECT_EQ(h.state->editTool(), EditTool::hand);
    EXPECT_FALSE(dialogSink->keys.empty());
}

// A key bound to an item of the main window's menus (application-wide, so floating panels have it
// too) runs it from the editor's windows, but not from a dialog that blocks nothing, such as the
// colour dialog: there the key goes to the dialog's focused control.
TEST(KeyCatcher, NoMenuKeyRunsFromADialog) {
    StateHarness h;
    h.enterWorkspace();
    QWidget main;
    int ran = 0;
    // An action with a bare-digit key and application context, so the key is live in every window
    // of the application.
    auto* marker = new QAction(QStringLiteral("Add Marker"), &main);
    marker->setShortcut(QKeySequence(Qt::Key_8));
    marker->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(marker, &QAction::triggered, [&ran] { ++ran; });
    main.addAction(marker);
    main.show();
    // The catcher is installed after the action exists; the cases show which windows still let the
    // action's key through.
    KeyCatcher catcher(main, *h.state);
    QWidget floating(&main, Qt::Tool);
    QDialog colours(&main);
    struct Case {
        const char* name;
        QWidget* window;
        bool runs;
    };
    const std::vector<Case> cases{
        {"the main window", &main, true},
        {"a floating panel", &floating, true},
        {"a dialog that blocks nothing", &colours, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case window gets a new sink and its own layout; the windows are distinct, so no
        // widget gets a layout twice.
        auto* sink = new KeySink;
        (new QVBoxLayout(c.window))->addWidget(sink);
        c.window->show();
        c.window->activateWindow();
        // Waits on QApplication::activeWindow for this case's window, because the press must be
        // routed through it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == c.window; }));
        sink->setFocus();
        // Reset per case, so the check below counts only this case's press.
        ran = 0;
        QTest::keyPress(c.window->windowHandle(), Qt::Key_8);
        EXPECT_EQ(ran, c.runs ? 1 : 0);
        // When the action runs, it takes the key and the sink records nothing; in the dialog the
        // sink records exactly one press of 8.
        EXPECT_EQ(sink->keys, c.runs ? std::vector<int>{} : std::vector<int>{Qt::Key_8});
    }
    // keepsMenuKeys is false for the main window, and also false for a window-modal dialog.
    EXPECT_FALSE(KeyCatcher::keepsMenuKeys(&main));
    QDialog sheet(&main);
    sheet.setWindowModality(Qt::WindowModal);
    EXPECT_FALSE(KeyCatcher::keepsMenuKeys(&sheet)) << "a modal dialog blocks the menus itself";
}

}  // namespace key_catcher_tests
}  // namespace kavren::testing
