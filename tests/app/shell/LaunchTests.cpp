/*
 * Tests the launch path that turns command-line arguments into file URLs, queues them to open on a
 * later turn of the event loop, and decides what reopening the app shows. openFileArguments and
 * reopenChoice are pure functions checked with case tables. queueOpenFiles is checked through a
 * StateHarness, polling with qWaitFor until the state reacts.
 */
#include <vector>

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/shell/Launch.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace launch_tests {

// The first argument is skipped as the program's name, and arguments starting with "-" are skipped
// too. Relative paths are resolved against cwd, so "../p" ends up in cwd's parent folder. File
// URLs are kept as they are, and several paths keep their order.
TEST(OpenFileArguments, PathsAfterTheProgramsNameOptionsSkipped) {
    struct Case {
        const char* name;
        QStringList arguments;
        QList<QUrl> expected;
    };
    // A fixed working directory gives relative paths a known result; no file here has to exist.
    const QString cwd = QStringLiteral("/home/ana/shots");
    const std::vector<Case> cases{
        {"none", {"kavrenvfx"}, {}},
        {"absolute", {"kavrenvfx", "/tmp/a b.kavrenvfx"}, {QUrl::fromLocalFile("/tmp/a b.kavrenvfx")}},
        {"relative", {"kavrenvfx", "../p.kavrenvfx"}, {QUrl::fromLocalFile("/home/ana/p.kavrenvfx")}},
        {"file url", {"kavrenvfx", "file:///tmp/x.kavrenvfx"}, {QUrl("file:///tmp/x.kavrenvfx")}},
        {"options skipped",
         {"kavrenvfx", "--verbose", "-x", "a.kavrenvfx"},
         {QUrl::fromLocalFile("/home/ana/shots/a.kavrenvfx")}},
        {"several",
         {"kavrenvfx", "/a.kavrenvfx", "/b.kavrenvfx"},
         {QUrl::fromLocalFile("/a.kavrenvfx"), QUrl::fromLocalFile("/b.kavrenvfx")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openFileArguments(c.arguments, cwd), c.expected);
    }
}

// The file holds plain text rather than a project, so opening it fails and sets an error message.
TEST(OpenFile, OpensOnALaterTurnAndReportsAFileItCannotRead) {
    StateHarness h;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    file.close();
    queueOpenFiles(*h.state, {QUrl::fromLocalFile(path)});
    // Not inside the call: the file is read once the event loop turns.
    EXPECT_FALSE(h.state->errorMessage().has_value());
    // Polls for up to 5000 ms while the event loop runs, until the queued open has happened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.state->errorMessage().has_value(); }, 5000));
    EXPECT_TRUE(h.state->errorMessage()->contains(QStringLiteral("couldn\u2019t be opened")));
}

// The test writes a named project to a file, then newProject returns the state to the splash.
// Queueing that file during the splash opens it, which shows up as the project's name changing.
TEST(OpenFile, AProjectHandedOverDuringTheSplashOpens) {
    StateHarness h;
    QTemporaryDir folder;
    const QUrl url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("shot.kavrenvfx")));
    Project project = smallProject("Handed");
    project.name = "Handed over";
    h.state->setProject(project);
    ASSERT_TRUE(h.state->write(url));
    // The assertion below relies on newProject leaving the phase at splash.
    h.state->newProject();
    ASSERT_EQ(h.state->phase(), AppPhase::splash);
    queueOpenFiles(*h.state, {url});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.state->project().name == "Handed over"; }, 5000));
    EXPECT_FALSE(h.state->errorMessage().has_value());
}

// During the splash the choice is the splash, whatever windows exist. In the workspace it raises
// the index of the first window that can become main; for {false, true, true} that is 1. With no
// such window, the choice is left to the desktop.
TEST(Reopen, TheChoiceFollowsThePhaseAndTheWindows) {
    struct Case {
        const char* name;
        AppPhase phase;
        std::vector<bool> canBecomeMain;
        ReopenChoice expected;
    };
    const std::vector<Case> cases{
        {"during the splash", AppPhase::splash, {true}, ReopenChoice::splash()},
        {"first main-capable window", AppPhase::workspace, {false, true, true}, ReopenChoice::raise(1)},
        {"no window can become main", AppPhase::workspace, {false, false}, ReopenChoice::leftToTheDesktop()},
        {"no windows", AppPhase::workspace, {}, ReopenChoice::leftToTheDesktop()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reopenChoice(c.phase, c.canBecomeMain), c.expected);
    }
}

}  // namespace launch_tests
}  // namespace kavren::testing
