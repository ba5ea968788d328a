/*
 * Builds a main window with a text field above a plain focusable widget, installs the menu bar
 * against state, workspace and shortcut harnesses, and drives it with real input. One test opens
 * the Window menu with a Qt mouse click and checks its titles, checkmarks and placement against
 * the workspace store. The other sends key presses through xdotool and watches the store and app
 * state change, or stay unchanged while the text field holds the focus. Each test waits for the
 * window to become active first, since X key presses reach only the focused window.
 */
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/shell/MenuBar.h"
#include "tests/app/EditorAppearance.h"
#include "tests/app/Screenshots.h"
#include "tests/app/state/StateTestSupport.h"
#include "tests/app/workspace/WorkspaceTestSupport.h"

namespace kavren::testing {
namespace menu_bar_window_tests {

// Real X key presses: the window system's keymap, not Qt's, decides what arrives.
bool xkey(const char* keys) {
    // QProcess::execute blocks until xdotool exits and returns its exit code, so the key has been
    // sent before this returns; a tool that fails or cannot start gives a non-zero result that the
    // callers' ASSERTs catch.
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}) == 0;
}

// Members are built in declaration order and destroyed in reverse, so both harnesses exist before
// the window is built and outlive it and the menu bar installed against them.
struct MenuWindow {
    StateHarness state;
    StoreHarness workspace;
    QMainWindow window;
    QWidget* plain = nullptr;
    QLineEdit* field = nullptr;

    MenuWindow() {
        auto* centre = new QWidget;
        auto* column = new QVBoxLayout(centre);
        plain = new QWidget;
        // StrongFocus lets setFocus give this widget the focus, so the tests have a target that
        // does not consume bare keys the way the text field does.
        plain->setFocusPolicy(Qt::StrongFocus);
        plain->setMinimumHeight(200);
        field = new QLineEdit;
        column->addWidget(field);
        // Stretch factor 1 gives the plain widget all the spare height under the field.
        column->addWidget(plain, 1);
        window.setCentralWidget(centre);
        installMenuBar(window, *state.state, *workspace.store, *state.shortcuts);
        window.resize(1100, 700);
        window.show();
        window.activateWindow();
    }
};

// Returns the first top-level action whose text matches exactly, or nullptr if no title matches.
QAction* menuAction(QMenuBar* bar, const QString& title) {
    for (QAction* a : bar->actions())
        if (a->text() == title) return a;
    return nullptr;
}

TEST(MenuBarWindow, WindowMenuShowsTheOpenPanelsChecked) {
    MenuWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    QMenuBar* bar = w.window.menuBar();
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    EXPECT_EQ(titles, QStringList({"Kavren VFX", "File", "Edit", "Composition", "Layer", "Preview", "Window"}));

    QAction* windowItem = menuAction(bar, "Window");
    // Clicking the centre of the title's geometry opens the menu through the menu bar's own mouse
    // handling.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(windowItem).center());
    QMenu* menu = windowItem->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    // A short pause lets the opened menu paint before the screen is grabbed.
    QTest::qWait(100);
    // grabWindow(0) grabs the whole screen, so the popup, which is its own top-level window,
    // appears in the shot.
    const QImage screen = w.window.screen()->grabWindow(0).toImage();
    EXPECT_FALSE(saveScreenshot(screen, "menubar-window-menu").isEmpty());
    // The Default layout's panels carry the checkmark; the closed ones do not.
    for (QAction* a : menu->actions()) {
        if (!a->isCheckable()) continue;
        SCOPED_TRACE(a->text().toStdString());
        const auto panels = json::allCases<PanelID>();
        const auto panel = std::ranges::find_if(panels, [&](PanelID p) {
            // A literal & in a menu text is written as && so it is not taken as a mnemonic; it is
            // turned back into & before being compared with the panel's title.
            return a->text().replace(QStringLiteral("&&"), QStringLiteral("&")) ==
                   QString::fromUtf8(kavren::title(p).data());
        });
        ASSERT_NE(panel, panels.end());
        EXPECT_EQ(a->isChecked(), w.workspace.store->current().contains(*panel));
    }
    // The menu sits under its title and wide enough for its key texts.
    EXPECT_GE(menu->geometry().top(), bar->mapToGlobal(QPoint(0, 0)).y());
    // A lower bound on the width rather than an exact value, since the width depends on the font.
    EXPECT_GT(menu->width(), 150);
    menu->close();
}

TEST(MenuBarWindow, RealKeysToggleThePanelsButNotInATextField) {
    MenuWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    WorkspaceStore& store = *w.workspace.store;
    w.plain->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.plain->hasFocus(); }, 2000));

    // Shift+3 reaches Qt as the layout's shifted symbol; the Layer toggle takes it all the same.
    const bool inspectorBefore = store.current().contains(PanelID::inspector);
    // Both membership and front state are recorded, because the toggle may either add or remove
    // the panel or bring it forward; a change in either one counts.
    const bool inspectorFront = store.isFront(PanelID::inspector);
    ASSERT_TRUE(xkey("ctrl+shift+3"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return store.current().contains(PanelID::inspector) != inspectorBefore ||
                   store.isFront(PanelID::inspector) != inspectorFront;
        },
        3000));

    const bool controlsBefore = store.current().contains(PanelID::effectControls);
    const bool controlsFront = store.isFront(PanelID::effectControls);
    ASSERT_TRUE(xkey("F3"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return store.current().contains(PanelID::effectControls) != controlsBefore ||
                   store.isFront(PanelID::effectControls) != controlsFront;
        },
        3000));

    // Bare keys belong to the text field while it has the focus.
    w.field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.field->hasFocus(); }, 2000));
    // Loads a small project, so that an active composition exists for the marker checks below.
    show(*w.state.state, smallProject());
    ASSERT_TRUE(xkey("0"));
    ASSERT_TRUE(xkey("8"));
    ASSERT_TRUE(xkey("space"));
    // "08 " shows that all three keys went into the field, with space typed as a character.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.field->text() == "08 "; }, 3000)) << w.field->text().toStdString();
    // No RAM preview, playback or marker was started by the same keys.
    EXPECT_FALSE(w.state.state->ramProgress().has_value());
    EXPECT_FALSE(w.state.state->isPlaying());
    EXPECT_TRUE(w.state.state->activeComposition()->markers.empty());

    // Away from it, 8 adds a marker.
    w.plain->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.plain->hasFocus(); }, 2000));
    ASSERT_TRUE(xkey("8"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.state.state->activeComposition()->markers.empty(); }, 3000));
}

}  // namespace menu_bar_window_tests
}  // namespace kavren::testing
