/*
 * Tests autosave in two parts: the timer that the preferences arm, and where each autosave writes.
 * A project with its own file is written in place. An untitled project gets a numbered copy in the
 * autosave folder instead, and the project stays untitled and modified. Each test sets preferences
 * on a StateHarness, calls autoSave, waits with waitForDocuments, and then checks status, fileURL,
 * autoSaveCopy and the files on disk. Copies are named "Autosave.kavrenvfx", then "Autosave
 * 2.kavrenvfx" and so on, taking the first free name.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/project/ProjectFile.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace auto_save_tests {

// An empty folder leaves the stored autosave folder as it was, so timer-only tests need not pick
// one. setData is what makes the state re-arm its timer, as the timer tests below rely on.
void setAutoSave(StateHarness& h, bool enabled, double minutes, const QString& folder = {}) {
    AppPreferences prefs = h.preferences->data();
    prefs.autoSaveEnabled = enabled;
    prefs.autoSaveMinutes = minutes;
    if (!folder.isEmpty()) prefs.autoSaveFolder = folder.toStdString();
    h.preferences->setData(prefs);
}

// An unreadable or missing file yields marker bytes rather than an empty array, so a comparison
// against expected contents fails instead of passing by accident.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Parses the file back into a Project and returns only its name; the tests tell which edit a file
// holds by the name they gave it before each autosave.
std::string savedName(const QString& path) { return ProjectFile::project(contents(path).toStdString()).name; }

// Minutes become a millisecond interval: 1 gives 60000 and 1.5 gives 90000. Anything under a
// minute, zero, negative or NaN leaves the timer stopped. 1e9 minutes is 6e13 ms, past what an int
// interval holds, so it is expected to clamp to INT_MAX, as is infinity.
TEST(AutoSaveTimer, ArmedFromThePreferences) {
    constexpr int longest = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        bool enabled;
        double minutes;
        bool active;
        int interval;
    };
    const std::vector<Case> cases{
        {"off", false, 20, false, 0},
        {"under a minute", true, 0.5, false, 0},
        {"exactly a minute", true, 1, true, 60000},
        {"twenty minutes", true, 20, true, 1200000},
        {"fractional minutes", true, 1.5, true, 90000},
        {"zero", true, 0, false, 0},
        {"negative", true, -5, false, 0},
        {"NaN", true, std::nan(""), false, 0},
        {"beyond what a timer waits", true, 1e9, true, longest},
        {"infinite", true, std::numeric_limits<double>::infinity(), true, longest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        setAutoSave(h, c.enabled, c.minutes);
        EXPECT_EQ(h.state->autoSaveTimer().isActive(), c.active);
        if (c.active) {
            EXPECT_EQ(h.state->autoSaveTimer().interval(), c.interval);
            // A repeating timer, so autosave keeps recurring rather than firing once.
            EXPECT_FALSE(h.state->autoSaveTimer().isSingleShot());
        }
    }
}

TEST(AutoSaveTimer, ReArmedOnEveryChangeAndSwitchedOff) {
    StateHarness h;
    QTimer& timer = h.state->autoSaveTimer();
    setAutoSave(h, true, 2);
    ASSERT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 120000);

    // Changing the minutes re-arms at the new interval: 3 minutes gives 180000 ms.
    setAutoSave(h, true, 3);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 180000);

    // Turning autosave off stops the timer, and turning it back on restarts it.
    setAutoSave(h, false, 3);
    EXPECT_FALSE(timer.isActive());
    setAutoSave(h, true, 3);
    EXPECT_TRUE(timer.isActive());

    // Any stored preference restarts it, not only the autosave ones.
    AppPreferences prefs = h.preferences->data();
    // undoLevels has nothing to do with autosave; the timer is still expected to stay active at
    // the same interval after this store.
    prefs.undoLevels = 7;
    h.preferences->setData(prefs);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 180000);
}

TEST(AutoSaveTimer, ItsTimeoutOnlyQueuesTheSave) {
    QTemporaryDir dir;
    StateHarness h;
    setAutoSave(h, true, 1, dir.path());
    // Emits the timer's timeout signal directly instead of waiting a real minute.
    ASSERT_TRUE(QMetaObject::invokeMethod(&h.state->autoSaveTimer(), "timeout"));
    // Checked before events run: the project still has no file right after the signal.
    EXPECT_FALSE(h.state->fileURL());
    // Only after the event loop runs and the documents settle does the copy show up, so the
    // timeout is expected to queue the save rather than perform it inside the signal.
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitForDocuments(*h.state));
    EXPECT_EQ(h.state->status(), "Auto-saved a copy");
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Autosave.kavrenvfx"))));
}

// Goes through setProject so the change counts as an edit and the project becomes modified.
void renameProject(AppState& s, const std::string& name) {
    Project edited = s.project();
    edited.name = name;
    s.setProject(edited);
}

// The copy keeps the work of a project the user never saved, but it is the autosave's alone: the
// project stays untitled and modified, so Save asks where and closing asks about the changes.
TEST(AutoSave, AnUntitledProjectsCopyIsTheAutosavesOwnNotItsFile) {
    QTemporaryDir dir;
    StateHarness h;
    AppState& s = *h.state;
    setAutoSave(h, true, 20, dir.path());
    const QString copy = dir.filePath(QStringLiteral("Autosave.kavrenvfx"));
    renameProject(s, "First state");
    ASSERT_TRUE(s.isModified());

    s.autoSave();
    ASSERT_TRUE(waitForDocuments(s));
    // "a copy" in the status marks that the write went to the autosave folder and not to a file of
    // the project's own.
    EXPECT_EQ(s.status(), "Auto-saved a copy");
    EXPECT_EQ(s.autoSaveCopy(), QUrl::fromLocalFile(copy));
    EXPECT_EQ(savedName(copy), "First state");
    // The copy is never adopted as the project's file, and the project stays modified.
    EXPECT_FALSE(s.fileURL());
    EXPECT_TRUE(s.isModified());

    // Later autosaves go to the same copy.
    renameProject(s, "Second state");
    s.autoSave();
    ASSERT_TRUE(waitForDocuments(s));
    // The second write updates the existing copy, so the status no longer says "a copy" and no
    // second numbered file appears.
    EXPECT_EQ(s.status(), "Auto-saved");
    EXPECT_EQ(savedName(copy), "Second state");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Autosave.kavrenvfx")});
    EXPECT_FALSE(s.fileURL());
    EXPECT_TRUE(s.isModified());
    EXPECT_FALSE(s.errorMessage());

    // Save asks where; a cancel writes nothing and the project stays unsaved.
    s.perform(CommandID::save);
    ASSERT_EQ(h.dialogs.requests.size(), 1u);
    EXPECT_EQ(h.dialogs.requests[0].kind, "save");
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_FALSE(s.fileURL());
    EXPECT_TRUE(s.isModified());
    // So does closing.
    h.savePrompt.answers = {SaveChoice::cancel};
    EXPECT_FALSE(s.askToSaveChanges());
    EXPECT_EQ(h.savePrompt.questions, QStringList{QStringLiteral("Save changes to \u201CSecond state\u201D?")});

    // Saved where the user says, the project has its file, and autosaves go there, not to the copy.
    const QString own = dir.filePath(QStringLiteral("Own.kavrenvfx"));
    h.dialogs.answers = {QUrl::fromLocalFile(own)};
    s.perform(CommandID::save);
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.fileURL(), QUrl::fromLocalFile(own));
    EXPECT_FALSE(s.isModified());
    renameProject(s, "Third state");
    s.autoSave();
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.status(), "Auto-saved");
    EXPECT_EQ(savedName(own), "Third state");
    // The copy keeps the last state it received and is not touched once the project has a file.
    EXPECT_EQ(savedName(copy), "Second state");
}

// An autosave that comes while the Save As panel is up (the panel runs the event loop) leaves the
// project untitled when the panel is cancelled, and the chosen file its file when it is confirmed.
TEST(AutoSave, AnAutosaveWhileTheSaveAsPanelIsUpIsNotTheFile) {
    // whileUp runs while the stub panel is up, so the autosave lands in the middle of saveAs.
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        QTemporaryDir dir;
        StateHarness h;
        AppState& s = *h.state;
        setAutoSave(h, true, 20, dir.path());
        renameProject(s, "Edited");
        const QUrl chosen = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Chosen.kavrenvfx")));
        if (confirmed) h.dialogs.answers = {chosen};
        h.dialogs.whileUp = [&s] {
            s.autoSave();
            ASSERT_TRUE(waitForDocuments(s));
        };
        s.saveAs();
        h.dialogs.whileUp = nullptr;
        ASSERT_TRUE(waitForDocuments(s));
        // Either way the autosave wrote its copy during the panel.
        EXPECT_EQ(s.autoSaveCopy(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("Autosave.kavrenvfx"))));
        if (confirmed) {
            EXPECT_EQ(s.fileURL(), chosen);
            EXPECT_FALSE(s.isModified());
            EXPECT_EQ(savedName(chosen.toLocalFile()), "Edited");
            continue;
        }
        EXPECT_EQ(s.status(), "Auto-saved a copy");
        EXPECT_FALSE(s.fileURL());
        EXPECT_TRUE(s.isModified());
        // Save asks again because the project is still untitled, which makes the second dialog
        // request.
        s.perform(CommandID::save);
        EXPECT_EQ(h.dialogs.requests.size(), 2u);
    }
}

// New and open start a project of their own: its autosaves never write over the copy of the one
// before, which keeps that work.
TEST(AutoSave, ANewOrOpenedProjectGetsACopyOfItsOwn) {
    // Starts from one untitled project that already owns "Autosave.kavrenvfx", then switches to a
    // new or opened project.
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "open" : "new");
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("copies")));
        const QString copies = dir.filePath(QStringLiteral("copies"));
        StateHarness h;
        AppState& s = *h.state;
        setAutoSave(h, true, 20, copies);
        renameProject(s, "Before");
        s.autoSave();
        ASSERT_TRUE(waitForDocuments(s));
        const QString first = copies + QStringLiteral("/Autosave.kavrenvfx");
        ASSERT_EQ(s.autoSaveCopy(), QUrl::fromLocalFile(first));

        if (opened) {
            Project other = smallProject();
            other.name = "Opened";
            QFile f(dir.filePath(QStringLiteral("Other.kavrenvfx")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString(ProjectFile::data(other)));
            f.close();
            s.open(QUrl::fromLocalFile(f.fileName()));
            ASSERT_TRUE(waitForDocuments(s));
            // An opened project with a file of its own has no copy; without it, it would get one.
            EXPECT_FALSE(s.autoSaveCopy());
            // Drops the opened file so the project is untitled again, which forces the next
            // autosave into a copy.
            s.setFileURL(std::nullopt);
        } else {
            s.newProject();
        }
        EXPECT_FALSE(s.autoSaveCopy());
        renameProject(s, "After");
        s.autoSave();
        ASSERT_TRUE(waitForDocuments(s));
        // The first copy still exists and holds "Before", so the new project takes the next free
        // name.
        EXPECT_EQ(s.autoSaveCopy(), QUrl::fromLocalFile(copies + QStringLiteral("/Autosave 2.kavrenvfx")));
        EXPECT_EQ(savedName(first), "Before");
        EXPECT_EQ(savedName(copies + QStringLiteral("/Autosave 2.kavrenvfx")), "After");
    }
}

// A copy removed or replaced by someone else since it was written is left to them: the next
// autosave makes a copy under the first free name again.
TEST(AutoSave, ACopyChangedOnDiskIsNotWrittenOver) {
    // next is the name the following autosave is expected to take once the copy has changed on
    // disk.
    struct Case {
        const char* name;
        void (*apply)(const QString& path);
        QString next;
    };
    const std::vector<Case> cases{
        {"removed", [](const QString& path) { QFile::remove(path); }, QStringLiteral("Autosave.kavrenvfx")},
        {"replaced",
         [](const QString& path) {
             QFile::remove(path);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray::fromStdString(ProjectFile::data(smallProject("Theirs"))));
         },
         QStringLiteral("Autosave 2.kavrenvfx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        StateHarness h;
        AppState& s = *h.state;
        setAutoSave(h, true, 20, dir.path());
        s.autoSave();
        ASSERT_TRUE(waitForDocuments(s));
        const QString copy = dir.filePath(QStringLiteral("Autosave.kavrenvfx"));
        ASSERT_EQ(s.autoSaveCopy(), QUrl::fromLocalFile(copy));
        c.apply(copy);
        // Empty when the copy was removed; otherwise these are the other party's bytes, which must
        // survive.
        const QByteArray theirs = QFile::exists(copy) ? contents(copy) : QByteArray();
        renameProject(s, "Mine");
        s.autoSave();
        ASSERT_TRUE(waitForDocuments(s));
        EXPECT_EQ(s.status(), "Auto-saved a copy");
        // Removed frees the plain name again; replaced keeps it taken by their file, so the copy
        // moves on to 2.
        EXPECT_EQ(s.autoSaveCopy(), QUrl::fromLocalFile(dir.filePath(c.next)));
        EXPECT_EQ(savedName(dir.filePath(c.next)), "Mine");
        if (!theirs.isEmpty()) {
            EXPECT_TRUE(contents(copy) == theirs);
        }
    }
}

// Names are tried as the plain name first, then 2, 3 and so on, and the first one not on disk is
// used. With the plain name and 3 present, 2 fills the gap; with only 2 present, the plain name is
// still free.
TEST(AutoSave, AnotherUntitledProjectTakesTheFirstFreeNumber) {
    struct Case {
        const char* name;
        QStringList existing;
        QString expected;
    };
    const std::vector<Case> cases{
        {"the plain name is free", {}, QStringLiteral("Autosave.kavrenvfx")},
        {"the plain name is taken", {QStringLiteral("Autosave.kavrenvfx")}, QStringLiteral("Autosave 2.kavrenvfx")},
        {"2 is taken too",
         {QStringLiteral("Autosave.kavrenvfx"), QStringLiteral("Autosave 2.kavrenvfx")},
         QStringLiteral("Autosave 3.kavrenvfx")},
        {"a gap is filled",
         {QStringLiteral("Autosave.kavrenvfx"), QStringLiteral("Autosave 3.kavrenvfx")},
         QStringLiteral("Autosave 2.kavrenvfx")},
        {"a numbered file alone does not count",
         {QStringLiteral("Autosave 2.kavrenvfx")},
         QStringLiteral("Autosave.kavrenvfx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const QString& name : c.existing) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("earlier project");
        }
        StateHarness h;
        setAutoSave(h, true, 20, dir.path());
        h.state->autoSave();
        ASSERT_TRUE(waitForDocuments(*h.state));
        EXPECT_EQ(h.state->autoSaveCopy(), QUrl::fromLocalFile(dir.filePath(c.expected)));
        EXPECT_FALSE(h.state->fileURL());
        EXPECT_EQ(h.state->status(), "Auto-saved a copy");
        // Existing files are never written over, whatever their contents.
        for (const QString& name : c.existing) EXPECT_EQ(contents(dir.filePath(name)), "earlier project");
    }
}

TEST(AutoSave, AProjectWithAFileIsWrittenThereEvenWhenACopyExists) {
    QTemporaryDir dir;
    StateHarness h;
    AppState& s = *h.state;
    setAutoSave(h, true, 20, dir.path());
    const QString own = dir.filePath(QStringLiteral("Own.kavrenvfx"));
    // Setting a file URL directly stands in for a saved project; the autosave folder is set too,
    // yet no copy is made.
    s.setFileURL(QUrl::fromLocalFile(own));
    s.autoSave();
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.status(), "Auto-saved");
    EXPECT_EQ(s.fileURL(), QUrl::fromLocalFile(own));
    // Only the project's own file exists, which shows that no copy was written beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Own.kavrenvfx")});
}

TEST(AutoSave, AFailedWriteIsNotReportedAsSaved) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no such folder"));
    struct Case {
        const char* name;
        std::optional<QUrl> file;
    };
    const std::vector<Case> cases{
        {"untitled, folder missing", std::nullopt},
        {"with a file in a missing folder", QUrl::fromLocalFile(missing + QStringLiteral("/Own.kavrenvfx"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        // Both cases point at a folder that does not exist: the copy's folder for the untitled
        // case, and the file's parent for the other.
        setAutoSave(h, true, 20, missing);
        s.setFileURL(c.file);
        s.setStatus(QStringLiteral("Before"));
        s.autoSave();
        ASSERT_TRUE(waitForDocuments(s));
        ASSERT_TRUE(waitForDocuments(s));
        // A failed write leaves the earlier status untouched, sets the generic error, assigns no
        // copy and does not create the missing folder.
        EXPECT_EQ(s.status(), "Before");
        EXPECT_EQ(s.errorMessage(), QStringLiteral("The project couldn\u2019t be saved."));
        EXPECT_EQ(s.fileURL(), c.file);
        EXPECT_FALSE(s.autoSaveCopy());
        EXPECT_FALSE(QDir(missing).exists());
    }
}

}  // namespace auto_save_tests
}  // namespace kavren::testing
