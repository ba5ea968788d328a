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

void setAutoSave(StateHarness& h, bool enabled, double minutes, const QString& folder = {}) {
    AppPreferences prefs = h.preferences->data();
    prefs.autoSaveEnabled = enabled;
    prefs.autoSaveMinutes = minutes;
    if (!folder.isEmpty()) prefs.autoSaveFolder = folder.toStdString();
    h.preferences->setData(prefs);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

std::string savedName(const QString& path) { return ProjectFile::project(contents(path).toStdString()).name; }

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

    setAutoSave(h, true, 3);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 180000);

    setAutoSave(h, false, 3);
    EXPECT_FALSE(timer.isActive());
    setAutoSave(h, true, 3);
    EXPECT_TRUE(timer.isActive());

    // Any stored preference restarts it, not only the autosave ones.
    AppPreferences prefs = h.preferences->data();
    prefs.undoLevels = 7;
    h.preferences->setData(prefs);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 180000);
}

TEST(AutoSaveTimer, ItsTimeoutOnlyQueuesTheSave) {
    QTemporaryDir dir;
    StateHarness h;
    setAutoSave(h, true, 1, dir.path());
    ASSERT_TRUE(QMetaObject::invokeMethod(&h.state->autoSaveTimer(), "timeout"));
    EXPECT_FALSE(h.state->fileURL());
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitForDocuments(*h.state));
    EXPECT_EQ(h.state->status(), "Auto-saved a copy");
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Autosave.kavrenvfx"))));
}

TEST(AutoSave, AnUntitledProjectGetsACopyThatBecomesItsFile) {
    QTemporaryDir dir;
    StateHarness h;
    AppState& s = *h.state;
    setAutoSave(h, true, 20, dir.path());
    const QString copy = dir.filePath(QStringLiteral("Autosave.kavrenvfx"));

    s.autoSave();
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.status(), "Auto-saved a copy");
    EXPECT_EQ(s.fileURL(), QUrl::fromLocalFile(copy));
    EXPECT_EQ(savedName(copy), s.project().name);

    Project renamed = s.project();
    renamed.name = "Second state";
    s.setProject(renamed);
    s.autoSave();
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.status(), "Auto-saved");
    EXPECT_EQ(savedName(copy), "Second state");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Autosave.kavrenvfx")});
    EXPECT_FALSE(s.errorMessage());
}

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
        EXPECT_EQ(h.state->fileURL(), QUrl::fromLocalFile(dir.filePath(c.expected)));
        EXPECT_EQ(h.state->status(), "Auto-saved a copy");
        for (const QString& name : c.existing) EXPECT_EQ(contents(dir.filePath(name)), "earlier project");
    }
}

TEST(AutoSave, AProjectWithAFileIsWrittenThereEvenWhenACopyExists) {
    QTemporaryDir dir;
    StateHarness h;
    AppState& s = *h.state;
    setAutoSave(h, true, 20, dir.path());
    const QString own = dir.filePath(QStringLiteral("Own.kavrenvfx"));
    s.setFileURL(QUrl::fromLocalFile(own));
    s.autoSave();
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.status(), "Auto-saved");
    EXPECT_EQ(s.fileURL(), QUrl::fromLocalFile(own));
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
        setAutoSave(h, true, 20, missing);
        s.setFileURL(c.file);
        s.setStatus(QStringLiteral("Before"));
        s.autoSave();
        ASSERT_TRUE(waitForDocuments(s));
        ASSERT_TRUE(waitForDocuments(s));
        EXPECT_EQ(s.status(), "Before");
        EXPECT_EQ(s.errorMessage(), QStringLiteral("The project couldn\u2019t be saved."));
        EXPECT_EQ(s.fileURL(), c.file);
        EXPECT_FALSE(QDir(missing).exists());
    }
}

}  // namespace auto_save_tests
}  // namespace kavren::testing
