// Saves, autosaves and opens run on the documents' thread while the editor goes on editing: what
// each leaves in the file and in the editor when edits, other saves or a close come in between.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/media/AtomicFile.h"
#include "model/project/ProjectFile.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace documents_in_flight_tests {

const QString saveFailed = QStringLiteral("The project couldn\u2019t be saved.");
const QString openFailed = QStringLiteral("That file couldn\u2019t be opened as a Kavren VFX project.");

Project named(Project project, const std::string& name) {
    project.name = name;
    return project;
}

// Over the state's default project, which counts as saved.
class DocumentsInFlight : public ::testing::Test, protected ProjectFolder {
protected:
    // An edit with its undo step, as a user's rename of the project would make.
    void editName(const std::string& name) {
        s.pushUndo(QStringLiteral("edit"));
        s.setProject(named(s.project(), name));
    }

    StateHarness h;
    AppState& s = *h.state;
};

TEST_F(DocumentsInFlight, AnEditDuringASaveStaysUnsavedAndTheFileHoldsTheSnapshot) {
    editName("At the save");
    const Project asked = s.project();
    const QUrl url = file("shot.kavrenvfx");
    s.saveTo(url);
    // The command returns before the outcome: nothing is published yet.
    EXPECT_TRUE(s.documentsPending());
    EXPECT_TRUE(s.isModified());
    editName("During the save");
    const Project edited = s.project();

    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(readBack(url), asked);
    EXPECT_EQ(s.project(), edited);
    EXPECT_TRUE(s.isModified());
    EXPECT_EQ(s.fileURL(), url);
    EXPECT_EQ(s.status(), "Saved shot.kavrenvfx");
    EXPECT_FALSE(s.errorMessage());
    // The saved point is the snapshot: undoing the later edit reaches it.
    s.undo();
    EXPECT_FALSE(s.isModified());
}

// What the writer's calls saw: the thread each came from and the saves' marker names in order.
namespace recordedDisk {
std::mutex mutex;
std::vector<std::thread::id> threads;
std::vector<std::string> names;

ssize_t write(int fd, const void* data, size_t size) {
    {
        const std::string_view bytes(static_cast<const char*>(data), size);
        std::lock_guard lock(mutex);
        threads.push_back(std::this_thread::get_id());
        for (const char* name : {"first-save", "second-save"})
            if (bytes.find(name) != std::string_view::npos) names.emplace_back(name);
    }
    return ::write(fd, data, size);
}

int fsync(int fd) {
    {
        std::lock_guard lock(mutex);
        threads.push_back(std::this_thread::get_id());
    }
    return ::fsync(fd);
}
}  // namespace recordedDisk

TEST_F(DocumentsInFlight, ASecondSaveWaitsForTheFirstAndTheFileEndsWithTheLatest) {
    const QUrl url = file("shot.kavrenvfx");
    {
        media::ScopedDiskCalls recorded({&recordedDisk::write, &recordedDisk::fsync});
        editName("first-save");
        s.saveTo(url);
        editName("second-save");
        s.saveTo(url);
        ASSERT_TRUE(waitForDocuments(s));
    }
    EXPECT_EQ(readBack(url), s.project());
    EXPECT_FALSE(s.isModified());
    EXPECT_EQ(s.status(), "Saved shot.kavrenvfx");
    // One writer after the other, both off the GUI thread.
    EXPECT_EQ(recordedDisk::names, (std::vector<std::string>{"first-save", "second-save"}));
    ASSERT_FALSE(recordedDisk::threads.empty());
    for (const std::thread::id& id : recordedDisk::threads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, recordedDisk::threads.front());
    }
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), QStringList{"shot.kavrenvfx"});
}

TEST_F(DocumentsInFlight, AFailedSaveDuringEditsAlertsAndMarksNothingSaved) {
    const QUrl url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("no such folder/shot.kavrenvfx")));
    editName("At the save");
    s.setStatus(QStringLiteral("Before"));
    s.saveTo(url);
    editName("During the save");
    const Project edited = s.project();

    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.errorMessage(), saveFailed);
    EXPECT_EQ(s.status(), "Before");
    EXPECT_FALSE(s.fileURL());
    EXPECT_EQ(s.project(), edited);
    EXPECT_TRUE(s.isModified());
    // Neither snapshot became the saved point: only the project before both edits is.
    s.undo();
    EXPECT_TRUE(s.isModified());
    s.undo();
    EXPECT_FALSE(s.isModified());
}

TEST_F(DocumentsInFlight, AnAutosaveDuringASaveRunsAfterItOverTheLatestProject) {
    const QUrl url = file("shot.kavrenvfx");
    editName("At the save");
    s.saveTo(url);
    editName("At the autosave");
    s.autoSave();
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(readBack(url), s.project());
    EXPECT_FALSE(s.isModified());
    EXPECT_EQ(s.status(), "Auto-saved");
    // Written over its own file, not taken for another editor's change.
    EXPECT_FALSE(s.errorMessage());
    EXPECT_EQ(s.fileURL(), url);
}

TEST_F(DocumentsInFlight, AnEditDuringAnOpenIsReplacedByTheOpenedProject) {
    const Project onDisk = named(smallProject("Opened Comp"), "On disk");
    const QUrl url = putProject("shot.kavrenvfx", onDisk);
    const std::size_t layers = s.project().compositions.front().layers.size();
    s.open(url);
    EXPECT_EQ(s.status(), QStringLiteral("Opening shot.kavrenvfx\u2026"));
    // The current project stays live and editable meanwhile.
    EXPECT_TRUE(s.documentsPending());
    s.addRectangle();
    EXPECT_EQ(s.project().compositions.front().layers.size(), layers + 1);
    EXPECT_EQ(s.undoStack().size(), 1u);

    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.project(), onDisk);
    EXPECT_FALSE(s.isModified());
    EXPECT_TRUE(s.undoStack().empty());
    EXPECT_EQ(s.fileURL(), url);
    EXPECT_EQ(s.activeCompID(), onDisk.compositions.front().id);
    EXPECT_FALSE(s.errorMessage());
}

TEST_F(DocumentsInFlight, ARefusedOpenDuringEditsChangesNothing) {
    const QUrl own = file("own.kavrenvfx");
    ASSERT_TRUE(s.write(own));
    s.setStatus(QStringLiteral("Before"));
    const QUrl bad = put(QStringLiteral("bad.kavrenvfx"), "{ this is not json");
    s.open(bad);
    EXPECT_EQ(s.status(), QStringLiteral("Opening bad.kavrenvfx\u2026"));
    editName("During the open");
    const Project edited = s.project();

    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.errorMessage(),
              openFailed + QStringLiteral("\nThe data is not valid JSON: unexpected text at line 1, column 4."));
    EXPECT_EQ(s.project(), edited);
    EXPECT_TRUE(s.isModified());
    EXPECT_EQ(s.undoStack().size(), 1u);
    EXPECT_EQ(s.fileURL(), own);
    EXPECT_EQ(s.status(), "Before");
}

// The newest of two opens wins; the earlier one's outcome, success or failure, goes unseen.
TEST_F(DocumentsInFlight, OfTwoOpensTheNewestWins) {
    struct Case {
        const char* name;
        bool firstReads;
        bool secondReads;
    };
    const std::vector<Case> cases{
        {"both read", true, true},
        {"the first refused", false, true},
        {"the second refused", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness local;
        AppState& st = *local.state;
        const Project before = st.project();
        const Project first = named(smallProject("First"), "First");
        const Project second = named(smallProject("Second"), "Second");
        const QUrl a = c.firstReads ? putProject("a.kavrenvfx", first) : put("a.kavrenvfx", "not a project");
        const QUrl b = c.secondReads ? putProject("b.kavrenvfx", second) : put("b.kavrenvfx", "not a project");
        st.open(a);
        st.open(b);
        ASSERT_TRUE(waitForDocuments(st));
        EXPECT_EQ(st.project(), c.secondReads ? second : before);
        EXPECT_EQ(st.fileURL(), c.secondReads ? std::optional(b) : std::nullopt);
        EXPECT_EQ(st.errorMessage().has_value(), !c.secondReads);
    }
}

TEST_F(DocumentsInFlight, ASaveAskedDuringAnOpenLeavesTheOpenedProjectAlone) {
    const QUrl own = file("own.kavrenvfx");
    ASSERT_TRUE(s.write(own));
    const Project opened = named(smallProject("Opened Comp"), "Opened");
    const QUrl url = putProject("opened.kavrenvfx", opened);
    s.open(url);
    editName("Saved during the open");
    const Project asked = s.project();
    s.saveTo(own);

    ASSERT_TRUE(waitForDocuments(s));
    // The save wrote what it was asked for, into the file it was asked for ...
    EXPECT_EQ(readBack(own), asked);
    // ... and says so, but the opened project keeps its own file and counts as unmodified.
    EXPECT_EQ(s.status(), "Saved own.kavrenvfx");
    EXPECT_EQ(s.project(), opened);
    EXPECT_EQ(s.fileURL(), url);
    EXPECT_FALSE(s.isModified());
}

// Closing asks about unsaved changes; a save in flight is waited for, so nothing is asked about
// what it writes and nothing of it is lost.
TEST_F(DocumentsInFlight, ClosingWithASaveInFlightWaitsForIt) {
    const QUrl url = file("shot.kavrenvfx");
    editName("Closing");
    s.saveTo(url);
    ASSERT_TRUE(s.isModified());
    EXPECT_TRUE(s.askToSaveChanges());
    EXPECT_TRUE(h.savePrompt.questions.isEmpty());
    EXPECT_FALSE(s.documentsPending());
    EXPECT_FALSE(s.isModified());
    EXPECT_EQ(readBack(url), s.project());
}

TEST_F(DocumentsInFlight, AnEditorGoneWithASaveInFlightStillWritesIt) {
    const QUrl url = file("shot.kavrenvfx");
    editName("Quitting");
    const Project asked = s.project();
    s.saveTo(url);
    h.state.reset();
    EXPECT_EQ(readBack(url), asked);
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), QStringList{"shot.kavrenvfx"});
}

}  // namespace documents_in_flight_tests
}  // namespace kavren::testing
