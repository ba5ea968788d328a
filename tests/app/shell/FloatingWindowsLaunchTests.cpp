// The editor's windows as a person meets them at launch and quit: the real program in its own
// process under X, on the bare server and under each window manager the tests run with, driven by
// key presses and clicks from outside, with the stacking, focus and window properties read back
// from the X server and a screenshot after each step in <build>/screenshots/floating/<manager>.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"
#include "model/project/ProjectFile.h"
#include "model/workspace/WorkspaceFile.h"
#include "model/workspace/WorkspaceLibrary.h"
#include "tests/app/shell/RemoteEditor.h"
#include "tests/app/shell/XWindows.h"

namespace kavren::testing {
namespace floating_windows_launch_tests {

const QString kShots = QStringLiteral(KAVREN_SCREENSHOT_DIR "/floating/") +
                       (windowManager().isEmpty() ? QStringLiteral("bare") : windowManager());
const QRect kScreen(0, 0, 1920, 1080);
constexpr const char* kUtility = "_NET_WM_WINDOW_TYPE_UTILITY";
constexpr const char* kToolbar = "_NET_WM_WINDOW_TYPE_TOOLBAR";

bool isMainWindow(const Shown& w) {
    return w.field("title").startsWith(QStringLiteral("Kavren VFX \u2014")) && w.rect().width() > 1000;
}

std::optional<Shown> windowTitled(const Screen& s, const QString& title) {
    for (const Shown& w : s.windows())
        if (w.field("title") == title) return w;
    return std::nullopt;
}

std::optional<Shown> mainWindow(const Screen& s) {
    for (const Shown& w : s.windows())
        if (isMainWindow(w)) return w;
    return std::nullopt;
}

// The main window's title as X holds it: the editor's name, the project and composition after it,
// and a leading "*" while the project has unsaved changes. An alert's title is the name alone.
bool isMainTitle(const QString& title) {
    return (title.startsWith(QStringLiteral("Kavren VFX")) || title.startsWith(QStringLiteral("*Kavren VFX"))) &&
           title != QStringLiteral("Kavren VFX");
}

QString stacking() { return xStackingTitles().join(QStringLiteral(", ")); }

// Whether the window titled `front` lies above the main window, as the X server stacks them.
bool inFrontOfTheMainWindow(const QString& front) { return xInFront(front, isMainTitle); }

std::optional<XWindow> xMainWindow() {
    for (const XWindow& w : xStacking())
        if (isMainTitle(w.title)) return w;
    return std::nullopt;
}

// Asks `holds` again every 100 ms until it holds or `ms` pass.
bool eventually(const std::function<bool()>& holds, int ms = 10000) {
    for (QDeadlineTimer deadline(ms);; QThread::msleep(100)) {
        if (holds()) return true;
        if (deadline.hasExpired()) return false;
    }
}

class FloatingWindowsAtLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Settings of this test's own: a launch here starts from the Default workspace.
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
        QDir().mkpath(kShots);
        editor_ = std::make_unique<RemoteEditor>(dir_.path(), kShots);
    }

    // Starts the program and waits for the main window with the splash gone. A window manager
    // frames and places the main window after it shows: then it waits until the frame is there and
    // the window holds still, so that clicks land where the description says.
    std::optional<Screen> launch(const QStringList& arguments = {}) {
        if (!editor_->start(arguments)) return std::nullopt;
        const auto shown = editor_->waitFor(
            [](const Screen& s) { return mainWindow(s).has_value() && !s.named(QStringLiteral("splash")); }, 30000);
        if (!shown || windowManager().isEmpty()) return shown;
        QRect last;
        int still = 0;
        return editor_->waitFor(
            [&](const Screen& s) {
                const auto main = mainWindow(s);
                if (!main) return false;
                still = main->rect() == last ? still + 1 : 0;
                last = main->rect();
                return still >= 2;
            },
            10000);
    }

    // Starts the program with a file that is not a project, which it answers with an alert.
    std::optional<Screen> launchWithNotes() {
        const QString notes = dir_.filePath(QStringLiteral("notes.txt"));
        QFile out(notes);
        if (!out.open(QIODevice::WriteOnly)) return std::nullopt;
        out.write("These are notes, not a project.\n");
        out.close();
        return launch({notes});
    }

    // The content rectangle of the window titled `title` as X holds it, once the manager (if any)
    // has framed it.
    static QRect placeOf(const QString& title) {
        std::optional<XWindow> window;
        eventually([&] {
            window = xWindowTitled(title);
            return window && (windowManager().isEmpty() || !xFrameExtents(window->id).isNull());
        });
        return window ? xGeometry(window->id) : QRect();
    }

    // Quits through the menu, as a person would, trying again when a click on the menu bar went
    // astray.
    bool quit() {
        for (int tries = 0; tries < 3; ++tries) {
            if (editor_->menu({QStringLiteral("Kavren VFX"), QStringLiteral("Quit")}))
                return editor_->waitForExit(20000);
            editor_->key(QStringLiteral("Escape"));
        }
        return false;
    }

    QString statusText() {
        const auto status = editor_->describe().named(QStringLiteral("status"));
        return status ? status->text() : QString();
    }

    bool waitForStatus(const QString& text) {
        return editor_
            ->waitFor(
                [&](const Screen& s) {
                    const auto status = s.named(QStringLiteral("status"));
                    return status && status->text() == text;
                },
                10000)
            .has_value();
    }

    // The settings file the program reads its workspace from.
    QString settingsFile() const { return dir_.filePath(QStringLiteral("config/Kavren/KavrenVFX.conf")); }

    // Stores the Default workspace with `panels` floating at their frames (screen points, y up).
    std::vector<FloatingFrame> storeFloating(const std::vector<FloatingFrame>& panels) {
        WorkspaceLibrary library = WorkspaceLibrary::defaultLibrary();
        for (const FloatingFrame& f : panels)
            library.current = library.current.floatingPanel(f.panel, f.x, f.y, f.width, f.height);
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("KavrenVFX.workspace"), QString::fromStdString(workspaceFile::write(library)));
        settings.sync();
        return library.current.floating;
    }

    std::vector<FloatingFrame> storedFloating() const {
        const QSettings settings(settingsFile(), QSettings::IniFormat);
        return workspaceFile::read(settings.value(QStringLiteral("KavrenVFX.workspace")).toString().toStdString())
            .current.floating;
    }

    // The floating window titled `title` as X holds it: a tool window of the main window, a panel
    // torn off it (a toolbar, which no manager minimises) and a utility window to a manager that
    // knows no toolbars.
    static void expectToolWindowOfTheMainWindow(const QString& title) {
        SCOPED_TRACE(title.toStdString());
        const auto window = xWindowTitled(title);
        const auto main = xMainWindow();
        ASSERT_TRUE(window && main) << stacking().toStdString();
        EXPECT_EQ(xTransientFor(window->id).toStdString(), main->id.toStdString())
            << "WM_TRANSIENT_FOR names the main window";
        const QStringList types = xWindowTypes(window->id);
        EXPECT_EQ(types.mid(0, 2), QStringList({QString::fromLatin1(kToolbar), QString::fromLatin1(kUtility)}))
            << types.join(QStringLiteral(", ")).toStdString();
    }

    QTemporaryDir dir_;
    std::unique_ptr<RemoteEditor> editor_;
};

// Undock the Timeline from its panel menu: it floats at its group's size, on the screen, in front
// of the main window. Keys typed into it reach the editor. Ctrl+Q there ends the program, and the
// next launch shows the Timeline floating where it was. Docked back, it leaves the keys to the main
// window.
TEST_F(FloatingWindowsAtLaunch, UndockTypeQuitAndRelaunch) {
    const auto shown = launch();
    ASSERT_TRUE(shown) << "the main window never showed";
    const auto tab = shown->named(QStringLiteral("tab-timeline"));
    ASSERT_TRUE(tab);
    const auto body = shown->named(QStringLiteral("timelinePanel"));
    ASSERT_TRUE(body);
    const auto menuButton = shown->find([&](const Shown& w) {
        return w.name() == QStringLiteral("panelMenu") && std::abs(w.rect().center().y() - tab->centre().y()) <= 4;
    });
    ASSERT_TRUE(menuButton) << "no panel menu on the timeline's bar";
    // The group: its tab bar over the panel's body.
    const QSize groupSize(menuButton->rect().right() - tab->rect().left() + 1,
                          body->rect().bottom() - tab->rect().top() + 1);

    editor_->click(menuButton->centre());
    const auto undock = editor_->waitForWidget(
        [](const Shown& w) { return w.cls() == QStringLiteral("menuItem") && w.text() == QStringLiteral("Undock"); },
        5000);
    ASSERT_TRUE(undock) << "the panel menu has no Undock";
    editor_->click(undock->centre());
    const auto floated = editor_->waitFor(
        [](const Screen& s) { return windowTitled(s, QStringLiteral("Timeline")).has_value(); }, 10000);
    ASSERT_TRUE(floated) << "no floating Timeline window";
    editor_->shot(QStringLiteral("timeline-undocked"));
    const QRect content = placeOf(QStringLiteral("Timeline"));
    const auto xTimeline = xWindowTitled(QStringLiteral("Timeline"));
    ASSERT_TRUE(xTimeline) << stacking().toStdString();
    EXPECT_EQ(content.size(), groupSize) << "the group's size, not 420 × 320";
    EXPECT_TRUE(kScreen.contains(content.marginsAdded(xFrameExtents(xTimeline->id))))
        << "wholly on the screen, frame and all";
    EXPECT_TRUE(eventually([] { return inFrontOfTheMainWindow(QStringLiteral("Timeline")); }))
        << stacking().toStdString();
    expectToolWindowOfTheMainWindow(QStringLiteral("Timeline"));

    // Keys typed while the floating window has the focus: the shortcut table's, not only the menus'.
    const auto header = floated->find([](const Shown& w) {
        return w.name() == QStringLiteral("floatingHeader") && w.window() == QStringLiteral("Timeline");
    });
    ASSERT_TRUE(header);
    editor_->click(header->centre());
    ASSERT_TRUE(editor_->waitFor(
        [](const Screen& s) {
            const auto w = windowTitled(s, QStringLiteral("Timeline"));
            return w && w->json.value(QStringLiteral("active")).toBool();
        },
        5000))
        << "the floating window did not take the focus";
    struct Key {
        const char* key;
        const char* status;
    };
    for (const Key& k : {Key{"h", "Hand Tool"}, Key{"q", "Rectangle Mask Tool"}, Key{"v", "Selection Tool"}}) {
        SCOPED_TRACE(k.key);
        editor_->key(QString::fromLatin1(k.key));
        EXPECT_TRUE(waitForStatus(QString::fromLatin1(k.status))) << "status: " << statusText().toStdString();
    }
    editor_->shot(QStringLiteral("keys-in-the-floating-window"));

    editor_->key(QStringLiteral("ctrl+q"));
    ASSERT_TRUE(editor_->waitForExit(20000)) << "Ctrl+Q in the floating window did not end the program";

    const auto again = launch();
    ASSERT_TRUE(again) << "the main window never showed again";
    const auto restored = editor_->waitFor(
        [](const Screen& s) { return windowTitled(s, QStringLiteral("Timeline")).has_value(); }, 10000);
    ASSERT_TRUE(restored) << "the Timeline did not come back floating";
    EXPECT_TRUE(eventually([&] { return placeOf(QStringLiteral("Timeline")) == content; })) << "where it was floated";
    editor_->shot(QStringLiteral("relaunched"));
    EXPECT_TRUE(eventually([] { return inFrontOfTheMainWindow(QStringLiteral("Timeline")); }))
        << "after launch too: " << stacking().toStdString();
    EXPECT_FALSE(restored->named(QStringLiteral("tab-timeline"))) << "not docked as well";

    // The menu's Quit ends it the same way, and the workspace keeps the Timeline floating.
    ASSERT_TRUE(editor_->menu({QStringLiteral("Kavren VFX"), QStringLiteral("Quit")}));
    ASSERT_TRUE(editor_->waitForExit(20000)) << "Quit did not end the program";
    ASSERT_TRUE(launch()) << "the main window never showed a third time";
    const auto third = editor_->waitFor(
        [](const Screen& s) { return windowTitled(s, QStringLiteral("Timeline")).has_value(); }, 10000);
    ASSERT_TRUE(third) << "the Timeline did not come back floating";

    // Docked back by its header dragged onto a tab bar of the main window, from which it takes the
    // keys: the main window holds them then, and its menu keys answer without a click.
    const auto dragged = third->find([](const Shown& w) {
        return w.name() == QStringLiteral("floatingHeader") && w.window() == QStringLiteral("Timeline");
    });
    const auto tabBar =
        third->find([](const Shown& w) { return w.name() == QStringLiteral("tabBar") && isMainTitle(w.window()); });
    ASSERT_TRUE(dragged && tabBar);
    editor_->click(dragged->centre());
    editor_->drag(dragged->centre(), tabBar->centre());
    ASSERT_TRUE(editor_->waitFor([](const Screen& s) { return !windowTitled(s, QStringLiteral("Timeline")); }, 10000))
        << "the Timeline did not dock";
    editor_->key(QStringLiteral("ctrl+comma"));
    EXPECT_TRUE(editor_->waitFor(
        [](const Screen& s) { return windowTitled(s, QStringLiteral("Preferences")).has_value(); }, 5000))
        << "Ctrl+, after docking back did not reach the main window";
    editor_->shot(QStringLiteral("preferences-after-docking-back"));
    editor_->key(QStringLiteral("Escape"));
    editor_->key(QStringLiteral("ctrl+q"));
    EXPECT_TRUE(editor_->waitForExit(20000));
}

// Started with a file that is not a project: the alert comes up during the splash and is in front
// of the main window when the splash ends, so a click on its OK reaches it, and the main window
// takes keys again once it is answered.
TEST_F(FloatingWindowsAtLaunch, AnAlertRaisedDuringTheSplashIsInFront) {
    ASSERT_TRUE(launchWithNotes()) << "the main window never showed";
    const auto alert = editor_->waitFor(
        [](const Screen& s) {
            for (const Shown& w : s.windows())
                if (w.cls() == QStringLiteral("QMessageBox")) return true;
            return false;
        },
        10000);
    ASSERT_TRUE(alert) << "no alert for a file that is not a project";
    editor_->shot(QStringLiteral("alert-after-the-splash"));
    EXPECT_TRUE(eventually([] { return inFrontOfTheMainWindow(QStringLiteral("Kavren VFX")); }))
        << stacking().toStdString();
    const auto ok = alert->find([](const Shown& w) {
        return w.cls() == QStringLiteral("QPushButton") && w.text() == QStringLiteral("OK") &&
               w.window() == QStringLiteral("Kavren VFX");
    });
    ASSERT_TRUE(ok);
    editor_->click(ok->centre());
    EXPECT_TRUE(editor_->waitFor(
        [](const Screen& s) {
            for (const Shown& w : s.windows())
                if (w.cls() == QStringLiteral("QMessageBox")) return false;
            return true;
        },
        5000))
        << "a click on OK did not reach the alert";
    editor_->shot(QStringLiteral("alert-answered"));
    editor_->key(QStringLiteral("h"));
    EXPECT_TRUE(waitForStatus(QStringLiteral("Hand Tool"))) << "status: " << statusText().toStdString();
    editor_->key(QStringLiteral("ctrl+q"));
    EXPECT_TRUE(editor_->waitForExit(20000));
}

// Three panels stored floating, one of them with its frame above the top of the screen. At launch
// each comes up in front of the main window as its tool window; the one stored off the screen comes
// back with its whole frame, title bar included, on the screen, and the stored frame stays as it
// was. A click on the main window leaves them in front; minimising the main window takes them away
// and restoring it brings them back in front.
TEST_F(FloatingWindowsAtLaunch, StoredFloatingPanelsAreToolWindowsInFrontOfTheMainWindow) {
    struct Stored {
        PanelID panel;
        const char* title;
        QRectF frame;  // screen points, y up from the bottom of the screen
    };
    const std::vector<Stored> panels{
        {PanelID::timeline, "Timeline", {300, 200, 700, 300}},
        {PanelID::info, "Info", {1100, 450, 420, 320}},
        // Its content's top edge 140 above the screen's top: the title bar even higher.
        {PanelID::effects, "Effects & Presets", {1400, 900, 420, 320}},
    };
    std::vector<FloatingFrame> frames;
    for (const Stored& p : panels)
        frames.push_back({{}, p.panel, p.frame.x(), p.frame.y(), p.frame.width(), p.frame.height()});
    const std::vector<FloatingFrame> stored = storeFloating(frames);
    ASSERT_EQ(stored.size(), panels.size());

    ASSERT_TRUE(launch()) << "the main window never showed";
    for (const Stored& p : panels) {
        const QString title = QString::fromUtf8(p.title);
        EXPECT_TRUE(eventually([&] { return inFrontOfTheMainWindow(title); }, 15000))
            << p.title << " is not in front: " << stacking().toStdString();
        expectToolWindowOfTheMainWindow(title);
    }
    const auto offScreen = xWindowTitled(QString::fromUtf8(panels.back().title));
    ASSERT_TRUE(offScreen);
    const auto frameOf = [&] { return xGeometry(offScreen->id).marginsAdded(xFrameExtents(offScreen->id)); };
    EXPECT_TRUE(eventually([&] { return kScreen.contains(frameOf()); }))
        << "frame " << frameOf().y() << " from the top, " << frameOf().x() << " from the left";
    if (!windowManager().isEmpty()) {
        EXPECT_GT(xFrameExtents(offScreen->id).top(), 0) << "the manager framed it";
    }
    editor_->shot(QStringLiteral("three-floating-at-launch"));
    EXPECT_EQ(storedFloating(), stored) << "the stored frames stay where they were floated";

    // A click on the main window: it takes the keys, the panels stay in front of it.
    const auto status = editor_->describe().named(QStringLiteral("status"));
    ASSERT_TRUE(status);
    editor_->click(status->centre());
    EXPECT_TRUE(editor_->waitFor(
        [](const Screen& s) {
            const auto main = mainWindow(s);
            return main && main->json.value(QStringLiteral("active")).toBool();
        },
        5000))
        << "the main window did not take the focus";
    const auto main = xMainWindow();
    ASSERT_TRUE(main);
    if (!windowManager().isEmpty()) {
        EXPECT_TRUE(eventually([&] { return xActiveWindow() == main->id; })) << "the manager's active window";
    }
    for (const Stored& p : panels)
        EXPECT_TRUE(inFrontOfTheMainWindow(QString::fromUtf8(p.title)))
            << p.title << " after a click on the main window: " << stacking().toStdString();
    editor_->shot(QStringLiteral("main-window-clicked"));

    // Minimised, the main window takes its panels along; restored, they come back in front. Only a
    // window manager minimises.
    if (!windowManager().isEmpty()) {
        const auto anyPanelShown = [&] {
            return std::any_of(panels.begin(), panels.end(),
                               [](const Stored& p) { return xWindowTitled(QString::fromUtf8(p.title)).has_value(); });
        };
        RemoteEditor::run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), main->id});
        EXPECT_TRUE(eventually([&] { return !xShown(main->id); })) << "the main window did not go";
        EXPECT_TRUE(eventually([&] { return !anyPanelShown(); })) << "left on screen: " << stacking().toStdString();
        editor_->shot(QStringLiteral("main-window-minimised"));
        RemoteEditor::run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), main->id});
        EXPECT_TRUE(eventually([&] { return xShown(main->id); })) << "the main window did not come back";
        for (const Stored& p : panels)
            EXPECT_TRUE(eventually([&] { return inFrontOfTheMainWindow(QString::fromUtf8(p.title)); }))
                << p.title << " after the main window came back: " << stacking().toStdString();
        editor_->shot(QStringLiteral("main-window-restored"));
    }

    ASSERT_TRUE(quit()) << "Quit did not end the program";
    EXPECT_EQ(storedFloating(), stored) << "quitting keeps the stored frames too";
}

// A floating panel offers no minimising of its own: it asks for none and the manager offers none,
// while it stays titled, closable and resizable. Asked to minimise it anyway (the request its title
// bar's button would send), the editor keeps it shown in front of the main window and keeps the
// keys, a manager that would take the main window along included. The main window minimised with
// the panel holding the keys still takes the panel along and brings it back.
TEST_F(FloatingWindowsAtLaunch, AFloatingPanelIsNeverMinimisedOnItsOwn) {
    storeFloating({{{}, PanelID::timeline, 300, 200, 700, 300}});
    const auto shown = launch();
    ASSERT_TRUE(shown) << "the main window never showed";
    const QString timeline = QStringLiteral("Timeline");
    ASSERT_TRUE(eventually([&] { return inFrontOfTheMainWindow(timeline); }, 15000)) << stacking().toStdString();
    const auto panel = xWindowTitled(timeline);
    const auto main = xMainWindow();
    ASSERT_TRUE(panel && main) << stacking().toStdString();

    const std::optional<MotifHints> hints = xMotifHints(panel->id);
    ASSERT_TRUE(hints) << "no _MOTIF_WM_HINTS";
    EXPECT_TRUE(hints->flags & MotifHints::kFunctionsGiven);
    EXPECT_FALSE(hints->functions & (MotifHints::kAll | MotifHints::kMinimise)) << "functions " << hints->functions;
    EXPECT_TRUE(hints->functions & MotifHints::kClose);
    EXPECT_TRUE(hints->functions & MotifHints::kResize);
    EXPECT_TRUE(hints->flags & MotifHints::kDecorationsGiven);
    EXPECT_FALSE(hints->decorations & MotifHints::kMinimiseButton) << "decorations " << hints->decorations;
    EXPECT_TRUE(hints->decorations & MotifHints::kTitle);
    if (windowManager().isEmpty()) {
        editor_->shot(QStringLiteral("floating-asks-for-no-minimise"));
        EXPECT_TRUE(quit());
        return;  // only a manager minimises
    }
    QStringList actions;
    EXPECT_TRUE(eventually([&] { return !(actions = xAllowedActions(panel->id)).isEmpty(); }))
        << "the manager names no allowed actions";
    const auto allowed = [&](const char* action) { return actions.contains(QString::fromLatin1(action)); };
    EXPECT_FALSE(allowed("_NET_WM_ACTION_MINIMIZE")) << actions.join(QStringLiteral(", ")).toStdString();
    for (const char* action : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE"})
        EXPECT_TRUE(allowed(action)) << action << " in " << actions.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(xFrameExtents(panel->id).top(), 0) << "titled";
    editor_->shot(QStringLiteral("floating-offers-no-minimise"));

    // Clicked, then asked to minimise as its title bar's button or a pager would: once the manager
    // has acted, both windows show, the panel in front, and a key typed reaches the editor.
    const auto header = editor_->waitForWidget(
        [&](const Shown& w) { return w.name() == QStringLiteral("floatingHeader") && w.window() == timeline; });
    ASSERT_TRUE(header) << "the floating Timeline shows no header";
    editor_->click(header->centre());
    ASSERT_TRUE(eventually([&] { return xActiveWindow() == panel->id; })) << "the panel did not take the keys";
    RemoteEditor::run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), panel->id});
    QThread::msleep(1000);
    const auto bothShown = [&] { return xShown(main->id) && xShown(panel->id) && inFrontOfTheMainWindow(timeline); };
    EXPECT_TRUE(eventually(bothShown)) << "after a minimise of the panel: " << stacking().toStdString();
    const auto ours = [&] {
        const QString active = xActiveWindow();
        return active == main->id || active == panel->id;
    };
    EXPECT_TRUE(eventually(ours)) << "the active window is " << xActiveWindow().toStdString();
    editor_->shot(QStringLiteral("floating-asked-to-minimise"));
    editor_->key(QStringLiteral("h"));
    EXPECT_TRUE(waitForStatus(QStringLiteral("Hand Tool"))) << "status: " << statusText().toStdString();

    // The main window minimised while the panel holds the keys: both go and stay gone until the
    // main window is brought back, then the panel is in front of it again.
    editor_->click(header->centre());
    ASSERT_TRUE(eventually([&] { return xActiveWindow() == panel->id; })) << "the panel did not take the keys";
    RemoteEditor::run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), main->id});
    EXPECT_TRUE(eventually([&] { return !xShown(main->id) && !xShown(panel->id); }))
        << "left on screen: " << stacking().toStdString();
    QThread::msleep(1000);
    EXPECT_FALSE(xShown(main->id) || xShown(panel->id)) << "came back by itself: " << stacking().toStdString();
    editor_->shot(QStringLiteral("main-window-minimised-with-the-panel"));
    RemoteEditor::run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), main->id});
    EXPECT_TRUE(eventually(bothShown)) << "after the main window came back: " << stacking().toStdString();
    EXPECT_TRUE(eventually(ours)) << "the active window is " << xActiveWindow().toStdString();
    editor_->key(QStringLiteral("v"));
    EXPECT_TRUE(waitForStatus(QStringLiteral("Selection Tool"))) << "status: " << statusText().toStdString();
    EXPECT_TRUE(quit());
}

// Started with a file that is not a project while a panel is stored floating: once the alert is
// answered the floating panel is in front of the main window.
TEST_F(FloatingWindowsAtLaunch, AfterTheLaunchAlertTheFloatingPanelIsInFront) {
    storeFloating({{{}, PanelID::timeline, 300, 200, 700, 300}});
    ASSERT_TRUE(launchWithNotes()) << "the main window never showed";
    const auto ok = editor_->waitForWidget(
        [](const Shown& w) {
            return w.cls() == QStringLiteral("QPushButton") && w.text() == QStringLiteral("OK") &&
                   w.window() == QStringLiteral("Kavren VFX");
        },
        10000);
    ASSERT_TRUE(ok) << "no alert for a file that is not a project";
    EXPECT_TRUE(eventually([] { return inFrontOfTheMainWindow(QStringLiteral("Kavren VFX")); }))
        << "the alert is in front: " << stacking().toStdString();
    editor_->click(ok->centre());
    ASSERT_TRUE(editor_->waitFor(
        [](const Screen& s) {
            const std::vector<Shown> windows = s.windows();
            return std::none_of(windows.begin(), windows.end(),
                                [](const Shown& w) { return w.cls() == QStringLiteral("QMessageBox"); });
        },
        5000))
        << "a click on OK did not reach the alert";
    EXPECT_TRUE(eventually([] { return inFrontOfTheMainWindow(QStringLiteral("Timeline")); }))
        << stacking().toStdString();
    expectToolWindowOfTheMainWindow(QStringLiteral("Timeline"));
    editor_->shot(QStringLiteral("floating-after-the-alert"));
    EXPECT_TRUE(quit());
}

// A project of one composition whose solid "Plate" has Position X keys at 1 s and 3 s.
QString writeKeyedProject(const QString& path) {
    Composition comp = Composition::make("Keys", 1920, 1080, 30, 8);
    Layer plate = LayerFactory::solid("Plate", comp, RGBA::gold, std::nullopt, std::nullopt);
    plate.positionX.upsertKey(1, 500, KeyInterpolation::linear);
    plate.positionX.upsertKey(3, 900, KeyInterpolation::linear);
    comp.layers = {std::move(plate)};
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write(QByteArray::fromStdString(ProjectFile::data(Project("Keys", {}, {std::move(comp)}, {}, {}))));
    return out.error() == QFileDevice::NoError ? path : QString();
}

// Window managers take Alt with the left button to move the window, so the keyframe lane copies by
// Ctrl-drag as well: a key dragged with Ctrl held through the X server is copied to where it is
// dropped, the original stays, and the main window stays where it was.
TEST_F(FloatingWindowsAtLaunch, CtrlDragInAKeyframeLaneCopiesTheKey) {
    const QString path = writeKeyedProject(dir_.filePath(QStringLiteral("keys.kavrenvfx")));
    ASSERT_FALSE(path.isEmpty());
    const auto shown = launch({path});
    ASSERT_TRUE(shown) << "the main window never showed";
    const auto column = shown->named(QStringLiteral("timeColumn"));
    const auto row = shown->named(QStringLiteral("layerRow"));
    const auto panel = shown->named(QStringLiteral("timelinePanel"));
    ASSERT_TRUE(column && row && panel) << "the timeline shows no layer row";
    editor_->click({row->rect().left() + 8, row->centre().y()});
    const auto label = editor_->waitForWidget([&](const Shown& w) {
        return w.cls() == QStringLiteral("QLabel") && w.text() == QStringLiteral("Position X") &&
               w.rect().right() < column->rect().left();
    });
    ASSERT_TRUE(label) << "the twirled layer shows no Position X row";
    const int y = label->centre().y();
    const auto diamonds = [&](const QString& shot) {
        return diamondCentres(editor_->shot(shot), y, column->rect().left(),
                              std::min(column->rect().right(), panel->rect().right()));
    };
    const std::vector<int> keys = diamonds(QStringLiteral("lane-before-the-copy"));
    ASSERT_EQ(keys.size(), 2u) << "the Position X lane should show the keys at 1 s and 3 s";
    const double pixelsPerSecond = (keys[1] - keys[0]) / 2.0;
    const int step = int(std::lround(pixelsPerSecond));

    // Found by its title: under xfwm4 the stacking list xStacking reads may be missing.
    QByteArray found;
    ASSERT_TRUE(RemoteEditor::run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("^Kavren VFX \u2014 Keys")},
                                  &found));
    const QString mainID = QString::fromLatin1(found).split(QLatin1Char('\n')).value(0).trimmed();
    ASSERT_FALSE(mainID.isEmpty()) << "no main window on the X server";
    const QRect placeBefore = xGeometry(mainID);
    // The key at 1 s, dragged one second on with Ctrl held from before the press to after the release.
    const auto xdo = [](const QStringList& arguments) { RemoteEditor::run(QStringLiteral("xdotool"), arguments); };
    const auto pointAt = [&](int x) {
        xdo({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
        QThread::msleep(40);
    };
    pointAt(keys[0]);
    xdo({QStringLiteral("keydown"), QStringLiteral("ctrl")});
    xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 6; ++i) pointAt(keys[0] + step * i / 6);
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    xdo({QStringLiteral("keyup"), QStringLiteral("ctrl")});
    QThread::msleep(200);
    const std::vector<int> after = diamonds(QStringLiteral("lane-after-the-copy"));
    const QRect placeAfter = xGeometry(mainID);
    EXPECT_EQ(placeAfter, placeBefore) << "the main window moved from " << placeBefore.x() << ", " << placeBefore.y()
                                       << " to " << placeAfter.x() << ", " << placeAfter.y();
    EXPECT_EQ(after.size(), 3u) << "the lane should show the original, its copy and the key at 3 s";

    editor_->key(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Saved keys.kavrenvfx"))) << "status: " << statusText().toStdString();
    const Project saved = ProjectFile::read(path.toStdString());
    ASSERT_EQ(saved.compositions.size(), 1u);
    ASSERT_EQ(saved.compositions[0].layers.size(), 1u);
    std::vector<double> times;
    for (const auto& key : saved.compositions[0].layers[0].positionX.keyframes) times.push_back(key.time);
    std::sort(times.begin(), times.end());
    ASSERT_EQ(times.size(), 3u) << "one more key: the copy";
    EXPECT_DOUBLE_EQ(times[0], 1) << "the original stays";
    // Dropped one second on, to within the pixel the diamonds were measured to.
    EXPECT_NEAR(times[1], 2, 1.5 / pixelsPerSecond);
    EXPECT_DOUBLE_EQ(times[2], 3);
    EXPECT_TRUE(quit());
}

}  // namespace floating_windows_launch_tests
}  // namespace kavren::testing
