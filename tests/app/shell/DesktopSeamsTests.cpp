/*
 * Tests the shell's desktop-facing helpers: scheme-handler lookup in desktop association files,
 * the file panel's size and starting folder, the folders real file panels open in over a run of
 * commands and a restart, the splash and main window hand-off, and the steady clock.
 * AssociationFile writes one association file for the span of a case. PanelAnswer polls for the
 * next modal file panel and answers it as a person would. The file-panel walk runs its steps in
 * order over one DesktopFileDialogs, so each step's expected folder depends on choices made in
 * earlier steps; TestSettings keeps them on disk so a recreated runner still sees them.
 */
#include <set>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/shell/DesktopFileDialogs.h"
#include "app/shell/DesktopUrlOpener.h"
#include "app/shell/MainWindowShell.h"
#include "app/shell/SteadyClock.h"
#include "tests/app/settings/TestSettings.h"

namespace kavren::testing {
namespace desktop_seams_tests {

// Writes an association file under one of the desktop locations the test main points at a
// temporary folder, and removes it again.
class AssociationFile {
public:
    AssociationFile(const char* variable, const QString& relative, const QByteArray& contents)
        : path_(QString::fromLocal8Bit(qgetenv(variable)) + QLatin1Char('/') + relative) {
        // Creates missing parent folders, such as "applications" under the data folder, so that
        // nested relative paths can be written.
        QDir().mkpath(QFileInfo(path_).absolutePath());
        QFile f(path_);
        // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a
        // constructor; a failed write then shows up as a wrong lookup result.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    // Removal on destruction means each loop iteration sees only its own file, because the
    // previous case's file is gone before the next one is written.
    ~AssociationFile() { QFile::remove(path_); }

private:
    QString path_;
};

TEST(DesktopUrlOpener, FindsASchemeHandlerWhereverTheDesktopListsIt) {
    struct Case {
        const char* name;
        const char* variable;
        const char* file;
        QByteArray contents;
        bool found;
    };
    // The lookup is always for "kavrentest": "kavrentestx" checks that a longer scheme sharing the
    // prefix does not match, and a removed-only entry or an empty value counts as no handler.
    const std::vector<Case> cases{
        {"nothing listed", "XDG_CONFIG_HOME", "mimeapps.list", "[Default Applications]\n", false},
        {"user default", "XDG_CONFIG_HOME", "mimeapps.list",
         "[Default Applications]\nx-scheme-handler/kavrentest=encoder.desktop\n", true},
        {"added association", "XDG_CONFIG_HOME", "mimeapps.list",
         "[Added Associations]\nx-scheme-handler/kavrentest=encoder.desktop;\n", true},
        {"only removed", "XDG_CONFIG_HOME", "mimeapps.list",
         "[Removed Associations]\nx-scheme-handler/kavrentest=encoder.desktop;\n", false},
        {"empty value", "XDG_CONFIG_HOME", "mimeapps.list", "[Default Applications]\nx-scheme-handler/kavrentest=\n",
         false},
        {"another scheme", "XDG_CONFIG_HOME", "mimeapps.list",
         "[Default Applications]\nx-scheme-handler/kavrentestx=encoder.desktop\n", false},
        {"installed application cache", "XDG_DATA_DIRS", "applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/kavrentest=encoder.desktop;\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssociationFile file(c.variable, QString::fromLatin1(c.file), c.contents);
        EXPECT_EQ(DesktopUrlOpener::hasSchemeHandler(QStringLiteral("kavrentest")), c.found);
    }
}

TEST(DesktopFileDialogs, ThePanelIsRoomyWithinTheScreen) {
    struct Case {
        const char* name;
        QSize available;
        QSize panel;
    };
    // The expected sizes are 90% of the available width and height, capped at 880 by 540. For
    // example, 1280x560 gives 880x504, 800x480 gives 720x432, and an empty size falls back to the
    // cap.
    const std::vector<Case> cases{
        {"a large screen", {1920, 1050}, {880, 540}},
        {"the least main window's screen", {1100, 700}, {880, 540}},
        {"a short screen", {1280, 560}, {880, 504}},
        {"a small screen", {800, 480}, {720, 432}},
        {"unknown", {}, {880, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filePanelSize(c.available), c.panel);
    }
}

TEST(DesktopFileDialogs, ThePanelStartsInTheSuggestedThenTheRememberedFolderElseHome) {
    const std::set<QString> folders{QStringLiteral("/home/ann"), QStringLiteral("/home/ann/Saves"),
                                    QStringLiteral("/media/disk/Movies"), QStringLiteral("/")};
    // This stands in for the file system; cleaning the path lets "/home/ann/Saves/" count as the
    // folder it names.
    const auto isFolder = [&](const QString& path) { return folders.contains(QDir::cleanPath(path)); };
    struct Case {
        const char* name;
        QString suggested;
        QString remembered;
        QString home;
        QString start;
    };
    const QString home = QStringLiteral("/home/ann");
    const QString saves = QStringLiteral("/home/ann/Saves");
    const QString movies = QStringLiteral("/media/disk/Movies");
    // Only absolute folders that exist are taken, in the order suggested, remembered, home.
    // Relative paths such as "Saves" or "." fall through even though they name a folder, and with
    // no usable home the panel starts at "/".
    const std::vector<Case> cases{
        {"nothing suggested or remembered", {}, {}, home, home},
        {"the remembered folder", {}, movies, home, movies},
        {"a suggested folder wins over the remembered", saves, movies, home, saves},
        {"a suggested folder with a trailing slash", saves + QLatin1Char('/'), {}, home, saves},
        {"a suggested folder that is gone", QStringLiteral("/home/ann/Gone"), movies, home, movies},
        {"a suggestion relative to the working directory", QStringLiteral("Saves"), {}, home, home},
        {"a remembered folder that is gone", {}, QStringLiteral("/media/usb/Clips"), home, home},
        {"a remembered relative path", {}, QStringLiteral("."), home, home},
        {"no home folder", {}, {}, QStringLiteral("/home/nobody"), QStringLiteral("/")},
        {"an empty home", {}, {}, {}, QStringLiteral("/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filePanelStart(c.suggested, c.remembered, c.home, isFolder), c.start);
    }
}

// Answers the next file panel that shows: notes the folder it opened in and the name it proposes,
// then chooses `choice` (a file, or a folder for a folder panel) or, given none, cancels. Any other
// dialog that shows meanwhile (the panel refusing the choice) is closed and noted, so a failure
// never hangs the test.
class PanelAnswer {
public:
    // The 10 ms timer also fires inside the event loop that a modal panel spins, which is how
    // answer() runs while the call that opened the panel is still blocked.
    explicit PanelAnswer(QString choice) : choice_(std::move(choice)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start(10);
    }

    QString openedIn;
    QString proposedName;
    bool shown = false;
    bool refused = false;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        auto* panel = qobject_cast<QFileDialog*>(modal);
        // Once a panel has been answered, or while no file panel is modal, the only job left is
        // catching a dialog that appears after the panel. Such a dialog is taken as a refusal, and
        // both it and the panel are closed so the blocked call returns.
        if (shown || !panel) {
            if (auto* other = qobject_cast<QDialog*>(modal); other && shown) {
                refused = true;
                other->reject();
                if (panel) panel->reject();
            }
            return;
        }
        // Set first so that later ticks never answer this panel a second time.
        shown = true;
        openedIn = panel->directory().absolutePath();
        auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name) proposedName = name->text();
        // An empty choice cancels. A panel without a name field is also cancelled, because there
        // is nowhere to type the path.
        if (choice_.isEmpty() || !name) {
            panel->reject();
            return;
        }
        // As a person types a full path into the name field and presses Return; after this turn, so
        // that a dialog the panel raises meets this poll again.
        name->setText(choice_);
        QMetaObject::invokeMethod(
            panel, [panel] { static_cast<QDialog*>(panel)->accept(); }, Qt::QueuedConnection);
    }

    QString choice_;
    // The timer belongs to the object, so polling stops when each step's PanelAnswer goes out of
    // scope.
    QTimer poll_;
};

// Runs the rest of a test in `folder`, and goes back however the test ends.
struct WorkingDirectory {
    explicit WorkingDirectory(const QString& folder) { QDir::setCurrent(folder); }
    ~WorkingDirectory() { QDir::setCurrent(before); }
    // Not copyable, so the previous folder is restored exactly once.
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    // Member initializers run before the constructor body, so this holds the folder from before
    // the switch.
    const QString before = QDir::currentPath();
};

// Every panel opens in the folder of the last choice made in any of them, kept in the user settings
// across a restart, else in the home folder; a folder panel in the folder its field names; never in
// the working directory. Each step runs one panel of the one runner, as the commands do.
TEST(DesktopFileDialogs, EveryPanelOpensWhereTheUserLastChose) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = QDir::homePath();
    const QString work = root.filePath(QStringLiteral("started from"));
    const QString clips = root.filePath(QStringLiteral("Clips"));
    const QString saves = root.filePath(QStringLiteral("Saves"));
    // "started from/Saves" also exists, so the step with the relative suggestion "Saves" proves
    // that the working directory is ignored even when the path would resolve there.
    for (const QString& folder : {work, clips, saves, work + QStringLiteral("/Saves")}) QDir().mkpath(folder);
    const QString clip = clips + QStringLiteral("/clip.png");
    // An empty file is enough for the import step to pick a file that exists.
    QFile(clip).open(QIODevice::WriteOnly);
    const WorkingDirectory startedFrom(work);
    // Without this, a panel wrongly opening in the working directory could not be told apart from
    // one opening at home.
    ASSERT_NE(QDir::currentPath(), home);

    enum class Kind { open, openMany, save, folder };
    struct Step {
        const char* name;
        Kind kind;
        QString offered;  // the proposed name of a save panel, the suggested folder of a folder panel
        QString choice;   // empty: cancel
        QString openedIn;
        QString proposedName{};
        bool restart = false;
    };
    // The steps carry state forward. Importing Clips/clip.png makes the next open start in Clips,
    // and the runner recreated after the restart still starts there. Choosing Saves in a folder
    // panel moves the next open to Saves. The last step expects "a/b" to be proposed as "a-b".
    const std::vector<Step> steps{
        {"open, nothing remembered", Kind::open, {}, {}, home},
        {"import, nothing remembered", Kind::openMany, {}, {}, home},
        {"save as, nothing remembered",
         Kind::save,
         QStringLiteral("Night Shot.kavrenvfx"),
         {},
         home,
         QStringLiteral("Night Shot.kavrenvfx")},
        {"folder without a suggestion", Kind::folder, {}, {}, home},
        {"folder the field names", Kind::folder, saves, {}, saves},
        {"folder the field names, gone", Kind::folder, root.filePath(QStringLiteral("Gone")), {}, home},
        {"folder the field names relative to the working directory", Kind::folder, QStringLiteral("Saves"), {}, home},
        {"a cancelled panel remembers nothing", Kind::open, {}, {}, home},
        {"import chooses a clip", Kind::openMany, {}, clip, home},
        {"open after the import", Kind::open, {}, {}, clips},
        {"the render path after a restart",
         Kind::save,
         QStringLiteral("Comp1.mov"),
         {},
         clips,
         QStringLiteral("Comp1.mov"),
         true},
        {"the field's folder wins over the remembered", Kind::folder, saves, saves, saves},
        {"open after choosing a folder", Kind::open, {}, {}, saves},
        {"a folder named a slash",
         Kind::save,
         QStringLiteral("a/b.kavrenvfx"),
         {},
         saves,
         QStringLiteral("a-b.kavrenvfx")},
    };
    TestSettings settings;
    // settings.open() returns a separate settings object over the same file each time, which is
    // what lets the restart step read back what was saved.
    auto dialogs = std::make_unique<DesktopFileDialogs>(nullptr, settings.open());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A fresh runner over the same settings file, as after quitting and starting again.
        if (step.restart) dialogs = std::make_unique<DesktopFileDialogs>(nullptr, settings.open());
        // Built before the call, so that its timer is already running when the modal panel blocks.
        const PanelAnswer answer(step.choice);
        QString chosen;
        switch (step.kind) {
        case Kind::open: chosen = dialogs->openFile(QStringLiteral("Open"), {}).value_or(QUrl()).toLocalFile(); break;
        case Kind::openMany: {
            const QList<QUrl> files = dialogs->openFiles(QStringLiteral("Import"), {});
            chosen = files.isEmpty() ? QString() : files.front().toLocalFile();
            break;
        }
        case Kind::save:
            chosen = dialogs->saveFile(QStringLiteral("Save"), {}, step.offered).value_or(QUrl()).toLocalFile();
            break;
        case Kind::folder: chosen = dialogs->openFolder(QString(), step.offered).value_or(QString()); break;
        }
        // Fatal, because with no panel shown the folder and choice checks below would compare
        // against empty strings.
        ASSERT_TRUE(answer.shown) << "no panel showed";
        EXPECT_FALSE(answer.refused) << "the panel refused the choice";
        EXPECT_EQ(answer.openedIn, step.openedIn);
        if (step.kind == Kind::save) {
            EXPECT_EQ(answer.proposedName, step.proposedName);
        }
        // When the panel is cancelled, both the result and the choice are empty; cleanPath absorbs
        // trailing-slash differences.
        EXPECT_EQ(QDir::cleanPath(chosen), QDir::cleanPath(step.choice));
    }
    // The folder gone, the panel opens at home again.
    QDir(saves).removeRecursively();
    // With Saves removed, the remembered folder no longer exists, so the lookup falls back to
    // home.
    const PanelAnswer answer({});
    dialogs->openFile(QStringLiteral("Open"), {});
    EXPECT_EQ(answer.openedIn, home);
}

TEST(DesktopUrlOpener, AnUnhandledSchemeIsNotReportedAsOpened) {
    DesktopUrlOpener opener;
    // The scheme is not listed anywhere, so open returns false instead of reporting success.
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("kavrennowhere://enqueue?source=%2Ftmp%2Fa.mov"))));
}

TEST(MainWindowShell, ClosesTheSplashOnceAndRaisesTheMainWindowEveryTime) {
    QWidget main;
    QWidget splash;
    splash.show();
    MainWindowShell shell;
    shell.setMainWindow(&main);
    shell.setSplash(&splash);
    // The second call below shows that the shell forgets the splash after this first close: the
    // re-shown splash stays visible and only the main window is raised.
    shell.closeAndRevealMain();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(main.isVisible());
    // Forgotten after closing: showing it again is no business of the shell.
    splash.show();
    main.hide();
    shell.closeAndRevealMain();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(splash.isVisible());
}

TEST(MainWindowShell, WithoutWindowsDoesNothing) {
    MainWindowShell shell;
    // With neither window set, the call must simply return; SUCCEED records that the test got this
    // far.
    shell.closeAndRevealMain();
    SUCCEED();
}

TEST(SteadyClock, NeverGoesBack) {
    SteadyClock clock;
    const double a = clock.now();
    // Two successive readings must never decrease, although they may be equal.
    const double b = clock.now();
    EXPECT_LE(a, b);
}

}  // namespace desktop_seams_tests
}  // namespace kavren::testing
