// Keys in sheets and alerts as a person meets them: the real program in its own process, under a
// window manager when the test launcher starts one (KAVREN_TEST_WM) and on the bare X server
// otherwise. Sheets are opened with real key presses from the main window and from a floating
// panel, the window that holds the keys is read back from the X server, and Escape or Return must
// reach the sheet. Screenshots go to <build>/screenshots/sheet-keys[-<manager>].

#include <functional>
#include <memory>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "tests/app/shell/RemoteEditor.h"
#include "tests/app/shell/XWindows.h"

namespace kavren::testing {
namespace sheet_focus_window_tests {

QString shotFolder() {
    const QString wm = windowManager();
    return QStringLiteral(KAVREN_SCREENSHOT_DIR "/sheet-keys") + (wm.isEmpty() ? QString() : QLatin1Char('-') + wm);
}

const QString kAlertTitle = QStringLiteral("Kavren VFX");
const QString kFloatingTitle = QStringLiteral("Timeline");

// The main window's title: the editor's name with the project and composition after it.
bool isMainTitle(const QString& title) {
    return (title.startsWith(QStringLiteral("Kavren VFX \u2014")) ||
            title.startsWith(QStringLiteral("*Kavren VFX \u2014")));
}

// The title of the window that holds the keys, as the X server says: the manager's
// _NET_ACTIVE_WINDOW under a window manager, the input focus on a bare server.
QString keysWindow() {
    QByteArray out;
    if (windowManager().isEmpty()) {
        if (!RemoteEditor::run(QStringLiteral("xdotool"),
                               {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}, &out))
            return {};
        return QString::fromUtf8(out).trimmed();
    }
    const QString active = xActiveWindow();
    return active.isEmpty() ? QString() : xTitle(active);
}

// Waits until the window matching `is` holds the keys and has kept them for `holdMs`: a manager
// that hands them back to another window soon after would show within that time. The last
// holder seen goes to `seen`.
bool settlesOn(const std::function<bool(const QString&)>& is, QString* seen, int holdMs = 500) {
    const QDeadlineTimer deadline(8000);
    QDeadlineTimer held(holdMs);
    bool holding = false;
    while (!deadline.hasExpired()) {
        *seen = keysWindow();
        if (!is(*seen)) {
            holding = false;
        } else if (!holding) {
            holding = true;
            held.setRemainingTime(holdMs);
        } else if (held.hasExpired()) {
            return true;
        }
        QThread::msleep(40);
    }
    return false;
}

bool settlesOn(const QString& title, QString* seen, int holdMs = 500) {
    return settlesOn([&](const QString& t) { return t == title; }, seen, holdMs);
}

bool settlesOnMain(QString* seen, int holdMs = 500) { return settlesOn(isMainTitle, seen, holdMs); }

// After a sheet closed the keys must stay with its opener for longer: a manager that hands them
// to the window the sheet was transient for does so some time after the sheet went.
constexpr int kHoldAfterClosingMs = 1200;

std::optional<XWindow> xMainWindow() {
    for (const XWindow& w : xStacking())
        if (isMainTitle(w.title)) return w;
    return std::nullopt;
}

std::optional<Shown> windowTitled(const Screen& s, const QString& title) {
    for (const Shown& w : s.windows())
        if (w.field("title") == title) return w;
    return std::nullopt;
}

class SheetKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
        QDir().mkpath(shotFolder());
        editor_ = std::make_unique<RemoteEditor>(dir_.path(), shotFolder());
    }

    bool launch(const QStringList& arguments = {}) {
        if (!editor_->start(arguments)) return false;
        return editor_
            ->waitFor(
                [](const Screen& s) {
                    for (const Shown& w : s.windows())
                        if (isMainTitle(w.field("title"))) return !s.named(QStringLiteral("splash"));
                    return false;
                },
                30000)
            .has_value();
    }

    bool quit() {
        editor_->key(QStringLiteral("ctrl+q"));
        return editor_->waitForExit(20000);
    }

    // Floats the Timeline through its panel menu.
    bool undockTimeline() {
        const Screen shown = editor_->describe();
        const auto tab = shown.named(QStringLiteral("tab-timeline"));
        if (!tab) return false;
        const auto menuButton = shown.find([&](const Shown& w) {
            return w.name() == QStringLiteral("panelMenu") && std::abs(w.rect().center().y() - tab->centre().y()) <= 4;
        });
        if (!menuButton) return false;
        editor_->click(menuButton->centre());
        const auto undock = editor_->waitForWidget(
            [](const Shown& w) {
                return w.cls() == QStringLiteral("menuItem") && w.text() == QStringLiteral("Undock");
            },
            5000);
        if (!undock) return false;
        editor_->click(undock->centre());
        return editor_->waitFor([](const Screen& s) { return windowTitled(s, kFloatingTitle).has_value(); }, 10000)
            .has_value();
    }

    // Clicks `count` times into `window` (the main window or the floating panel) where no control
    // and no other window of the editor is: the main window's timecode, or a corner of the floating
    // panel outside the main window.
    void clickInto(const QString& window, int count = 1) {
        const Screen s = editor_->describe();
        std::optional<QPoint> spot;
        if (window == kFloatingTitle) {
            const auto floating = windowTitled(s, kFloatingTitle);
            const auto main = s.find([](const Shown& w) { return isMainTitle(w.field("title")); });
            ASSERT_TRUE(floating);
            const QRect f = floating->rect().adjusted(15, 15, -15, -15);
            // Well clear of the main window's frame as the manager draws it around its content.
            const QRect covered = main ? main->rect().adjusted(-30, -40, 30, 30) : QRect();
            for (const QPoint p : {f.bottomRight(), f.bottomLeft(), f.topRight(), f.topLeft()})
                if (!spot && !covered.contains(p)) spot = p;
        } else if (const auto timecode = s.named(QStringLiteral("timecode"))) {
            spot = timecode->centre();
        }
        ASSERT_TRUE(spot) << "nowhere to click in " << window.toStdString();
        if (count == 1) {
            editor_->click(*spot);
            return;
        }
        // As quickly as a person clicks again and again.
        RemoteEditor::run(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(spot->x()), QString::number(spot->y())});
        RemoteEditor::run(QStringLiteral("xdotool"),
                          {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                           QStringLiteral("--delay"), QStringLiteral("90"), QStringLiteral("1")});
    }

    // Gives the keys to `window` as a desktop's task list does, and waits until it holds them.
    void putKeysIn(const QString& window) {
        const bool main = window != kFloatingTitle;
        QString id;
        // A manager lists a window some time after it maps.
        for (QDeadlineTimer listed(10000); id.isEmpty() && !listed.hasExpired(); QThread::msleep(50))
            for (const XWindow& w : xStacking())
                if (id.isEmpty() && (main ? isMainTitle(w.title) : w.title == kFloatingTitle)) id = w.id;
        ASSERT_FALSE(id.isEmpty()) << "no X window for " << window.toStdString() << " among "
                                   << xStackingTitles().join(QStringLiteral(", ")).toStdString();
        // Without a window manager nothing activates a window: the X focus itself is set.
        RemoteEditor::run(
            QStringLiteral("xdotool"),
            {windowManager().isEmpty() ? QStringLiteral("windowfocus") : QStringLiteral("windowactivate"), id});
        QString seen;
        ASSERT_TRUE(main ? settlesOnMain(&seen) : settlesOn(kFloatingTitle, &seen))
            << window.toStdString() << " never held the keys: " << seen.toStdString();
    }

    bool sheetShows(const QString& title, bool shows) {
        return editor_->waitFor([&](const Screen& s) { return windowTitled(s, title).has_value() == shows; }, 10000)
            .has_value();
    }

    // Waits for the alert raised by a launch with a file that is not a project, checks that it
    // holds the keys, answers it with Return and checks that the main window takes them back.
    void answerTheLaunchAlert(const QString& step) {
        const auto alert = editor_->waitFor(
            [](const Screen& s) {
                const auto w = windowTitled(s, kAlertTitle);
                return w && w->cls() == QStringLiteral("QMessageBox");
            },
            10000);
        ASSERT_TRUE(alert) << "no alert for a file that is not a project";
        QString seen;
        EXPECT_TRUE(settlesOn(kAlertTitle, &seen)) << "the keys are with " << seen.toStdString();
        editor_->shot(step + QStringLiteral("-alert"));
        editor_->key(QStringLiteral("Return"));
        EXPECT_TRUE(sheetShows(kAlertTitle, false)) << "Return did not reach the alert";
        EXPECT_TRUE(settlesOnMain(&seen, kHoldAfterClosingMs)) << "the keys are with " << seen.toStdString();
        editor_->key(QStringLiteral("h"));
        EXPECT_TRUE(editor_
                        ->waitFor(
                            [](const Screen& s) {
                                const auto status = s.named(QStringLiteral("status"));
                                return status && status->text() == QStringLiteral("Hand Tool");
                            },
                            10000)
                        .has_value())
            << "the main window does not take keys after the alert";
    }

    QString writeNotes() {
        const QString notes = dir_.filePath(QStringLiteral("notes.txt"));
        QFile out(notes);
        if (out.open(QIODevice::WriteOnly)) out.write("These are notes, not a project.\n");
        return notes;
    }

    QTemporaryDir dir_;
    std::unique_ptr<RemoteEditor> editor_;
};

struct SheetCase {
    const char* chord;
    const char* title;
};

const SheetCase kSheets[] = {
    {"ctrl+comma", "Preferences"},
    {"ctrl+alt+shift+k", "Keyboard Shortcuts"},
    {"ctrl+y", "Solid Settings"},
};

// Each sheet, opened by its keys from the main window and from a floating panel, takes the keys
// and keeps them; Escape reaches it, and the keys go back to the window it was opened from.
TEST_F(SheetKeys, SheetsTakeTheKeysFromEitherWindowAndGiveThemBack) {
    ASSERT_TRUE(launch()) << "the main window never showed";
    ASSERT_TRUE(undockTimeline()) << "the Timeline did not float";
    QString seen;
    for (const QString& opener : {QStringLiteral("main"), kFloatingTitle}) {
        const bool fromMain = opener == QStringLiteral("main");
        for (const SheetCase& sheet : kSheets) {
            const QString title = QString::fromLatin1(sheet.title);
            SCOPED_TRACE((title + QStringLiteral(" from ") + opener).toStdString());
            ASSERT_NO_FATAL_FAILURE(putKeysIn(opener));
            editor_->key(QString::fromLatin1(sheet.chord));
            ASSERT_TRUE(sheetShows(title, true)) << "the sheet did not open";
            EXPECT_TRUE(settlesOn(title, &seen)) << "the keys are with " << seen.toStdString();
            editor_->shot(title.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("-from-") +
                          (fromMain ? QStringLiteral("main") : QStringLiteral("floating")));
            editor_->key(QStringLiteral("Escape"));
            ASSERT_TRUE(sheetShows(title, false)) << "Escape did not reach the sheet";
            EXPECT_TRUE(fromMain ? settlesOnMain(&seen, kHoldAfterClosingMs)
                                 : settlesOn(kFloatingTitle, &seen, kHoldAfterClosingMs))
                << "the keys went to " << seen.toStdString();
        }
    }
    EXPECT_TRUE(quit());
}

// A sheet opened from the main window keeps the keys when the user clicks once on the main
// window or on a floating panel while it is up, and when the user clicks the main window again and
// again.
TEST_F(SheetKeys, AClickElsewhereLeavesTheKeysWithTheSheet) {
    ASSERT_TRUE(launch()) << "the main window never showed";
    ASSERT_TRUE(undockTimeline()) << "the Timeline did not float";
    QString seen;
    struct Clicks {
        QString window;
        int count;
    };
    for (const Clicks& elsewhere :
         {Clicks{QStringLiteral("main"), 1}, Clicks{kFloatingTitle, 1}, Clicks{QStringLiteral("main"), 16}}) {
        SCOPED_TRACE((elsewhere.window + QLatin1Char(' ') + QString::number(elsewhere.count)).toStdString());
        ASSERT_NO_FATAL_FAILURE(putKeysIn(QStringLiteral("main")));
        editor_->key(QStringLiteral("ctrl+comma"));
        ASSERT_TRUE(sheetShows(QStringLiteral("Preferences"), true));
        ASSERT_TRUE(settlesOn(QStringLiteral("Preferences"), &seen)) << seen.toStdString();
        ASSERT_NO_FATAL_FAILURE(clickInto(elsewhere.window, elsewhere.count));
        EXPECT_TRUE(settlesOn(QStringLiteral("Preferences"), &seen)) << "the keys are with " << seen.toStdString();
        editor_->shot(QStringLiteral("preferences-after-%1-clicks-on-").arg(elsewhere.count) +
                      (elsewhere.window == kFloatingTitle ? QStringLiteral("floating") : QStringLiteral("main")));
        editor_->key(QStringLiteral("Escape"));
        ASSERT_TRUE(sheetShows(QStringLiteral("Preferences"), false)) << "Escape did not reach the sheet";
        EXPECT_TRUE(settlesOnMain(&seen, kHoldAfterClosingMs)) << "the keys went to " << seen.toStdString();
    }
    EXPECT_TRUE(quit());
}

// Started with a file that is not a project, with no floating panel and then with one restored:
// the alert takes the keys, Return answers it, and the main window has them afterwards.
TEST_F(SheetKeys, TheLaunchAlertTakesTheKeys) {
    const QString notes = writeNotes();
    ASSERT_TRUE(launch({notes})) << "the main window never showed";
    answerTheLaunchAlert(QStringLiteral("docked"));
    ASSERT_TRUE(undockTimeline()) << "the Timeline did not float";
    ASSERT_TRUE(quit());

    ASSERT_TRUE(launch({notes})) << "the main window never showed again";
    ASSERT_TRUE(editor_->waitFor([](const Screen& s) { return windowTitled(s, kFloatingTitle).has_value(); }, 10000))
        << "the Timeline did not come back floating";
    answerTheLaunchAlert(QStringLiteral("floating"));
    EXPECT_TRUE(quit());
}

// The question at quit about unsaved changes, asked from a floating panel: it takes the keys,
// Escape cancels the quit and the keys go back to the panel; asked again, Don't Save ends it.
TEST_F(SheetKeys, TheSaveQuestionAtQuitTakesTheKeys) {
    ASSERT_TRUE(launch()) << "the main window never showed";
    ASSERT_TRUE(undockTimeline()) << "the Timeline did not float";
    ASSERT_NO_FATAL_FAILURE(putKeysIn(QStringLiteral("main")));
    // A new null object: the project now has changes to save, which the main window's title marks.
    editor_->key(QStringLiteral("ctrl+alt+shift+y"));
    QString seen;
    ASSERT_TRUE(settlesOn([](const QString& title) { return title.startsWith(QLatin1Char('*')); }, &seen, 100))
        << "the project shows no changes: " << seen.toStdString();
    ASSERT_NO_FATAL_FAILURE(putKeysIn(kFloatingTitle));
    const auto question = [this] {
        return editor_->waitFor(
            [](const Screen& s) {
                const auto w = windowTitled(s, kAlertTitle);
                return w && w->cls() == QStringLiteral("QMessageBox");
            },
            10000);
    };
    editor_->key(QStringLiteral("ctrl+q"));
    ASSERT_TRUE(question()) << "no question about the changes";
    EXPECT_TRUE(settlesOn(kAlertTitle, &seen)) << "the keys are with " << seen.toStdString();
    editor_->shot(QStringLiteral("save-question"));
    editor_->key(QStringLiteral("Escape"));
    ASSERT_TRUE(sheetShows(kAlertTitle, false)) << "Escape did not reach the question";
    EXPECT_TRUE(settlesOn(kFloatingTitle, &seen, kHoldAfterClosingMs)) << "the keys went to " << seen.toStdString();

    editor_->key(QStringLiteral("ctrl+q"));
    const auto asked = question();
    ASSERT_TRUE(asked) << "no question the second time";
    EXPECT_TRUE(settlesOn(kAlertTitle, &seen)) << "the keys are with " << seen.toStdString();
    const auto dontSave = asked->find([](const Shown& w) {
        return w.cls() == QStringLiteral("QPushButton") && w.text() == QStringLiteral("Don\u2019t Save");
    });
    ASSERT_TRUE(dontSave);
    editor_->click(dontSave->centre());
    EXPECT_TRUE(editor_->waitForExit(20000)) << "Don't Save did not end the program";
}

// The title of the file panel, once one shows; empty when none does.
QString filePanel(RemoteEditor& editor) {
    QString title;
    editor.waitFor([&](const Screen& s) {
        for (const Shown& w : s.windows())
            if (w.cls() == QStringLiteral("QFileDialog")) title = w.field("title");
        return !title.isEmpty();
    });
    return title;
}

// One launched editor for the dialogs other than sheets and alerts, and for the user's clicks soon
// after a sheet.
class EveryDialog : public SheetKeys {
protected:
    // The editor runs as on a Debian desktop, where the toolkit's GTK platform theme is installed
    // with it and offers that toolkit's own file panels; GTK reads its settings' schemas from the
    // system's data folders.
    void SetUp() override {
        SheetKeys::SetUp();
        dataDirs_ = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
    }
    void TearDown() override {
        qunsetenv("QT_QPA_PLATFORMTHEME");
        qputenv("XDG_DATA_DIRS", dataDirs_);
    }

    void fileChoosersFromTheFloatingPanel();
    void dialogsFromASheet();
    void theUsersClickWinsOverTheHandBack();

private:
    QByteArray dataDirs_;
};

// The open and the save panel, opened by their keys from the floating panel, take the keys; Escape
// reaches them, and the keys go back to the panel. A file chosen for Open that is no project brings up an alert,
// whose keys go back to the floating panel too.
void EveryDialog::fileChoosersFromTheFloatingPanel() {
    QString seen;
    for (const char* chord : {"ctrl+o", "ctrl+shift+s"}) {
        SCOPED_TRACE(chord);
        ASSERT_NO_FATAL_FAILURE(putKeysIn(kFloatingTitle));
        editor_->key(QString::fromLatin1(chord));
        const QString panel = filePanel(*editor_);
        ASSERT_FALSE(panel.isEmpty()) << "no file panel";
        EXPECT_TRUE(settlesOn(panel, &seen)) << "the keys are with " << seen.toStdString();
        editor_->shot(QStringLiteral("file-panel-") + QString::fromLatin1(chord).replace(QLatin1Char('+'), '-'));
        editor_->key(QStringLiteral("Escape"));
        ASSERT_TRUE(editor_->waitFor([](const Screen& s) { return !s.named(QStringLiteral("fileNameEdit")); }))
            << "Escape did not reach the file panel";
        EXPECT_TRUE(settlesOn(kFloatingTitle, &seen, kHoldAfterClosingMs)) << "the keys went to " << seen.toStdString();
    }

    ASSERT_NO_FATAL_FAILURE(putKeysIn(kFloatingTitle));
    editor_->key(QStringLiteral("ctrl+o"));
    ASSERT_TRUE(editor_->chooseFile(writeNotes())) << "no file panel";
    ASSERT_TRUE(editor_->waitFor([](const Screen& s) { return windowTitled(s, kAlertTitle).has_value(); }))
        << "no alert for a file that is not a project";
    EXPECT_TRUE(settlesOn(kAlertTitle, &seen)) << "the keys are with " << seen.toStdString();
    editor_->shot(QStringLiteral("alert-after-open-from-floating"));
    editor_->key(QStringLiteral("Return"));
    ASSERT_TRUE(sheetShows(kAlertTitle, false)) << "Return did not reach the alert";
    EXPECT_TRUE(settlesOn(kFloatingTitle, &seen, kHoldAfterClosingMs)) << "the keys went to " << seen.toStdString();
}

// A dialog opened from a sheet gives the keys back to the sheet: Preferences' colour dialog for a
// label and its folder panel for the auto-save copy. Return then presses the sheet's Done.
void EveryDialog::dialogsFromASheet() {
    const QString prefs = QStringLiteral("Preferences");
    QString seen;
    struct FromSheet {
        const char* pane;
        std::function<bool(const Shown&)> opens;  // the control that opens the dialog
    };
    const FromSheet cases[] = {
        {"Labels", [](const Shown& w) { return w.cls() == QStringLiteral("ColorWell"); }},
        {"Auto-Save",
         [](const Shown& w) {
             return w.cls() == QStringLiteral("QPushButton") && w.text() == QStringLiteral("Choose");
         }},
    };
    for (const FromSheet& c : cases) {
        SCOPED_TRACE(c.pane);
        // After the launch, and after Done, the main window holds the keys.
        ASSERT_TRUE(settlesOnMain(&seen)) << "the keys are with " << seen.toStdString();
        editor_->key(QStringLiteral("ctrl+comma"));
        ASSERT_TRUE(sheetShows(prefs, true));
        const auto pane = editor_->waitForWidget([&](const Shown& w) {
            return w.cls() == QStringLiteral("itemRow") && w.text() == QString::fromUtf8(c.pane);
        });
        ASSERT_TRUE(pane);
        editor_->click(pane->centre());
        const auto opener = editor_->waitForWidget([&](const Shown& w) { return w.window() == prefs && c.opens(w); });
        ASSERT_TRUE(opener) << "nothing in the pane opens a dialog";
        const QStringList before = xStackingTitles();
        editor_->click(opener->centre());
        QString dialog;
        ASSERT_TRUE(editor_->waitFor([&](const Screen& s) {
            for (const Shown& w : s.windows())
                if (!before.contains(w.field("title"))) dialog = w.field("title");
            return !dialog.isEmpty();
        })) << "no dialog opened";
        EXPECT_TRUE(settlesOn(dialog, &seen)) << "the keys are with " << seen.toStdString();
        editor_->shot(QStringLiteral("dialog-from-preferences-") + QString::fromUtf8(c.pane).toLower());
        editor_->key(QStringLiteral("Escape"));
        ASSERT_TRUE(sheetShows(dialog, false)) << "Escape did not reach " << dialog.toStdString();
        EXPECT_TRUE(settlesOn(prefs, &seen, kHoldAfterClosingMs)) << "the keys went to " << seen.toStdString();
        editor_->key(QStringLiteral("Return"));
        EXPECT_TRUE(sheetShows(prefs, false)) << "Return did not press Done";
    }
}

// Soon after a sheet closed and handed the keys back to the floating panel, the user clicks the
// Project panel's search field and types: the field takes the letters, no command runs. A click on
// the main window's title bar as soon after leaves the keys with the main window too.
void EveryDialog::theUsersClickWinsOverTheHandBack() {
    const auto compSheet = [](const Screen& s) {
        for (const Shown& w : s.windows())
            if (w.field("title").startsWith(QStringLiteral("Composition"))) return true;
        return false;
    };
    const auto search = editor_->describe().find([](const Shown& w) {
        return w.cls() == QStringLiteral("QLineEdit") &&
               w.tip() == QStringLiteral("Search compositions, footage, and folders");
    });
    ASSERT_TRUE(search) << "no search field in the Project panel";
    QString seen;
    const bool managed = !windowManager().isEmpty();
    for (const bool titleBar : {false, true}) {
        if (titleBar && !managed) continue;  // only a manager draws title bars
        SCOPED_TRACE(titleBar ? "title bar" : "search field");
        ASSERT_NO_FATAL_FAILURE(putKeysIn(kFloatingTitle));
        editor_->key(QStringLiteral("ctrl+k"));
        ASSERT_TRUE(editor_->waitFor(compSheet)) << "no Composition Settings";
        ASSERT_TRUE(settlesOn([](const QString& t) { return t.startsWith(QStringLiteral("Composition")); }, &seen))
            << seen.toStdString();
        editor_->key(QStringLiteral("Escape"));
        ASSERT_TRUE(editor_->waitFor([&](const Screen& s) { return !compSheet(s); })) << "Escape did not close it";
        if (titleBar) {
            const auto main = xMainWindow();
            ASSERT_TRUE(main);
            const QRect content = xGeometry(main->id);
            editor_->click({content.center().x(), content.top() - xFrameExtents(main->id).top() / 2});
            EXPECT_TRUE(settlesOnMain(&seen, kHoldAfterClosingMs)) << "the keys went to " << seen.toStdString();
            continue;
        }
        editor_->click(search->centre());
        editor_->type(QStringLiteral("bn"));
        EXPECT_TRUE(editor_->waitFor([&](const Screen& s) {
            const auto field =
                s.find([&](const Shown& w) { return w.rect() == search->rect() && w.cls() == search->cls(); });
            return field && field->text() == QStringLiteral("bn");
        })) << "the search field did not take the letters";
        EXPECT_TRUE(settlesOnMain(&seen, kHoldAfterClosingMs)) << "the keys went to " << seen.toStdString();
        editor_->shot(QStringLiteral("search-typed-after-the-sheet"));
        editor_->key(QStringLiteral("Escape"));
    }
}

TEST_F(EveryDialog, TakesTheKeysAndGivesThemBackToItsOpener) {
    ASSERT_TRUE(launch()) << "the main window never showed";
    ASSERT_NO_FATAL_FAILURE(dialogsFromASheet());
    ASSERT_TRUE(undockTimeline()) << "the Timeline did not float";
    ASSERT_NO_FATAL_FAILURE(fileChoosersFromTheFloatingPanel());
    ASSERT_NO_FATAL_FAILURE(theUsersClickWinsOverTheHandBack());
    EXPECT_TRUE(quit());
}

}  // namespace sheet_focus_window_tests
}  // namespace kavren::testing
