#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/project/ProjectFile.h"
#include "tests/app/state/ChildProcess.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace auto_save_copies_tests {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

std::string savedName(const QString& path) { return ProjectFile::project(contents(path).toStdString()).name; }

QStringList everything(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void setAutoSaveFolder(StateHarness& h, const std::string& folder) {
    AppPreferences prefs = h.preferences->data();
    prefs.autoSaveFolder = folder;
    h.preferences->setData(prefs);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    ASSERT_TRUE(f.commit());
}

constexpr const char* kRacingEditor = "AutoSaveCopiesHelper.RacingEditor";

// Not a test of its own: one of the editors of the next test. Autosaves an untitled project into
// the folder of its argument when the parent says go, then once more after an edit, and tells
// the parent where each went.
TEST(AutoSaveCopiesHelper, RacingEditor) {
    const char* argument = childArgument();
    if (!argument) GTEST_SKIP() << "run as a child only";
    const QStringList parts = QString::fromUtf8(argument).split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 2);
    StateHarness h;
    AppState& s = *h.state;
    setAutoSaveFolder(h, parts[0].toStdString());
    Project project = smallProject();
    // Large enough that writing takes a while, so the two editors' saves overlap.
    project.name = parts[1].toStdString() + std::string(4 << 20, ' ');
    s.setProject(project);
    tellParent("ready", QStringLiteral("yes"));
    char go = 0;
    ASSERT_EQ(std::fread(&go, 1, 1, stdin), 1u);
    s.autoSave();
    ASSERT_TRUE(waitForDocuments(s));
    tellParent("first", s.autoSaveCopy() ? s.autoSaveCopy()->toLocalFile() : QStringLiteral("none"));
    project.name = parts[1].toStdString() + " later";
    s.setProject(project);
    s.autoSave();
    ASSERT_TRUE(waitForDocuments(s));
    tellParent("second", s.autoSaveCopy() ? s.autoSaveCopy()->toLocalFile() : QStringLiteral("none"));
}

// Two editors autosaving untitled projects at the same moment each keep a copy of their own, and
// go on writing only their own.
TEST(AutoSaveCopies, TwoEditorsAtOnceKeepACopyEach) {
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> editors;
    const QStringList names{QStringLiteral("One"), QStringLiteral("Two")};
    for (const QString& name : names) editors.push_back(startChild(kRacingEditor, dir.path() + "|" + name));
    for (auto& editor : editors) ASSERT_EQ(awaitValue(*editor, QStringLiteral("ready")), "yes");
    for (auto& editor : editors) editor->write("g");
    for (auto& editor : editors) editor->waitForBytesWritten();
    QStringList copies;
    for (std::size_t i = 0; i < editors.size(); ++i) {
        SCOPED_TRACE(names[int(i)].toStdString());
        const QString first = awaitValue(*editors[i], QStringLiteral("first"));
        EXPECT_EQ(awaitValue(*editors[i], QStringLiteral("second")), first);
        EXPECT_TRUE(editors[i]->waitForFinished(60000));
        EXPECT_EQ(QFileInfo(first).absolutePath(), dir.path());
        EXPECT_EQ(savedName(first), names[int(i)].toStdString() + " later");
        copies.push_back(QFileInfo(first).fileName());
    }
    copies.sort();
    EXPECT_EQ(copies, (QStringList{QStringLiteral("Autosave 2.kavrenvfx"), QStringLiteral("Autosave.kavrenvfx")}));
    EXPECT_EQ(everything(dir.path()), copies);
}

// Autosave writes over the project's file only while it is the file this session read or wrote;
// another editor's save stays, the project goes to a copy, and the alert says where.
TEST(AutoSaveCopies, AFileChangedOnDiskIsLeftAloneAndTheCopyGoesToTheFolder) {
    struct Change {
        const char* name;
        void (*apply)(const QString& path);  // another program's work on the file; null: none
    };
    const std::vector<Change> changes{
        {"nobody touched it", nullptr},
        {"another editor saved over it",
         [](const QString& path) {
             writeFile(path, QByteArray::fromStdString(ProjectFile::data(smallProject("Theirs"))));
         }},
        {"rewritten in place at the same size",
         [](const QString& path) {
             QFile f(path);
             const QByteArray bytes = contents(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(bytes);
             f.flush();
             f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(5), QFileDevice::FileModificationTime);
         }},
        {"removed", [](const QString& path) { QFile::remove(path); }},
    };
    for (const bool opened : {true, false}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (opened ? ", opened here" : ", saved here"));
            QTemporaryDir dir;
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("copies")));
            const QString copies = dir.filePath(QStringLiteral("copies"));
            StateHarness h;
            AppState& s = *h.state;
            setAutoSaveFolder(h, copies.toStdString());
            const QString path = dir.filePath(QStringLiteral("Shot.kavrenvfx"));
            const QUrl url = QUrl::fromLocalFile(path);
            if (opened) {
                writeFile(path, QByteArray::fromStdString(ProjectFile::data(smallProject("Mine"))));
                s.open(url);
                ASSERT_TRUE(waitForDocuments(s));
            } else {
                ASSERT_TRUE(s.write(url));
            }
            ASSERT_EQ(s.fileURL(), url);
            if (change.apply) change.apply(path);
            const QByteArray onDisk = QFile::exists(path) ? contents(path) : QByteArray();

            Project edited = s.project();
            edited.name = "Edited here";
            s.setProject(edited);
            s.autoSave();
            ASSERT_TRUE(waitForDocuments(s));
            if (!change.apply) {
                EXPECT_EQ(s.status(), "Auto-saved");
                EXPECT_FALSE(s.errorMessage());
                EXPECT_EQ(savedName(path), "Edited here");
                EXPECT_EQ(everything(copies), QStringList{});
                continue;
            }
            const QString copy = copies + QStringLiteral("/Autosave.kavrenvfx");
            EXPECT_EQ(s.status(), "Auto-saved a copy");
            EXPECT_EQ(s.errorMessage(), QStringLiteral("\u201cShot.kavrenvfx\u201d changed on disk since it was opened "
                                                       "or saved here, so the autosave went to ") +
                                            copy + QStringLiteral(" instead."));
            EXPECT_EQ(s.fileURL(), QUrl::fromLocalFile(copy));
            EXPECT_EQ(savedName(copy), "Edited here");
            EXPECT_EQ(QFile::exists(path), !onDisk.isEmpty());
            if (QFile::exists(path)) {
                EXPECT_TRUE(contents(path) == onDisk);
            }

            // The copy is now the project's file: the next autosave updates it in place.
            s.setErrorMessage(std::nullopt);
            edited.name = "Edited again";
            s.setProject(edited);
            s.autoSave();
            ASSERT_TRUE(waitForDocuments(s));
            EXPECT_EQ(s.status(), "Auto-saved");
            EXPECT_FALSE(s.errorMessage());
            EXPECT_EQ(savedName(copy), "Edited again");
            EXPECT_EQ(everything(copies), QStringList{QStringLiteral("Autosave.kavrenvfx")});
        }
    }
}

// A folder that is not an absolute path (the store repairs an empty one) never sends the copy
// into the folder the process happens to run in.
TEST(AutoSaveCopies, ARelativeFolderMeansTheDefaultOne) {
    const QString defaultFolder = QString::fromStdString(PreferencesStore::defaultFolderPath("Autosave"));
    for (const char* folder : {"copies", " ", "."}) {
        SCOPED_TRACE(folder);
        QTemporaryDir working;
        const QString before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(working.path()));
        StateHarness h;
        AppState& s = *h.state;
        setAutoSaveFolder(h, folder);
        s.autoSave();
        ASSERT_TRUE(waitForDocuments(s));
        QDir::setCurrent(before);
        EXPECT_EQ(s.status(), "Auto-saved a copy");
        ASSERT_TRUE(s.autoSaveCopy());
        EXPECT_EQ(QFileInfo(s.autoSaveCopy()->toLocalFile()).absolutePath(), defaultFolder);
        EXPECT_TRUE(QFile::exists(s.autoSaveCopy()->toLocalFile()));
        EXPECT_EQ(everything(working.path()), QStringList{});
        QFile::remove(s.autoSaveCopy()->toLocalFile());
    }
}

}  // namespace auto_save_copies_tests
}  // namespace kavren::testing
