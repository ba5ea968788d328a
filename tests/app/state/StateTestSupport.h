#pragma once

// Recording fakes for the editor state's seams and a harness that builds a state over them with a
// preferences store of its own.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/settings/PreferencesStore.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"
#include "app/state/Clock.h"
#include "app/state/FileDialogs.h"
#include "app/state/SavePrompt.h"
#include "app/state/ShellHooks.h"
#include "app/state/UrlOpener.h"
#include "tests/app/settings/TestSettings.h"

// Failures print texts as text rather than as arrays of UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace kavren::testing {

class FakeClock final : public Clock {
public:
    double now() const override { return t; }
    double t = 0;
};

// Answers each panel with the next queued answer (none: cancel) and records what it was asked.
class RecordingDialogs final : public FileDialogs {
public:
    struct Request {
        QString kind;  // "open", "openMany", "save" or "folder"
        QString caption;
        QStringList filters;
        QString proposedName;
        QString suggestedFolder;  // a folder panel's
    };

    std::optional<QUrl> openFile(const QString& caption, const QStringList& filters) override {
        requests.push_back({QStringLiteral("open"), caption, filters, {}, {}});
        return next();
    }
    QList<QUrl> openFiles(const QString& caption, const QStringList& filters) override {
        requests.push_back({QStringLiteral("openMany"), caption, filters, {}, {}});
        auto url = next();
        return url ? QList<QUrl>{*url} : QList<QUrl>{};
    }
    std::optional<QUrl> saveFile(const QString& caption, const QStringList& filters,
                                 const QString& proposedName) override {
        requests.push_back({QStringLiteral("save"), caption, filters, proposedName, {}});
        return next();
    }
    // The queued answer's local path; an empty path, like no answer, is a cancel.
    std::optional<QString> openFolder(const QString& caption, const QString& suggested) override {
        requests.push_back({QStringLiteral("folder"), caption, {}, {}, suggested});
        const auto url = next();
        if (!url || url->toLocalFile().isEmpty()) return std::nullopt;
        return url->toLocalFile();
    }

    std::vector<std::optional<QUrl>> answers;
    std::vector<Request> requests;
    // Runs while a panel is up, before it answers: what the event loop delivers meanwhile (a due
    // autosave, say).
    std::function<void()> whileUp;

private:
    std::optional<QUrl> next() {
        if (whileUp) whileUp();
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

// Answers each question with the next queued answer and records it. With none queued the answer
// is Don't Save, so tests that replace a document without caring about the question go on as the
// user who lets the changes go.
class ScriptedSavePrompt final : public SavePrompt {
public:
    SaveChoice ask(const QString& question) override {
        questions.push_back(question);
        if (answers.empty()) return SaveChoice::dontSave;
        const SaveChoice answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    std::vector<SaveChoice> answers;
    QStringList questions;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return answer;
    }
    void revealFile(const QString& path) override { revealed.push_back(path); }

    bool answer = true;
    std::vector<QUrl> opened;
    QStringList revealed;
};

class RecordingShell final : public ShellHooks {
public:
    void closeAndRevealMain() override { ++calls; }
    int calls = 0;
};

// The recording fakes a state is built over, for tests that bring their own stores.
struct StateFakes {
    AppSeams seams(PreferencesStore& preferences, ShortcutStore& shortcuts) {
        return {.preferences = &preferences,
                .dialogs = &dialogs,
                .savePrompt = &savePrompt,
                .urls = &urls,
                .shell = &shell,
                .clock = &clock,
                .shortcuts = &shortcuts};
    }
    FakeClock clock;
    RecordingDialogs dialogs;
    ScriptedSavePrompt savePrompt;
    RecordingUrlOpener urls;
    RecordingShell shell;
};

// Runs the event loop until the viewer frame asked for last has arrived (or was given up on), so
// that `viewerImage` and a failure's `status` read as after a synchronous render. False when it
// did not come within a generous limit.
inline bool waitForViewer(AppState& state) {
    return QTest::qWaitFor([&] { return !state.viewerRenderPending(); }, 60000);
}

// Runs the event loop until every save, autosave and open asked for has ended and been published,
// so that the files, `fileURL`, `status`, the alert and the project read as after a synchronous
// command (an open's first frame may still be on its way: see waitForViewer). False when they did
// not end within a generous limit.
inline bool waitForDocuments(AppState& state) {
    return QTest::qWaitFor([&] { return !state.documentsPending(); }, 60000);
}

// A state over fakes and preferences and shortcut stores of its own. The clock starts at 0.
class StateHarness {
public:
    StateHarness()
        : preferences(std::make_unique<PreferencesStore>(settings.open())),
          shortcuts(std::make_unique<ShortcutStore>(settings.open())),
          state(std::make_unique<AppState>(seams())) {}

    AppSeams seams() {
        return {.preferences = preferences.get(),
                .dialogs = &dialogs,
                .savePrompt = &savePrompt,
                .urls = &urls,
                .shell = &shell,
                .clock = &clock,
                .shortcuts = shortcuts.get()};
    }
    // Into the workspace phase, as at the end of the splash, so that the viewer renders; returns
    // when its first frame is in.
    void enterWorkspace() {
        state->dismissSplash();
        waitForViewer(*state);
    }
    void setUndoLevels(std::int64_t levels) {
        AppPreferences prefs = preferences->data();
        prefs.undoLevels = levels;
        preferences->setData(prefs);
    }

    TestSettings settings;
    FakeClock clock;
    RecordingDialogs dialogs;
    ScriptedSavePrompt savePrompt;
    RecordingUrlOpener urls;
    RecordingShell shell;
    std::unique_ptr<PreferencesStore> preferences;
    std::unique_ptr<ShortcutStore> shortcuts;
    std::unique_ptr<AppState> state;
};

// Every field the state publishes, in order, while the recorder lives (it may end before the state).
class Recorder {
public:
    explicit Recorder(AppState& state)
        : connection_(QObject::connect(&state, &AppState::changed, &state,
                                       [this](AppState::Field f) { fields.push_back(f); })) {}
    ~Recorder() { QObject::disconnect(connection_); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    bool saw(AppState::Field f) const { return std::find(fields.begin(), fields.end(), f) != fields.end(); }
    std::vector<AppState::Field> fields;

private:
    QMetaObject::Connection connection_;
};

// A project with one small composition, cheap to render: `size` wide and high, 25 fps.
Project smallProject(const std::string& compName = "Small", std::int64_t width = 64, std::int64_t height = 36);

// The project becomes the state's, showing its first composition.
void show(AppState& state, const Project& project);

// A temporary folder for the project files of the document tests.
class ProjectFolder {
public:
    QUrl file(const QString& name) const { return QUrl::fromLocalFile(dir.filePath(name)); }
    // Writes the bytes into the folder under the name.
    QUrl put(const QString& name, const QByteArray& bytes) const;
    // Writes the project's file into the folder under the name.
    QUrl putProject(const QString& name, const Project& project) const;
    // The project in the file; none when it cannot be read.
    static std::optional<Project> readBack(const QUrl& url);

    QTemporaryDir tmp;
    QDir dir{tmp.path()};
};

}  // namespace kavren::testing
