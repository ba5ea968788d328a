// The editor's windows as a person meets them at launch and quit: the real program in its own
// process under X (no window manager), driven by key presses and clicks from outside, with a
// screenshot after each step in <build>/screenshots/floating for the developer to look at.

#include <cstdlib>
#include <memory>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/app/shell/RemoteEditor.h"

namespace kavren::testing {
namespace floating_windows_launch_tests {

const QString kShots = QStringLiteral(KAVREN_SCREENSHOT_DIR "/floating");
const QRect kScreen(0, 0, 1920, 1080);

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

// The titles of the X screen's top-level windows that are mapped, frontmost first, as the X
// server stacks them (with no window manager the editor's own windows are the root's children).
QStringList stacking() {
    QByteArray out;
    if (!RemoteEditor::run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}, &out))
        return {};
    // xwininfo lists the children from the top of the stack down.
    QStringList titles;
    static const QRegularExpression line(QStringLiteral("^\\s+0x[0-9a-f]+ \"(.*)\": "));
    for (const QString& text : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch()) titles << m.captured(1);
    }
    return titles;
}

// The main window's title as X holds it: the editor's name, the project and composition after it,
// and a leading "*" while the project has unsaved changes. An alert's title is the name alone.
bool isMainTitle(const QString& title) {
    return (title.startsWith(QStringLiteral("Kavren VFX")) || title.startsWith(QStringLiteral("*Kavren VFX"))) &&
           title != QStringLiteral("Kavren VFX");
}

// Whether the window titled `front` lies above the main window.
bool inFrontOfTheMainWindow(const QString& front) {
    const QStringList order = stacking();
    const qsizetype at = order.indexOf(front);
    if (at < 0) return false;
    for (qsizetype i = 0; i < at; ++i)
        if (isMainTitle(order[i])) return false;
    return true;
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

    // Starts the program and waits for the main window with the splash gone.
    std::optional<Screen> launch(const QStringList& arguments = {}) {
        if (!editor_->start(arguments)) return std::nullopt;
        return editor_->waitFor(
            [](const Screen& s) { return mainWindow(s).has_value() && !s.named(QStringLiteral("splash")); }, 30000);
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

    QTemporaryDir dir_;
    std::unique_ptr<RemoteEditor> editor_;
};

// Undock the Timeline from its panel menu: it floats at its group's size, on the screen, in front
// of the main window. Keys typed into it reach the editor. Ctrl+Q there ends the program, and the
// next launch shows the Timeline floating where it was.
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
    const QRect floating = windowTitled(*floated, QStringLiteral("Timeline"))->rect();
    EXPECT_EQ(floating.size(), groupSize) << "the group's size, not 420 × 320";
    EXPECT_TRUE(kScreen.contains(floating)) << "wholly on the screen";
    EXPECT_TRUE(inFrontOfTheMainWindow(QStringLiteral("Timeline"))) << stacking().join(", ").toStdString();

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
    editor_->shot(QStringLiteral("relaunched"));
    EXPECT_EQ(windowTitled(*restored, QStringLiteral("Timeline"))->rect(), floating) << "where it was floated";
    EXPECT_TRUE(inFrontOfTheMainWindow(QStringLiteral("Timeline")))
        << "after launch too: " << stacking().join(", ").toStdString();
    EXPECT_FALSE(restored->named(QStringLiteral("tab-timeline"))) << "not docked as well";

    // The menu's Quit ends it the same way, and the workspace keeps the Timeline floating.
    ASSERT_TRUE(editor_->menu({QStringLiteral("Kavren VFX"), QStringLiteral("Quit")}));
    ASSERT_TRUE(editor_->waitForExit(20000)) << "Quit did not end the program";
    ASSERT_TRUE(launch()) << "the main window never showed a third time";
    EXPECT_TRUE(editor_->waitFor(
        [](const Screen& s) { return windowTitled(s, QStringLiteral("Timeline")).has_value(); }, 10000));
    editor_->key(QStringLiteral("ctrl+q"));
    EXPECT_TRUE(editor_->waitForExit(20000));
}

// Started with a file that is not a project: the alert comes up during the splash and is in front
// of the main window when the splash ends, so a click on its OK reaches it, and the main window
// takes keys again once it is answered.
TEST_F(FloatingWindowsAtLaunch, AnAlertRaisedDuringTheSplashIsInFront) {
    const QString notes = dir_.filePath(QStringLiteral("notes.txt"));
    {
        QFile out(notes);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("These are notes, not a project.\n");
    }
    ASSERT_TRUE(launch({notes})) << "the main window never showed";
    const auto alert = editor_->waitFor(
        [](const Screen& s) {
            for (const Shown& w : s.windows())
                if (w.cls() == QStringLiteral("QMessageBox")) return true;
            return false;
        },
        10000);
    ASSERT_TRUE(alert) << "no alert for a file that is not a project";
    editor_->shot(QStringLiteral("alert-after-the-splash"));
    EXPECT_TRUE(inFrontOfTheMainWindow(QStringLiteral("Kavren VFX"))) << stacking().join(", ").toStdString();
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

}  // namespace floating_windows_launch_tests
}  // namespace kavren::testing
