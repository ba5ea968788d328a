// Whether the project differs from its file, and the question asked before New, Open or closing
// would lose that difference.
#include <functional>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/project/ProjectFile.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace unsaved_changes_tests {

// The prompt text expected for the default project name.
const QString question = QStringLiteral("Save changes to \u201CUntitled Project\u201D?");

// ProjectFolder supplies the file and putProject helpers used for saved and opened files.
class UnsavedChanges : public ::testing::Test, protected ProjectFolder {};

// One state walks through every step in order, so each row's expected flag depends on the rows
// before it.
TEST_F(UnsavedChanges, ModifiedFollowsTheSavedProjectThroughEditsUndoAndSaves) {
    StateHarness h;
    AppState& s = *h.state;
    struct Step {
        const char* name;
        std::function<void()> run;
        bool modified;
    };
    // Modified compares against the last saved or opened project rather than counting edits. After
    // the save, undoing back to that snapshot reads false, and setting the work value back reads
    // false with no undo step involved.
    const std::vector<Step> steps{
        {"a new state", [] {}, false},
        {"add a layer", [&] { s.addRectangle(); }, true},
        {"rename it", [&] { s.setName(QStringLiteral("Box")); }, true},
        {"undo the rename", [&] { s.undo(); }, true},
        {"undo the add: back at the start", [&] { s.undo(); }, false},
        {"redo the add", [&] { s.redo(); }, true},
        {"save here", [&] { EXPECT_TRUE(s.write(file(QStringLiteral("a.kavrenvfx")))); }, false},
        {"redo the rename", [&] { s.redo(); }, true},
        {"undo to the saved point", [&] { s.undo(); }, false},
        {"undo past it", [&] { s.undo(); }, true},
        {"redo to it", [&] { s.redo(); }, false},
        {"an edit without an undo step", [&] { s.setWork(1, std::nullopt); }, true},
        {"the same value back", [&] { s.setWork(0, std::nullopt); }, false},
        {"add before opening", [&] { s.addRectangle(); }, true},
        {"open a file, changes let go",
         [&] {
             s.open(putProject(QStringLiteral("b.kavrenvfx"), smallProject()));
             ASSERT_TRUE(waitForDocuments(s));
         },
         false},
        {"edit the opened file", [&] { s.addEllipse(); }, true},
        {"new project", [&] { s.newProject(); }, false},
    };
    // The Recorder is cleared before each step, so the count below covers that step alone.
    Recorder r(s);
    bool was = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        r.fields.clear();
        step.run();
        EXPECT_EQ(s.isModified(), step.modified);
        // Published once per flip, and only then.
        EXPECT_EQ(std::ranges::count(r.fields, AppState::Field::modified), step.modified != was ? 1 : 0);
        // Keeps the previous value so the next row can tell whether a flip happened.
        was = s.isModified();
    }
}

// Each row answers the question one way, then checks whether the command went on and what the
// project's file holds.
TEST_F(UnsavedChanges, NewAndOpenAskFirstAndGoOnOnlyWhenTheChangesAreSafeOrLetGo) {
    // Each answer is run against each of the three commands. The six rows cover the three prompt
    // choices, a save whose write fails, and a project without a file, where saving needs Save As.
    struct Answer {
        const char* name;
        SaveChoice choice;
        bool titled;                        // the project has a file already
        std::optional<QString> saveAsName;  // the Save As panel's answer, when it is asked
        bool unsavable;                     // the project holds text no file can store
        bool goesOn;
        bool written;
    };
    const std::vector<Answer> answers{
        {"don't save", SaveChoice::dontSave, true, std::nullopt, false, true, false},
        {"cancel", SaveChoice::cancel, true, std::nullopt, false, false, false},
        {"save to its file", SaveChoice::save, true, std::nullopt, false, true, true},
        {"save a failing write", SaveChoice::save, true, std::nullopt, true, false, false},
        {"save as, panel cancelled", SaveChoice::save, false, std::nullopt, false, false, false},
        {"save as, a file chosen", SaveChoice::save, false, QStringLiteral("chosen.kavrenvfx"), false, true, true},
    };
    struct Command {
        const char* name;
        std::function<void(StateHarness&, const QUrl&)> run;
    };
    // The open panel row queues the file to open as a dialog answer, so that answer must stay
    // behind any Save As answer.
    const std::vector<Command> commands{
        {"new", [](StateHarness& h, const QUrl&) { h.state->newProject(); }},
        {"open", [](StateHarness& h, const QUrl& other) { h.state->open(other); }},
        {"open panel",
         [](StateHarness& h, const QUrl& other) {
             h.dialogs.answers.push_back(other);
             h.state->openPanel();
         }},
    };
    const QUrl other = putProject(QStringLiteral("other.kavrenvfx"), smallProject("Other"));
    for (const Command& command : commands) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(command.name) + ", " + a.name);
            QTemporaryDir folder;
            const QUrl own = QUrl::fromLocalFile(folder.filePath(QStringLiteral("own.kavrenvfx")));
            StateHarness h;
            AppState& s = *h.state;
            // A titled project is written to its own file first, so a later save goes there
            // without a panel.
            if (a.titled) {
                ASSERT_TRUE(s.write(own));
            }
            s.addRectangle();
            if (a.unsavable) {
                Project broken = s.project();
                // This broken name is the unsavable case; its save fails and the command stops.
                broken.compositions.front().layers.front().name = std::string("bad \xff text");
                s.setProject(broken);
            }
            const Project edited = s.project();
            // Only one answer is queued, and the question list checked below proves the prompt was
            // asked exactly once.
            h.savePrompt.answers = {a.choice};
            // The Save As panel comes before the open panel.
            if (!a.titled && a.choice == SaveChoice::save)
                h.dialogs.answers.insert(
                    h.dialogs.answers.begin(),
                    a.saveAsName ? std::optional(QUrl::fromLocalFile(folder.filePath(*a.saveAsName))) : std::nullopt);

            command.run(h, other);
            ASSERT_TRUE(waitForDocuments(s));
            EXPECT_EQ(h.savePrompt.questions, QStringList{question});
            // This is where the edited project should be found if it was saved: its own file, or
            // the chosen Save As name. The name none is one that no row writes.
            const QUrl written = a.titled ? own : QUrl::fromLocalFile(folder.filePath(a.saveAsName.value_or("none")));
            EXPECT_EQ(readBack(written) == edited, a.written);
            // Going on replaces the edited project and clears modified, while stopping leaves both
            // as they were.
            if (a.goesOn) {
                EXPECT_NE(s.project(), edited);
                EXPECT_FALSE(s.isModified());
            } else {
                EXPECT_EQ(s.project(), edited);
                EXPECT_TRUE(s.isModified());
                // Nothing more was asked: no open panel after a cancelled question.
                const bool openPanelShown = std::ranges::any_of(
                    h.dialogs.requests, [](const RecordingDialogs::Request& r) { return r.kind == "open"; });
                EXPECT_FALSE(openPanelShown);
            }
        }
    }
}

// After newProject and an open with no edits, askToSaveChanges returns true at once and never
// prompts.
TEST_F(UnsavedChanges, AnUnmodifiedProjectIsReplacedWithoutAQuestion) {
    StateHarness h;
    AppState& s = *h.state;
    s.newProject();
    s.open(putProject(QStringLiteral("one.kavrenvfx"), smallProject()));
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_TRUE(s.askToSaveChanges());
    EXPECT_TRUE(h.savePrompt.questions.empty());
}

// Cancel makes askToSaveChanges return false, and the prompt uses the opened project's name rather
// than the default.
TEST_F(UnsavedChanges, TheQuestionNamesTheProject) {
    StateHarness h;
    AppState& s = *h.state;
    s.open(putProject(QStringLiteral("shot.kavrenvfx"), smallProject()));
    ASSERT_TRUE(waitForDocuments(s));
    s.addRectangle();
    h.savePrompt.answers = {SaveChoice::cancel};
    EXPECT_FALSE(s.askToSaveChanges());
    EXPECT_EQ(h.savePrompt.questions, QStringList{QStringLiteral("Save changes to \u201CSmall Project\u201D?")});
}

}  // namespace unsaved_changes_tests
}  // namespace kavren::testing
