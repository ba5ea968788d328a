#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/media/AtomicFile.h"
#include "model/project/ProjectFile.h"
#include "tests/app/settings/TestSettings.h"
#include "tests/app/state/ChildProcess.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace killed_write_leftovers_tests {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList everything(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

// The flush of the save in the child: says which file it was about to rename, then dies.
int dieBeforeTheRename(int fd) {
    tellParent("temporary", QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)));
    std::raise(SIGKILL);
    return 0;
}

constexpr const char* kKilledSave = "KilledWriteHelper.KilledWhileSaving";
constexpr const char* kKilledWriter = "KilledWriteHelper.KilledWhileWriting";
constexpr const char* kLiveWriter = "KilledWriteHelper.WritingUntilTold";

// Not tests of their own: the children of the tests below, each given a target.
// A save through the editor, killed between writing the project and renaming it into place.
TEST(KilledWriteHelper, KilledWhileSaving) {
    const char* target = childArgument();
    if (!target) GTEST_SKIP() << "run as a child only";
    StateHarness h;
    h.state->setProject(smallProject("Killed"));
    media::ScopedDiskCalls dying({&::write, &dieBeforeTheRename});
    h.state->write(QUrl::fromLocalFile(QString::fromUtf8(target)));
    ADD_FAILURE() << "still alive";
}

// A writer (as the export's movie writer uses) killed with half a file written.
TEST(KilledWriteHelper, KilledWhileWriting) {
    const char* target = childArgument();
    if (!target) GTEST_SKIP() << "run as a child only";
    media::AtomicFile file(target, media::MissingFolder::create);
    file.write("half a movie");
    tellParent("temporary", QString::fromStdString(file.temporaryPath()));
    std::raise(SIGKILL);
}

// A writer still at work: it holds its file until the parent closes its input.
TEST(KilledWriteHelper, WritingUntilTold) {
    const char* target = childArgument();
    if (!target) GTEST_SKIP() << "run as a child only";
    media::AtomicFile file(target, media::MissingFolder::create);
    file.write("still writing");
    tellParent("temporary", QString::fromStdString(file.temporaryPath()));
    char ignored = 0;
    while (std::fread(&ignored, 1, 1, stdin) == 1) {
    }
}

// Runs a child that leaves its temporary file beside `target` and returns that file's path.
QString leftoverOf(const char* helper, const QString& target) {
    auto child = startChild(QString::fromLatin1(helper), target);
    const QString temporary = awaitValue(*child, QStringLiteral("temporary"));
    EXPECT_TRUE(child->waitForFinished(60000));
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(QFile::exists(temporary)) << temporary.toStdString();
    return temporary;
}

// A save killed between write and rename leaves the earlier file whole and a hidden temporary file
// beside it; the next save or open of that project removes it.
TEST(KilledWriteLeftovers, TheNextSaveOrOpenRemovesWhatAKilledSaveLeft) {
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        QTemporaryDir dir;
        StateHarness h;
        AppState& s = *h.state;
        const QString path = dir.filePath(QStringLiteral("shot.kavrenvfx"));
        const QUrl url = QUrl::fromLocalFile(path);
        ASSERT_TRUE(s.write(url));
        const QByteArray earlier = contents(path);

        const QString leftover = leftoverOf(kKilledSave, path);
        EXPECT_EQ(QFileInfo(leftover).absolutePath(), dir.path());
        EXPECT_TRUE(fileName(leftover).startsWith(QStringLiteral(".shot.kavrenvfx.")));
        EXPECT_TRUE(contents(path) == earlier);

        if (save)
            EXPECT_TRUE(s.write(url));
        else
            s.open(url);
        ASSERT_TRUE(waitForDocuments(s));
        EXPECT_FALSE(s.errorMessage());
        EXPECT_EQ(everything(dir.path()), QStringList{QStringLiteral("shot.kavrenvfx")});
    }
}

// Opening a project also clears what killed exports left beside its render-queue outputs, but
// never the file of a writer still at work, neither there nor beside the project.
TEST(KilledWriteLeftovers, OpeningClearsKilledExportsButNotRunningWriters) {
    QTemporaryDir dir;
    const QString renders = dir.filePath(QStringLiteral("renders"));
    const QString killedOutput = renders + QStringLiteral("/killed.mov");
    const QString liveOutput = renders + QStringLiteral("/live.mov");
    const QString projectPath = dir.filePath(QStringLiteral("shot.kavrenvfx"));

    Project project = smallProject();
    for (const QString& output : {killedOutput, liveOutput}) {
        RenderItem item;
        item.id = Uuid::random();
        item.compID = project.compositions.front().id;
        item.outputPath = output.toStdString();
        item.status = "waiting";
        project.renderQueue.push_back(item);
    }
    {
        QFile f(projectPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(ProjectFile::data(project)));
    }

    const QString killed = leftoverOf(kKilledWriter, killedOutput);
    std::vector<std::unique_ptr<QProcess>> live;
    QStringList running;
    for (const QString& target : {liveOutput, projectPath}) {
        live.push_back(startChild(QString::fromLatin1(kLiveWriter), target));
        running.push_back(awaitValue(*live.back(), QStringLiteral("temporary")));
        ASSERT_TRUE(QFile::exists(running.back()));
    }

    StateHarness h;
    AppState& s = *h.state;
    s.open(QUrl::fromLocalFile(projectPath));
    ASSERT_TRUE(waitForDocuments(s));
    ASSERT_FALSE(s.errorMessage());
    EXPECT_FALSE(QFile::exists(killed));
    for (const QString& file : running) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    // A save while the other writer is at work leaves its file alone too.
    EXPECT_TRUE(s.write(QUrl::fromLocalFile(projectPath)));
    EXPECT_TRUE(QFile::exists(running[1]));

    for (auto& writer : live) {
        writer->closeWriteChannel();
        EXPECT_TRUE(writer->waitForFinished(60000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
    }
    EXPECT_EQ(everything(renders), QStringList{});
    EXPECT_EQ(everything(dir.path()), (QStringList{QStringLiteral("renders"), QStringLiteral("shot.kavrenvfx")}));
}

// An editor killed while it autosaved an untitled project leaves a hidden temporary file in the
// autosave folder, meant for a copy that may never be placed (or one that exists, whose name no new
// copy takes). The next editor's start, and each autosave into the folder, remove such files; never
// the file of a copy another editor is still writing, nor anything that is not an autosave's.
TEST(KilledWriteLeftovers, TheAutosaveFolderIsSweptAtStartAndBeforeEachAutosave) {
    enum class When { atStart, beforeAFirstCopy, beforeALaterCopy };
    const std::vector<std::pair<const char*, When>> whens{{"at start", When::atStart},
                                                          {"before a first copy", When::beforeAFirstCopy},
                                                          {"before a later copy", When::beforeALaterCopy}};
    for (const auto& [name, when] : whens) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString folder = dir.path();
        auto put = [&](const QString& file, const QByteArray& bytes) {
            QFile f(folder + QLatin1Char('/') + file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        const QByteArray earlier = QByteArray::fromStdString(ProjectFile::data(smallProject("Earlier")));
        put(QStringLiteral("Autosave.kavrenvfx"), earlier);
        put(QStringLiteral("Autosave 2.kavrenvfx"), earlier);
        put(QStringLiteral("notes.txt"), "mine");

        TestSettings settings;
        PreferencesStore preferences(settings.open());
        ShortcutStore shortcuts(settings.open());
        AppPreferences prefs = preferences.data();
        prefs.autoSaveFolder = folder.toStdString();
        preferences.setData(prefs);

        QStringList killed;
        QStringList kept;
        std::unique_ptr<QProcess> live;
        auto leaveFiles = [&] {
            for (const char* copy : {"Autosave 2.kavrenvfx", "Autosave 7.kavrenvfx"})
                killed.push_back(leftoverOf(kKilledWriter, folder + QLatin1Char('/') + QLatin1String(copy)));
            kept.push_back(leftoverOf(kKilledWriter, folder + QStringLiteral("/Shot.kavrenvfx")));
            live = startChild(QString::fromLatin1(kLiveWriter), folder + QStringLiteral("/Autosave 9.kavrenvfx"));
            kept.push_back(awaitValue(*live, QStringLiteral("temporary")));
        };

        if (when == When::atStart) leaveFiles();
        StateFakes fakes;
        AppState s(fakes.seams(preferences, shortcuts));
        ASSERT_TRUE(waitForDocuments(s));
        if (when == When::beforeALaterCopy) {
            s.autoSave();
            ASSERT_TRUE(waitForDocuments(s));
            ASSERT_TRUE(s.autoSaveCopy());
        }
        if (when != When::atStart) {
            leaveFiles();
            s.autoSave();
            ASSERT_TRUE(waitForDocuments(s));
            EXPECT_FALSE(s.errorMessage());
            EXPECT_EQ(s.autoSaveCopy(), QUrl::fromLocalFile(folder + QStringLiteral("/Autosave 3.kavrenvfx")));
        }
        for (const QString& file : killed) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
        for (const QString& file : kept) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_EQ(contents(folder + QStringLiteral("/Autosave 2.kavrenvfx")), earlier);
        EXPECT_EQ(contents(folder + QStringLiteral("/notes.txt")), "mine");

        live->closeWriteChannel();
        EXPECT_TRUE(live->waitForFinished(60000));
    }
}

}  // namespace killed_write_leftovers_tests
}  // namespace kavren::testing
