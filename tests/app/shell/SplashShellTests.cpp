/*
 * Checks the splash at two levels: the pure geometry helpers centredIn, fillSourceRect and
 * splashLayout against tables of worked numbers, and MainWindowShell's window handling through a
 * ShellHarness whose state reports to the shell under test. The window tests show the splash and
 * check that the other top-level windows are hidden while it is up. They then end it with
 * dismissSplash, a click or closeAndRevealMain, and check which windows come back. Windows shown
 * while the splash is up are hidden and restored as well. An alert raised during that time ends up
 * active in front of the main window.
 */
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/shell/MainWindowShell.h"
#include "app/shell/SplashView.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace splash_shell_tests {

TEST(SplashPlacement, CentredInTheAvailableArea) {
    struct Case {
        const char* name;
        QRect available;
        QRect expected;
    };
    // Each expected origin is the area's origin plus half the free space, rounded toward zero. For
    // example, (1920-720)/2 = 600, (1080-405)/2 = 337, 32 + (1048-405)/2 = 353. An area smaller
    // than the splash gives negative offsets: (640-720)/2 = -40 and (400-405)/2 = -2.
    const std::vector<Case> cases{
        {"full HD", QRect(0, 0, 1920, 1080), QRect(600, 337, 720, 405)},
        {"below a top panel", QRect(0, 32, 1920, 1048), QRect(600, 353, 720, 405)},
        {"second screen to the right", QRect(1920, 0, 2560, 1440), QRect(1920 + 920, 517, 720, 405)},
        {"smaller than the splash", QRect(0, 0, 640, 400), QRect(-40, -2, 720, 405)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindowShell::centredIn(c.available, QSize(720, 405)), c.expected);
    }
}

TEST(SplashPlacement, FillKeepsTheAspectAndCutsEqually) {
    struct Case {
        const char* name;
        QSizeF image;
        QRectF expected;
    };
    // The source rect is the largest centred piece of the image with the 720:405 aspect. A 1000 by
    // 405 image keeps 720 wide starting at (1000-720)/2 = 140. A 720 by 720 image keeps 405 tall
    // starting at (720-405)/2 = 157.5. An empty image gives a null rect.
    const std::vector<Case> cases{
        {"same aspect", QSizeF(1440, 810), QRectF(0, 0, 1440, 810)},
        {"wider: sides cut", QSizeF(1000, 405), QRectF(140, 0, 720, 405)},
        {"taller: top and bottom cut", QSizeF(720, 720), QRectF(0, 157.5, 720, 405)},
        {"empty", QSizeF(0, 0), QRectF()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillSourceRect(c.image, QSizeF(720, 405)), c.expected);
    }
}

TEST(SplashPlacement, TheTextBlockStacksUpFromTheBottomLeft) {
    // With status height 15 and version height 12, the version line sits 16 from the left and
    // bottom: its top is 405-16-12 = 377 and its width is 720-2·16 = 688. The 180-wide bar and
    // then the status line each stack 6 above the one below. The shade covers the bottom 110
    // points, from y 295.
    const SplashLayout l = splashLayout(QSizeF(720, 405), 15, 12);
    EXPECT_EQ(l.version, QRectF(16, 405 - 16 - 12, 688, 12));
    EXPECT_DOUBLE_EQ(l.bar.left(), 16);
    EXPECT_DOUBLE_EQ(l.bar.width(), 180);
    EXPECT_DOUBLE_EQ(l.bar.bottom(), l.version.top() - 6);
    EXPECT_DOUBLE_EQ(l.status.bottom(), l.bar.top() - 6);
    EXPECT_EQ(l.shade, QRectF(0, 295, 720, 110));
}

// A shell with a main window, over a state on fakes whose shell hook is the shell under test.
struct ShellHarness {
    ShellHarness() {
        // seams.shell is set before AppState is built, because the state receives its seams only
        // through its constructor.
        AppSeams seams = h.seams();
        seams.shell = &shell;
        state = std::make_unique<AppState>(seams);
        shell.setMainWindow(&main);
    }
    StateHarness h;
    QWidget main;
    MainWindowShell shell;
    std::unique_ptr<AppState> state;
};

TEST(Splash, ShowsCentredAndHidesEveryOtherWindow) {
    ShellHarness s;
    s.main.show();
    QWidget floating;
    floating.show();
    s.shell.showSplash(*s.state);
    QWidget* splash = s.shell.splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(720, 405));
    EXPECT_EQ(splash->geometry(), MainWindowShell::splashGeometry(QSize(720, 405)));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::SplashScreen));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(splash->toolTip(), QStringLiteral("Click to open the project"));
    // showSplash hides both the main window shown before it and an unrelated top-level widget.
    EXPECT_FALSE(s.main.isVisible());
    EXPECT_FALSE(floating.isVisible());

    // A second show while showing does nothing.
    s.shell.showSplash(*s.state);
    EXPECT_EQ(s.shell.splash(), splash);
}

TEST(Splash, ItsEndShowsTheMainWindowAndTheFloatingPanels) {
    ShellHarness s;
    QWidget floating;
    floating.show();
    s.shell.showSplash(*s.state);
    EXPECT_FALSE(floating.isVisible());
    s.state->dismissSplash();
    EXPECT_EQ(s.shell.splash(), nullptr);
    EXPECT_TRUE(s.main.isVisible());
    // The floating widget hidden by showSplash comes back together with the main window.
    EXPECT_TRUE(floating.isVisible());
    EXPECT_EQ(s.state->phase(), AppPhase::workspace);
    EXPECT_FALSE(s.state->splashRunning());
}

TEST(Splash, AWindowShownDuringTheSplashIsHiddenAndComesBackAtItsEnd) {
    // Runs twice, with and without activating the late window, each time on a fresh harness.
    for (bool activated : {false, true}) {
        SCOPED_TRACE(activated ? "shown and activated" : "shown only");
        ShellHarness s;
        s.shell.showSplash(*s.state);
        QWidget late;
        late.show();
        if (activated) late.activateWindow();
        // The late window may be hidden only after show returns, so the test polls.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !late.isVisible(); }, 5000));
        s.state->dismissSplash();
        EXPECT_TRUE(late.isVisible());
        // After the splash a window shown stays.
        QWidget after;
        after.show();
        after.activateWindow();
        QCoreApplication::processEvents();
        EXPECT_TRUE(after.isVisible());
    }
}

TEST(Splash, AClickEndsItEarly) {
    ShellHarness s;
    s.shell.showSplash(*s.state);
    // The QPointer becomes null once the splash widget is deleted, and the final wait checks that
    // this happens after the click.
    QPointer<QWidget> splash = s.shell.splash();
    ASSERT_TRUE(splash);
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(360, 200));
    EXPECT_EQ(s.state->phase(), AppPhase::workspace);
    // Clicking before the fake clock advances ends the splash with progress still below 1.
    EXPECT_LT(s.state->splashProgress(), 1.0);
    EXPECT_FALSE(s.state->splashRunning());
    EXPECT_TRUE(s.main.isVisible());
    EXPECT_EQ(s.shell.splash(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 5000));
}

TEST(Splash, WithoutAMainWindowItStillCloses) {
    ShellHarness s;
    // Clearing the main window first checks that closing works without a window to reveal.
    s.shell.setMainWindow(nullptr);
    s.shell.showSplash(*s.state);
    s.shell.closeAndRevealMain();
    EXPECT_EQ(s.shell.splash(), nullptr);
}

// The file named at launch is read during the splash; its alert waits hidden until the splash
// ends, and then comes up in front of the main window it blocks, holding the keys.
TEST(WindowStacking, AnAlertRaisedDuringTheSplashEndsInFrontOfTheMainWindow) {
    ShellHarness s;
    s.shell.showSplash(*s.state);
    auto* alert = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Kavren VFX"), QStringLiteral("Not a project"),
                                  QMessageBox::Ok, &s.main);
    // A window-modal alert on main is the case where the alert, and not the window it blocks,
    // should take focus.
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
    // The text after << is the failure message, which tells this wait apart from the later ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alert->isVisible(); }, 5000)) << "hidden while the splash is up";
    s.state->dismissSplash();
    EXPECT_TRUE(s.main.isVisible());
    EXPECT_TRUE(alert->isVisible());
    // Waits for the alert itself to become the active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(alert, 5000)) << "the alert, not the window it blocks, has the keys";
    delete alert;
}

}  // namespace splash_shell_tests
}  // namespace kavren::testing
