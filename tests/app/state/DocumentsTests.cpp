/*
 * Tests AppState's document commands (new, open, the open panel, write, save as and autosave)
 * against a temporary folder from `ProjectFolder`, with file dialogs answered by `StateHarness`.
 * Opens, save-as and autosave finish on the documents worker, so tests call `waitForDocuments`
 * before checking. `write` returns its result at once and is checked directly. Failure cases
 * demand that the project, file URL, undo history and status stay as they were, and that only
 * `errorMessage` changes. That message is the fixed first line below; for opens, it is followed by
 * a newline and the reader's reason.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "model/project/ProjectFile.h"
#include "tests/app/state/StateTestSupport.h"
#include "tests/support/MediaTestSupport.h"

namespace kavren::testing {
namespace documents_tests {

// These are the first lines of the open and save alerts; open alerts add a second line with the
// reason.
const QString openFailed = QStringLiteral("That file couldn\u2019t be opened as a Kavren VFX project.");
const QString saveFailed = QStringLiteral("The project couldn\u2019t be saved.");

class Documents : public ::testing::Test, protected ProjectFolder {
protected:
    // If the file cannot be opened, a marker text is returned, so a comparison fails visibly
    // instead of matching an empty file.
    static QByteArray contents(const QUrl& url) {
        QFile f(url.toLocalFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    StateHarness h;
    AppState& s = *h.state;
};

// Sets every piece of state that New is expected to reset, so each check below has something to
// undo.
TEST_F(Documents, NewProjectStartsOverAndStopsPlayback) {
    s.setProject(smallProject());
    s.setFileURL(file("old.kavrenvfx"));
    s.setSelectedLayerIDs({Uuid::random()});
    s.setPrimaryLayerID(Uuid::random());
    s.setSelectedProp(PropID::opacity);
    s.setFieldText({{QStringLiteral("x"), QStringLiteral("12")}});
    const std::set<Uuid> keys{Uuid::random()};
    s.setSelectedKeyIDs(keys);
    s.assignCurrentTime(2);
    s.setIsPlaying(true);
    s.pushUndo(QStringLiteral("edit"));
    // A cached frame, so the test can see that the cache is cleared.
    s.frameCache()[0] = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);

    s.newProject();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.project().name, "Untitled Project");
    EXPECT_FALSE(s.fileURL());
    EXPECT_EQ(s.activeCompID(), s.project().compositions.front().id);
    EXPECT_TRUE(s.selectedLayerIDs().empty());
    EXPECT_FALSE(s.primaryLayerID());
    EXPECT_FALSE(s.selectedProp());
    EXPECT_TRUE(s.fieldText().empty());
    EXPECT_EQ(s.selectedKeyIDs(), keys);  // the key selection is not cleared by New
    EXPECT_EQ(s.currentTime(), 0);
    EXPECT_TRUE(s.undoStack().empty());
    EXPECT_TRUE(s.redoStack().empty());
    EXPECT_TRUE(s.frameCache().empty());
    // Still in the splash: nothing rendered, so the command's own status stays.
    EXPECT_EQ(s.status(), "New project");
    EXPECT_EQ(s.phase(), AppPhase::splash);
}

TEST_F(Documents, NewProjectInTheWorkspaceShowsTheFrameReadout) {
    // In the workspace, New ends with the frame readout: the composition's name, its size and a
    // timecode of zero.
    h.enterWorkspace();
    s.newProject();
    EXPECT_EQ(s.status(), QStringLiteral("Comp 1  1920\u00D71080  00:00:00:00"));
}

// Unlike New, Open leaves playback running.
TEST_F(Documents, OpenReplacesTheDocumentAndKeepsPlayback) {
    const Project saved = smallProject("Opened Comp");
    const QUrl url = putProject("shot.kavrenvfx", saved);
    s.setIsPlaying(true);
    s.pushUndo(QStringLiteral("edit"));
    s.setSelectedLayerIDs({Uuid::random()});
    s.frameCache()[0] = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    s.assignCurrentTime(1.5);

    s.open(url);
    ASSERT_TRUE(waitForDocuments(s));
    // The readout status and the viewer image come only after the viewer has rendered, so this is
    // waited for as well.
    ASSERT_TRUE(waitForViewer(s));
    EXPECT_EQ(s.project(), saved);
    EXPECT_EQ(s.fileURL(), url);
    EXPECT_EQ(s.activeCompID(), saved.compositions.front().id);
    EXPECT_TRUE(s.selectedLayerIDs().empty());
    EXPECT_EQ(s.currentTime(), 0);
    EXPECT_TRUE(s.undoStack().empty());
    EXPECT_TRUE(s.frameCache().empty());
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.phase(), AppPhase::workspace);
    EXPECT_FALSE(s.errorMessage());
    EXPECT_EQ(s.status(), QStringLiteral("Opened Comp  64\u00D736  00:00:00:00"));
    EXPECT_EQ(s.viewerImage().size(), QSize(32, 18));
}

// With no composition there is nothing to render or make active, so the status falls back to
// naming the file.
TEST_F(Documents, OpenWithoutCompositionsSaysOpened) {
    Project empty = smallProject();
    empty.compositions.clear();
    const QUrl url = putProject("empty.kavrenvfx", empty);
    s.open(url);
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_FALSE(s.activeCompID());
    EXPECT_TRUE(s.viewerImage().isNull());
    EXPECT_EQ(s.status(), "Opened empty.kavrenvfx");
    EXPECT_TRUE(s.windowTitle().endsWith(QStringLiteral("No Comp")));
}

TEST_F(Documents, AFailedOpenChangesNothingButTheAlert) {
    // The second line of the alert: the reader's reason, in words a person can act on.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool exists;
        QString reason;
    };
    const std::vector<Case> cases{
        {"not JSON", "{ this is not json", true,
         QStringLiteral("The data is not valid JSON: unexpected text at line 1, column 4.")},
        {"another format", R"({"format":"other","name":"X"})", true,
         QStringLiteral("This file is not a Kavren VFX project.")},
        {"incomplete project", R"({"format":"kavrenvfx"})", true,
         QStringLiteral("The project\u2019s data is incomplete or mistyped at \u201Cname\u201D: required key is "
                        "missing.")},
        {"empty file", "", true,
         QStringLiteral("The data is not valid JSON: it ends before the document is complete at line 1, column 1.")},
        {"missing file", "", false, QStringLiteral("The file doesn\u2019t exist.")},
        {"larger than a project may be", "{", true,
         QString::fromUtf8(ProjectFile::tooLargeMessage.data(), qsizetype(ProjectFile::tooLargeMessage.size()))},
    };
    // Each case gets its own harness, so every case starts from the same opened file and undo
    // step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness local;
        AppState& st = *local.state;
        // Opening a real file first gives the state a file URL that a failed open must keep.
        const QUrl current = putProject("current.kavrenvfx", smallProject());
        st.open(current);
        ASSERT_TRUE(waitForDocuments(st));
        // One undo step, which a failed open must neither clear nor add to.
        st.pushUndo(QStringLiteral("edit"));
        const Project before = st.project();
        const QString status = st.status();
        // `file` names a path without making it, which gives the missing-file case. For the
        // too-large case, the one-byte "{" is then grown to `maxFileBytes + 1`, one byte past the
        // cap, so the size check and not the JSON reader gives the reason.
        const QUrl url = c.exists ? put(QStringLiteral("bad.kavrenvfx"), c.bytes) : file("absent.kavrenvfx");
        // Sparse: a file past the cap costs no disk, and must not be read into memory.
        if (std::string_view(c.name) == "larger than a project may be")
            std::filesystem::resize_file(url.toLocalFile().toStdString(), ProjectFile::maxFileBytes + 1);

        st.open(url);
        ASSERT_TRUE(waitForDocuments(st));
        // The two alert lines are joined by a single newline.
        EXPECT_EQ(st.errorMessage(), openFailed + QLatin1Char('\n') + c.reason);
        EXPECT_EQ(st.project(), before);
        EXPECT_EQ(st.fileURL(), current);
        EXPECT_EQ(st.undoStack().size(), 1u);
        EXPECT_EQ(st.status(), status);
    }
}

// A movie, a picture or an archive opened as a project by mistake: the alert's second line says it
// is no project, not what its bytes would be as text. Text files keep the reasons a fix starts from.
TEST_F(Documents, AFileThatIsNotTextIsNoProject) {
    const QString notAProject = QStringLiteral("This file is not a Kavren VFX project.");
    // Returns a maker that writes a small movie with the given encoder arguments to a path.
    auto movie = [](const QStringList& encoding) {
        return [encoding](const QString& path) {
            media::test::makeMarkerMovie(path.toStdString(), 32, 16, 5, 25, encoding);
        };
    };
    // Returns a maker that saves an 8×8 red image in the named format.
    auto picture = [](const char* format) {
        return [format](const QString& path) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            ASSERT_TRUE(image.save(path, format));
        };
    };
    // Returns a maker that writes the given bytes as they are.
    auto bytes = [](const QByteArray& data) {
        return [data](const QString& path) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
    };
    // 4096 bytes of fixed noise, the same on every run so any failure can be repeated.
    QByteArray noise(4096, '\0');
    std::uint32_t seed = 12345;
    for (char& c : noise) {
        // A 32-bit multiply-and-add that wraps on overflow; the top 8 bits become the byte. From
        // 12345 the first step gives 87628868 after the wrap, and 87628868 >> 24 is 5.
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const QString&)> make;
        QString reason;
    };
    // The binary cases (movies, pictures, noise and zeros) all expect only the not-a-project line.
    const std::vector<Case> cases{
        {"an H.264 movie", "movie.mp4", movie({"-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "mp4"}), notAProject},
        {"a QuickTime movie", "movie.mov", movie({"-c:v", "mjpeg", "-f", "mov"}), notAProject},
        {"a PNG", "picture.png", picture("PNG"), notAProject},
        {"a JPEG", "picture.jpg", picture("JPEG"), notAProject},
        {"random bytes", "noise.bin", bytes(noise), notAProject},
        {"zero bytes", "zeros.bin", bytes(QByteArray(64, '\0')), notAProject},
        // Text, if not the right text: the reader's own reasons stay.
        {"UTF-16 text", "wide.kavrenvfx", bytes(QByteArray("\xFF\xFE{\0\"\0n\0", 8)),
         QStringLiteral("The data is UTF-16 text, not UTF-8 text.")},
        {"UTF-32 text", "wider.kavrenvfx", bytes(QByteArray("\0\0\0{\0\0\0}", 8)),
         QStringLiteral("The data is UTF-32 text, not UTF-8 text.")},
        {"Latin-1 text", "latin.kavrenvfx", bytes("{\"name\": \"caf\xE9\"}"),
         QStringLiteral("The data is not valid JSON: the text at line 1, column 15 is not UTF-8.")},
        {"plain text", "notes.txt", bytes("Shot list\n"),
         QStringLiteral("The data is not valid JSON: unexpected text at line 1, column 1.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        c.make(path);
        // `s` is shared by all cases, so the alert is cleared first and each check sees only this
        // open's message.
        s.setErrorMessage(std::nullopt);
        s.open(QUrl::fromLocalFile(path));
        ASSERT_TRUE(waitForDocuments(s));
        EXPECT_EQ(s.errorMessage(), openFailed + QLatin1Char('\n') + c.reason);
        // No open ever succeeds on `s`, so it never gains a file.
        EXPECT_FALSE(s.fileURL());
    }
}

// A file whose layers or compositions share ids opens with the repeats renewed, so a delete or a
// composition chosen by id reaches that one alone.
TEST_F(Documents, RepeatedIDsAreRenewedOnOpenAndCounted) {
    // The layer ids repeat once, because the twin copies the first layer with its id. The
    // composition ids also repeat once, because `second` copies the first composition. That makes
    // two repeats in all.
    Project shared = smallProject("First");
    Composition& first = shared.compositions.front();
    Layer twin = first.layers.front();
    twin.name = "Twin";
    first.layers.push_back(twin);
    // The ids are kept before renewal, to show below that the first holder keeps its id and only
    // the later copy gets a new one.
    const Uuid layerID = first.layers.front().id;
    const Uuid firstID = first.id;
    Composition second = first;
    second.name = "Second";
    second.layers.clear();
    shared.compositions.push_back(second);

    // Even in the workspace, where a clean open ends with the frame readout, the status carries
    // the count of renewed ids.
    h.enterWorkspace();
    s.open(putProject("shared.kavrenvfx", shared));
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.status(), QStringLiteral("Opened shared.kavrenvfx \u2014 renewed 2 duplicate ids"));
    // Renewing ids on open does not count as an edit.
    EXPECT_FALSE(s.isModified());
    const Project& opened = s.project();
    ASSERT_EQ(opened.compositions.size(), 2u);
    EXPECT_EQ(opened.compositions[0].id, firstID);
    EXPECT_EQ(opened.compositions[0].layers[0].id, layerID);

    // The twin now has its own id, so selecting and deleting it leaves the original "Red" layer in
    // place.
    s.select(opened.compositions[0].layers[1].id, false);
    s.deleteSelectedLayers();
    ASSERT_EQ(s.project().compositions[0].layers.size(), 1u);
    EXPECT_EQ(s.project().compositions[0].layers[0].name, "Red");

    // The second composition's renewed id leads to it, not to the first composition it once shared
    // an id with.
    s.openComp(s.project().compositions[1].id);
    ASSERT_NE(s.activeComposition(), nullptr);
    EXPECT_EQ(s.activeComposition()->name, "Second");

    // One repeat is counted in the singular.
    Project one = smallProject();
    // A plain copy of a layer, which makes one repeated id.
    one.compositions.front().layers.push_back(one.compositions.front().layers.front());
    s.open(putProject("one.kavrenvfx", one));
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.status(), QStringLiteral("Opened one.kavrenvfx \u2014 renewed 1 duplicate id"));
}

TEST_F(Documents, OpenPanelAsksForAProjectAndCancelDoesNothing) {
    // A `nullopt` answer stands for the user cancelling the panel; `Recorder` notes any state
    // change, so an empty record means nothing was touched.
    h.dialogs.answers = {std::nullopt};
    Recorder r(s);
    s.openPanel();
    ASSERT_EQ(h.dialogs.requests.size(), 1u);
    EXPECT_EQ(h.dialogs.requests[0].kind, "open");
    EXPECT_EQ(h.dialogs.requests[0].caption, "Open a .kavrenvfx project");
    EXPECT_EQ(h.dialogs.requests[0].filters,
              (QStringList{"Kavren VFX project (*.kavrenvfx)", "JSON (*.json)", "All files (*)"}));
    EXPECT_TRUE(r.fields.empty());

    // A `.json` file opens like any project, because the open does not depend on the extension.
    const QUrl url = putProject("chosen.json", smallProject());
    h.dialogs.answers = {url};
    s.openPanel();
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.fileURL(), url);
}

// `write` finishes before it returns, so no wait is needed.
TEST_F(Documents, WriteSavesAtomicallyAndKeepsHistory) {
    s.pushUndo(QStringLiteral("edit"));
    const QUrl url = file("out.kavrenvfx");
    s.write(url);
    EXPECT_FALSE(s.errorMessage());
    EXPECT_EQ(s.fileURL(), url);
    EXPECT_EQ(s.status(), "Saved out.kavrenvfx");
    EXPECT_EQ(s.undoStack().size(), 1u);
    // The file parses back to the project as it was shown when saved.
    EXPECT_EQ(ProjectFile::project(contents(url).toStdString()), s.project());
    // Nothing but the file is left in the folder.
    EXPECT_EQ(dir.entryList(QDir::Files), QStringList{"out.kavrenvfx"});
}

TEST_F(Documents, ANonFiniteNumberFailsTheSaveAndLeavesTheOldFile) {
    const QUrl url = put(QStringLiteral("keep.kavrenvfx"), "earlier contents");
    s.setStatus(QStringLiteral("Before"));
    Project broken = s.project();
    // `setProject` puts the NaN in directly, past the commands that drop non-finite values.
    broken.compositions.front().shutterAngle = std::numeric_limits<double>::quiet_NaN();
    s.setProject(broken);
    s.write(url);
    EXPECT_EQ(s.errorMessage(), saveFailed);
    // A failed write does not adopt the URL and leaves the status alone.
    EXPECT_FALSE(s.fileURL());
    EXPECT_EQ(s.status(), "Before");
    EXPECT_EQ(contents(url), "earlier contents");
    // No temporary file is left beside the old one.
    EXPECT_EQ(dir.entryList(QDir::Files), QStringList{"keep.kavrenvfx"});
}

TEST_F(Documents, SaveAsAddsTheExtensionOnlyToABareName) {
    struct Case {
        const char* name;
        const char* chosen;
        const char* written;
    };
    const std::vector<Case> cases{
        {"bare name", "shot", "shot.kavrenvfx"},
        {"own extension", "shot.kavrenvfx", "shot.kavrenvfx"},
        {"json kept", "shot.json", "shot.json"},
        {"other extension kept", "shot.v2", "shot.v2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and harness, so no file from an earlier case is already
        // there.
        QTemporaryDir folder;
        StateHarness local;
        local.dialogs.answers = {QUrl::fromLocalFile(folder.filePath(c.chosen))};
        local.state->saveAs();
        // Save-as finishes on the documents worker.
        ASSERT_TRUE(waitForDocuments(*local.state));
        const QString expected = folder.filePath(c.written);
        EXPECT_EQ(local.state->fileURL(), QUrl::fromLocalFile(expected));
        EXPECT_TRUE(QFileInfo::exists(expected));
        EXPECT_EQ(local.state->status(), QStringLiteral("Saved ") + c.written);
        ASSERT_EQ(local.dialogs.requests.size(), 1u);
        EXPECT_EQ(local.dialogs.requests[0].kind, "save");
        // The proposed name comes from the default project's name plus the extension.
        EXPECT_EQ(local.dialogs.requests[0].proposedName, "Untitled Project.kavrenvfx");
        EXPECT_EQ(local.dialogs.requests[0].filters.front(), "Kavren VFX project (*.kavrenvfx)");
    }
}

TEST_F(Documents, SaveAsCancelledDoesNothing) {
    Recorder r(s);
    s.saveAs();
    EXPECT_TRUE(r.fields.empty());
}

TEST_F(Documents, SaveAsIntoAReadOnlyFolderKeepsTheChosenFileAndTheStatus) {
    // Permissions do not hold back root; /proc takes no new files from anyone.
    QString folder = QStringLiteral("/proc");
    // An effective user id of 0 is root, whom the permission bits below would not stop.
    if (::geteuid() != 0) {
        dir.mkdir(QStringLiteral("locked"));
        folder = dir.filePath(QStringLiteral("locked"));
        // Owner read and execute only: the folder can be listed but takes no new file.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    s.setStatus(QStringLiteral("Before"));
    const QUrl chosen = QUrl::fromLocalFile(folder + QStringLiteral("/shot.kavrenvfx"));
    h.dialogs.answers = {chosen};
    s.saveAs();
    ASSERT_TRUE(waitForDocuments(s));
    EXPECT_EQ(s.errorMessage(), saveFailed);
    // Unlike a failed `write`, a failed save-as keeps the chosen file as the project's file.
    EXPECT_EQ(s.fileURL(), chosen);
    EXPECT_EQ(s.status(), "Before");
    EXPECT_FALSE(QFileInfo::exists(chosen.toLocalFile()));
    // Write permission is restored so the folder can be removed afterwards.
    if (folder != QStringLiteral("/proc"))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Documents, AFailedSaveLeavesTheEarlierFileWhole) {
    const QUrl url = putProject("project.kavrenvfx", s.project());
    const QByteArray before = contents(url);
    Project broken = s.project();
    // A 0xFF byte never occurs in UTF-8, so this name cannot be written and the save fails before
    // the old file is touched.
    broken.name = std::string("bad \xff text");
    s.setProject(broken);
    s.write(url);
    EXPECT_EQ(s.errorMessage(), saveFailed);
    EXPECT_EQ(contents(url), before);
}

// Saving a project whose file is a link writes the file the link names, also when that file is
// missing (the link left dangling): the link stays a link. Where no file can be made there, the
// save fails with its alert and leaves the link as it was.
TEST_F(Documents, SaveWritesThroughALinkEvenToAMissingFile) {
    // Each case lays out links in a fresh folder and saves through `shot.kavrenvfx`.
    struct Case {
        const char* name;
        QStringList links;    // "name>target", made in order; the project's file is the first
        const char* written;  // the file the save writes, relative to the folder; null: it fails
    };
    const std::vector<Case> cases{
        {"a link to a file", {"shot.kavrenvfx>real.kavrenvfx"}, "real.kavrenvfx"},
        {"a link to a missing file", {"shot.kavrenvfx>real.kavrenvfx"}, "real.kavrenvfx"},
        {"a relative link into a folder", {"shot.kavrenvfx>work/real.kavrenvfx"}, "work/real.kavrenvfx"},
        {"a chain of links", {"shot.kavrenvfx>middle.kavrenvfx", "middle.kavrenvfx>real.kavrenvfx"}, "real.kavrenvfx"},
        {"a link into a missing folder", {"shot.kavrenvfx>gone/real.kavrenvfx"}, nullptr},
        {"a link to itself", {"shot.kavrenvfx>shot.kavrenvfx"}, nullptr},
        {"two links to each other", {"shot.kavrenvfx>other.kavrenvfx", "other.kavrenvfx>shot.kavrenvfx"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectFolder folder;
        ASSERT_TRUE(folder.dir.mkdir(QStringLiteral("work")));
        // Only this case creates the target, so "a link to a missing file" uses the same link with
        // nothing behind it.
        if (std::string_view(c.name) == "a link to a file") folder.putProject("real.kavrenvfx", smallProject("Old"));
        for (const QString& link : c.links) {
            const QStringList parts = link.split(QLatin1Char('>'));
            // The target is stored as written, so a relative target resolves against the link's
            // folder.
            std::filesystem::create_symlink(parts[1].toStdString(), folder.dir.filePath(parts[0]).toStdString());
        }
        const QString path = folder.dir.filePath(QStringLiteral("shot.kavrenvfx"));
        const QString before = QFile::symLinkTarget(path);
        // This listing leaves out hidden entries while the later one includes them, so a stray
        // hidden temporary file would make the two differ.
        const QStringList entries = folder.dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        StateHarness local;
        AppState& st = *local.state;
        // The composition name "Mine" is what the target file is checked for after the save.
        show(st, smallProject("Mine"));
        st.setStatus(QStringLiteral("Before"));

        const bool written = st.write(QUrl::fromLocalFile(path));
        EXPECT_EQ(written, c.written != nullptr);
        // In every case the link stays a link with its old target; a save that worked through the
        // link must not replace it.
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(QFile::symLinkTarget(path), before);
        if (!c.written) {
            EXPECT_EQ(st.errorMessage(), saveFailed);
            EXPECT_EQ(st.status(), "Before");
            EXPECT_EQ(folder.dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
                      entries);
            continue;
        }
        EXPECT_FALSE(st.errorMessage());
        EXPECT_EQ(st.status(), "Saved shot.kavrenvfx");
        EXPECT_EQ(st.fileURL(), QUrl::fromLocalFile(path));
        // The file is checked at the path the links lead to, not at the link.
        const QString target = folder.dir.filePath(QString::fromUtf8(c.written));
        // The save made or replaced a plain file there, without copying the link.
        EXPECT_FALSE(QFileInfo(target).isSymLink());
        const auto saved = ProjectFolder::readBack(QUrl::fromLocalFile(target));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->compositions.front().name, "Mine");
        // Written over its own file the next time, not taken for another editor's change.
        st.autoSave();
        ASSERT_TRUE(waitForDocuments(st));
        EXPECT_EQ(st.status(), "Auto-saved");
        EXPECT_FALSE(st.errorMessage());
    }
}

}  // namespace documents_tests
}  // namespace kavren::testing
