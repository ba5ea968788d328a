/*
 * Drives the shell and main window the way the application assembles them, over a state built on
 * fakes, and checks them through widget state and through pixels sampled from grabbed images. Each
 * test builds its own App. The App constructor wires the state's shell seam to the MainWindowShell
 * before the state exists, so the state can reach the shell from the start. Each test shows the
 * splash, ends it with a click or with dismissSplash, and then checks what comes up: the main
 * window, a floating panel, or a pending error dialog. Pixel checks scale logical points by the
 * image's device pixel ratio and compare colours within a tolerance.
 */
#include <cmath>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/DarkAppearance.h"
#include "app/controls/KavrenMark.h"
#include "app/controls/Theme.h"
#include "app/shell/MainWindow.h"
#include "app/shell/MainWindowShell.h"
#include "app/shell/SplashView.h"
#include "app/workspace/DockContainer.h"
#include "app/workspace/EditorSheets.h"
#include "app/workspace/ExportMeter.h"
#include "app/workspace/FloatingPanelController.h"
#include "app/workspace/WorkspaceBars.h"
#include "app/workspace/WorkspaceStore.h"
#include "app/workspace/WorkspaceView.h"
#include "tests/app/Screenshots.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace shell_window_tests {

// Only red, green and blue are compared, each within tolerance, and alpha is ignored. The trace
// label names the sample that failed, since many samples share this one call site.
void expectNear(const QColor& actual, const QColor& expected, int tolerance, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.red(), expected.red(), tolerance);
    EXPECT_NEAR(actual.green(), expected.green(), tolerance);
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
}

// The application as main builds it, over a state on fakes: the main window with its content,
// the shell that hands the splash over to it.
struct App {
    // seams.shell must be set before AppState is constructed, because the state receives its seams
    // only through the constructor. The window is registered with the shell last, once it holds
    // the view and is attached to the state, so that ending the splash has a finished window to
    // reveal.
    App() {
        applyDarkAppearance();
        AppSeams seams = h.seams();
        seams.shell = &shell;
        state = std::make_unique<AppState>(seams);
        view = new WorkspaceView(*state, workspaces, editorSheets(*state));
        window.setCentralWidget(view);
        window.resize(1440, 900);
        window.attach(*state);
        shell.setMainWindow(&window);
    }
    StateHarness h;
    TestSettings workspaceSettings;
    // This member is declared after workspaceSettings because members are built in declaration
    // order, and this initializer opens those settings.
    WorkspaceStore workspaces{workspaceSettings.open()};
    MainWindow window;
    MainWindowShell shell;
    std::unique_ptr<AppState> state;
    // Kept as a raw pointer so tests can reach the view after the window has taken it as central
    // widget.
    WorkspaceView* view = nullptr;
};

TEST(ShellWindow, TheSplashAtLaunchAndAClickThatEndsIt) {
    App app;
    app.shell.showSplash(*app.state);
    QWidget* splash = app.shell.splash();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    EXPECT_FALSE(app.window.isVisible());
    EXPECT_EQ(splash->size(), QSize(720, 405));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(splash->frameGeometry().center(), MainWindowShell::centredIn(available, QSize(720, 405)).center());

    // Half-way through the splash clock.
    app.h.clock.t = AppState::kSplashSeconds / 2;
    // The fake clock is set directly, and the state only notices it later, so the test polls for
    // up to 5 s instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.state->splashProgress() == 0.5; }, 5000));
    // Gives the splash time to repaint with the new progress before it is grabbed.
    QTest::qWait(50);
    const QImage picture = splash->grab().toImage();
    EXPECT_FALSE(saveScreenshot(picture, QStringLiteral("splash")).isEmpty());
    const double ratio = picture.devicePixelRatio();
    // Takes logical splash coordinates. On a display with ratio 2, (360, 100) reads image pixel
    // (720, 200).
    const auto at = [&](double x, double y) { return picture.pixelColor(QPoint(int(x * ratio), int(y * ratio))); };

    // No artwork here: the flat colour, darkened towards the bottom by the band.
    expectNear(at(360, 100), SplashView::flatColour(), 2, "flat colour");
    // Near the bottom right, the band darkens red by more than 6. At y 300 the colour is still
    // within 2 of the flat colour, so the band starts lower than that.
    EXPECT_LT(at(600, 400).red(), SplashView::flatColour().red() - 6);
    expectNear(at(600, 300), SplashView::flatColour(), 2, "above the band");
    // The rounded corner is see-through.
    EXPECT_LT(at(1, 1).alpha(), 40);
    // The bar: amber up to half of its 180 points.
    const QFontMetricsF statusMetrics([] {
        QFont f;
        f.setPointSizeF(12);
        return f;
    }());
    QFont versionFont;
    versionFont.setPointSizeF(10);
    // The status and version line heights passed here decide where the bar sits, so the sampled
    // points follow the computed layout rather than fixed coordinates.
    const SplashLayout l = splashLayout(QSizeF(720, 405), statusMetrics.height(), QFontMetricsF(versionFont).height());
    // A point 20 into the 180-wide bar lies inside the half that is filled. A point 170 in lies in
    // the unfilled part, where red stays below 120.
    expectNear(at(l.bar.left() + 20, l.bar.center().y()), Theme::accent(), 16, "bar fill");
    EXPECT_LT(at(l.bar.left() + 170, l.bar.center().y()).red(), 120);

    // The click takes effect synchronously: phase, running flag and splash pointer are checked
    // right away. Only the main window's exposure is waited for.
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(360, 200));
    EXPECT_EQ(app.state->phase(), AppPhase::workspace);
    EXPECT_FALSE(app.state->splashRunning());
    EXPECT_EQ(app.shell.splash(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window));
    EXPECT_TRUE(app.window.isVisible());
}

TEST(ShellWindow, TheMainWindowWithItsBars) {
    App app;
    // The Default layout: a fresh store over an empty settings file holds it.
    ASSERT_EQ(app.workspaces.library().activeName, "Default");
    app.view->setCentre(new DockContainer(app.workspaces));
    app.shell.showSplash(*app.state);
    // Ends the splash directly, without a click. This is the call that shows the main window here.
    app.state->dismissSplash();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window));
    ASSERT_TRUE(waitForViewer(*app.state));
    // 2.5 seconds must read 00:00:02:15 below, so the half second shows as 15 in the last field.
    app.state->setCurrentTime(2.5);
    app.state->setRamProgress(0.4);
    app.state->hooks().setProgress(0.6);
    QTest::qWait(100);

    EXPECT_GE(app.window.width(), 1100);
    EXPECT_GE(app.window.height(), 700);
    // Asking for 800 by 500 leaves the window at least 1100 wide, because the minimum size holds.
    EXPECT_EQ(app.window.minimumSize(), QSize(1100, 700));
    app.window.resize(800, 500);
    QCoreApplication::processEvents();
    EXPECT_GE(app.window.width(), 1100);

    const QImage picture = app.window.grab().toImage();
    EXPECT_FALSE(saveScreenshot(picture, QStringLiteral("main-window")).isEmpty());
    const double ratio = picture.devicePixelRatio();
    const auto at = [&](QPoint p) { return picture.pixelColor(QPoint(int(p.x() * ratio), int(p.y() * ratio))); };
    const auto inWindow = [&](QWidget* w, QPoint p) { return w->mapTo(&app.window, p); };

    WorkspaceTopBar* top = app.view->topBar();
    WorkspaceStatusBar* status = app.view->statusBar();
    // The top bar sits on the window's top edge, and the status bar's bottom edge is the window's
    // bottom edge.
    EXPECT_EQ(top->mapTo(&app.window, QPoint(0, 0)).y(), 0);
    EXPECT_EQ(status->mapTo(&app.window, QPoint(0, status->height())).y(), app.window.height());
    expectNear(at(inWindow(top, QPoint(top->width() / 2, 2))), Theme::header(), 2, "top bar");
    expectNear(at(inWindow(status, QPoint(status->width() / 2, 2))), Theme::header(), 2, "status bar");

    // The bolt: some pixel of the 22-point mark is amber-ish.
    bool bolt = false;
    // Scans the mark's 22 by 22 points and stops at the first pixel that is strongly red, fairly
    // green and weakly blue.
    for (int y = 0; y < 22 && !bolt; ++y)
        for (int x = 0; x < 22 && !bolt; ++x) {
            const QColor c = at(inWindow(top->mark(), QPoint(x, y)));
            bolt = c.red() > 200 && c.green() > 120 && c.blue() < 140;
        }
    EXPECT_TRUE(bolt);
    EXPECT_EQ(top->timecode()->text(), QStringLiteral("00:00:02:15"));
    bool accent = false;
    const QRect code = top->timecode()->rect();
    // Passes on any pixel within 24 of the accent on every channel, which the timecode's glyphs
    // must supply.
    for (int y = 0; y < code.height() && !accent; ++y)
        for (int x = 0; x < code.width() && !accent; ++x) {
            const QColor c = at(inWindow(top->timecode(), QPoint(x, y)));
            accent = std::abs(c.red() - Theme::accent().red()) < 24 &&
                     std::abs(c.green() - Theme::accent().green()) < 24 &&
                     std::abs(c.blue() - Theme::accent().blue()) < 24;
        }
    EXPECT_TRUE(accent);
    // Both stay visible after the RAM and export progress set earlier.
    EXPECT_TRUE(status->ramBar()->isVisible());
    EXPECT_TRUE(status->exportMeter()->isVisible());
}

// The floating panels of the layout are made while the splash is up; it keeps them hidden and
// brings them back with the main window.
TEST(ShellWindow, FloatingPanelsComeBackWhenTheSplashEnds) {
    App app;
    // Adds an info panel floating at 200, 200 to the current layout before the DockContainer is
    // built from the store.
    app.workspaces.setCurrent(app.workspaces.current().floatingPanel(PanelID::info, 200, 200));
    app.view->setCentre(new DockContainer(app.workspaces));
    app.shell.showSplash(*app.state);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.shell.splash()));
    // The floating window appears only after the event loop has run, so the test waits until the
    // store holds exactly one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.workspaces.floats().windowCount() == 1; }, 5000));
    const Uuid frameID = app.workspaces.current().floating.front().id;
    QWidget* floating = app.workspaces.floats().window(frameID);
    ASSERT_NE(floating, nullptr);
    // The splash hides the panel, possibly after it first appeared, so this is polled too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !floating->isVisible(); }, 5000));
    EXPECT_FALSE(app.window.isVisible());

    app.state->dismissSplash();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window));
    EXPECT_TRUE(floating->isVisible());
    // A second check after further events makes sure nothing hides the panel again once the splash
    // is gone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(floating->isVisible());
}

// A file handed over at launch that cannot be opened: its alert waits behind the splash and shows
// over the main window once the splash ends.
TEST(ShellWindow, AnAlertRaisedDuringTheSplashShowsAfterIt) {
    App app;
    app.shell.showSplash(*app.state);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.shell.splash()));
    app.state->setErrorMessage(QStringLiteral("That file couldn\u2019t be opened as a Kavren VFX project."));
    // Setting the error message gives the error sheet its dialog, which is fetched here.
    QDialog* alert = app.view->presentation(WorkspaceView::Sheet::error).dialog();
    ASSERT_NE(alert, nullptr);
    // The dialog exists but is kept hidden while the splash is up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alert->isVisible(); }, 5000));

    app.state->dismissSplash();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window));
    EXPECT_TRUE(alert->isVisible());
    // The dialog that comes up is the same object, not a new one, and the message is still set.
    EXPECT_EQ(app.view->presentation(WorkspaceView::Sheet::error).dialog(), alert);
    EXPECT_TRUE(app.state->errorMessage().has_value());
}

}  // namespace shell_window_tests
}  // namespace kavren::testing
