/*
 * Drives AppState's footage import through the Import fixture. Each test writes fixture files into
 * a temporary folder, passes their URLs to importURLs and waits until importRunning turns false.
 * The fixture records every status text emitted through the changed signal, so a test can see
 * texts that a later refresh has overwritten. Tests check the footage items and layers made, undo
 * steps, the frame cache and the status line, for good files, failures and movies cut short.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/app/render/footage/FootageFixtures.h"
#include "tests/app/state/FootageFixtureFiles.h"
#include "tests/app/state/StateTestSupport.h"
#include "tests/support/MediaTestSupport.h"

namespace kavren::testing {
namespace import_tests {

using Field = AppState::Field;
// Upper bound in milliseconds for each wait on an import; a timeout fails through ASSERT_TRUE.
constexpr int kWaitMs = 60000;

class Import : public ::testing::Test {
protected:
    // The status connection is made after show and enterWorkspace, so texts produced while setting
    // up are not recorded.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        show(s(), smallProject());
        h.enterWorkspace();
        QObject::connect(&s(), &AppState::changed, &s(), [this](Field f) {
            if (f == Field::status) statuses.push_back(s().status());
        });
    }
    AppState& s() { return *h.state; }
    // Lets make write the file, or write nothing to give a missing file, and returns the path as a
    // local-file URL.
    QUrl file(const char* name, const std::function<void(const QString&)>& make) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        make(path);
        return QUrl::fromLocalFile(path);
    }
    // On timeout the ASSERT returns from this helper only, so the calling test carries on with the
    // failure recorded.
    void importAll(const QList<QUrl>& urls) {
        s().importURLs(urls);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s().importRunning(); }, kWaitMs));
    }
    const Composition& comp() const { return h.state->project().compositions.front(); }
    // Searches every recorded status, not just the current one, so texts replaced by later
    // refreshes still count.
    bool sawStatus(const QString& text) const { return std::ranges::find(statuses, text) != statuses.end(); }

    QTemporaryDir dir;
    StateHarness h;
    std::vector<QString> statuses;
};

TEST_F(Import, ThePanelAsksForStillsAndMoviesAndACancelChangesNothing) {
    // importFootage only places a dialog request; no files are handed back, so no import starts
    // and the project must equal this copy.
    const Project before = s().project();
    s().importFootage();
    ASSERT_EQ(h.dialogs.requests.size(), 1u);
    const auto& request = h.dialogs.requests[0];
    EXPECT_EQ(request.kind, "openMany");
    EXPECT_EQ(request.caption, "Import stills or movies");
    // There are four filters: the first lists the still and movie extensions together, and the
    // last is the catch-all.
    ASSERT_EQ(request.filters.size(), 4);
    EXPECT_TRUE(request.filters[0].contains(QStringLiteral("*.png")));
    EXPECT_TRUE(request.filters[0].contains(QStringLiteral("*.jpg")));
    EXPECT_TRUE(request.filters[0].contains(QStringLiteral("*.mov *.mp4 *.m4v *.qt")));
    EXPECT_EQ(request.filters.back(), "All files (*)");
    EXPECT_FALSE(s().importRunning());
    EXPECT_EQ(s().project(), before);
}

TEST_F(Import, StillsBecomeItemsAndLayersAtTheirShownSize) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const QString&)> make;
        QSize size;
    };
    const std::vector<Case> cases{
        {"png", "Plate.png", writePng, {6, 4}},
        {"jpeg", "Plate.jpg", writeJpeg, {6, 4}},
        {"png turned a quarter", "Plate.turned.png", writeTurnedPng, {4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case shows the small project again so footage starts empty and the composition
        // holds one layer; the import adds a second.
        show(s(), smallProject());
        const Uuid bin = Uuid::random();
        // The Uuid is random, so no such bin exists in the project, yet the new item still takes
        // it as its folderID.
        s().setSelectedProjectIDs({QStringLiteral("bin:") + QString::fromStdString(bin.text())});
        // This frame is planted to show that a successful import empties the cache.
        s().frameCache()[2] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
        const std::size_t undoBefore = s().undoStack().size();
        statuses.clear();
        const QUrl url = file(c.file, c.make);
        importAll({url});

        ASSERT_EQ(s().project().footage.size(), 1u);
        const FootageItem& item = s().project().footage[0];
        // completeBaseName drops only the last suffix, so "Plate.turned.png" gives the name
        // "Plate.turned".
        EXPECT_EQ(item.name, QFileInfo(QString::fromUtf8(c.file)).completeBaseName().toStdString());
        EXPECT_EQ(item.path, url.toLocalFile().toStdString());
        EXPECT_EQ(item.kind, FootageKind::image);
        EXPECT_EQ(QSize(int(item.width), int(item.height)), c.size);
        EXPECT_DOUBLE_EQ(item.duration, comp().duration);  // the composition's length, by default
        EXPECT_DOUBLE_EQ(item.fps, 30);
        EXPECT_EQ(item.folderID, bin);
        EXPECT_EQ(item.label, 0);
        ASSERT_EQ(comp().layers.size(), 2u);
        // The new layer goes to index 0, above the existing layer, and becomes the primary layer.
        EXPECT_EQ(comp().layers[0].footageID, item.id);
        EXPECT_EQ(s().primaryLayerID(), comp().layers[0].id);
        // Each imported file adds exactly one undo step, keyed "import".
        EXPECT_EQ(s().undoStack().size(), undoBefore + 1);
        EXPECT_EQ(s().undoKey(), "import");
        EXPECT_TRUE(s().frameCache().empty());
        // A still writes no text of its own: only the viewer's readouts are seen.
        ASSERT_FALSE(statuses.empty());
        for (const QString& text : statuses)
            EXPECT_TRUE(text.startsWith(QStringLiteral("Small  64\u00D736"))) << text.toStdString();
    }
}

TEST_F(Import, ATurnedMovieGetsItsShownSizeDurationAndRate) {
    // The uppercase ".MOV" still reads as a movie, and the name drops the extension to "Turned".
    const QUrl url = file("Turned.MOV", writeTurnedMovie);
    importAll({url});
    ASSERT_EQ(s().project().footage.size(), 1u);
    const FootageItem& item = s().project().footage[0];
    EXPECT_EQ(item.name, "Turned");
    EXPECT_EQ(item.kind, FootageKind::video);
    EXPECT_EQ(item.width, 16);
    EXPECT_EQ(item.height, 32);
    EXPECT_NEAR(item.duration, 0.5, 0.05);
    EXPECT_DOUBLE_EQ(item.fps, 10);
    EXPECT_TRUE(sawStatus(QStringLiteral("Imported Turned")));
    EXPECT_EQ(comp().layers[0].footageID, item.id);
}

TEST_F(Import, AMovieWithoutARateTakesTheCompositionsOr30) {
    const QUrl url = file("slow.mov", [](const QString& path) {
        // The source is made at r=1, 16 × 16, for 2 s.
        ASSERT_TRUE(footage::test::runFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=16x16:r=1:d=2",
                                              "-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "mov", path}));
    });
    importAll({url});
    ASSERT_EQ(s().project().footage.size(), 1u);
    // With the small project shown, the item's rate comes out as 25.
    EXPECT_DOUBLE_EQ(s().project().footage[0].fps, 25);

    // Empty project with no active composition: the second import of the same URL is the only
    // item, and its rate falls back to 30.
    s().setProject(Project("Empty", {}, {}, {}, {}));
    s().setActiveCompID(std::nullopt);
    importAll({url});
    ASSERT_EQ(s().project().footage.size(), 1u);
    EXPECT_DOUBLE_EQ(s().project().footage[0].fps, 30);
}

TEST_F(Import, AnUnreadableFileLeavesNothingButItsText) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const QString&)> make;
        QString text;
    };
    // An audio-only movie gets its own text, while text files and absent files share "Couldn’t
    // read", with a typographic apostrophe.
    const std::vector<Case> cases{
        {"audio only", "tone.mov", writeAudioOnlyMovie, QStringLiteral("No video track in tone.mov")},
        {"text named as a movie", "notes.mov", writeText, QStringLiteral("Couldn\u2019t read notes.mov")},
        {"text named as a still", "notes.png", writeText, QStringLiteral("Couldn\u2019t read notes.png")},
        {"missing", "gone.jpg", [](const QString&) {}, QStringLiteral("Couldn\u2019t read gone.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(s(), smallProject());
        const Project before = s().project();
        const std::size_t undoBefore = s().undoStack().size();
        importAll({file(c.file, c.make)});
        // A failed file leaves the project and undo stack as they were and raises no error
        // message; only the status line reports it.
        EXPECT_EQ(s().project(), before);
        EXPECT_EQ(s().undoStack().size(), undoBefore);
        EXPECT_FALSE(s().errorMessage().has_value());
        // Seen after the closing refresh.
        EXPECT_EQ(s().status(), c.text);
    }
}

TEST_F(Import, SeveralFilesOneUndoStepEachIntoANewComposition) {
    s().setProject(Project("Empty", {}, {}, {}, {}));
    s().setActiveCompID(std::nullopt);
    // bad.mov is text, so only three of the four files become items, and its failure text is the
    // one left on the status line.
    const QList<QUrl> urls{file("one.png", writePng), file("bad.mov", writeText), file("two.jpg", writeJpeg),
                           file("three.mov", writeTurnedMovie)};
    // With no composition to hold layers, the first readable file makes "Comp 1" and makes it
    // active.
    s().importURLs(urls);
    // Nothing happens before the command returns.
    EXPECT_TRUE(s().project().footage.empty());
    EXPECT_TRUE(s().importRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s().importRunning(); }, kWaitMs));

    ASSERT_EQ(s().project().compositions.size(), 1u);
    EXPECT_EQ(comp().name, "Comp 1");
    EXPECT_EQ(s().activeCompID(), comp().id);
    ASSERT_EQ(s().project().footage.size(), 3u);
    ASSERT_EQ(comp().layers.size(), 3u);
    // Items keep the list order, while each new layer goes on top, so layers[0] holds three.mov
    // (footage[2]) and layers[2] holds one.png (footage[0]).
    EXPECT_EQ(comp().layers[0].footageID, s().project().footage[2].id);
    EXPECT_EQ(comp().layers[2].footageID, s().project().footage[0].id);
    EXPECT_EQ(s().undoStack().size(), 3u);
    EXPECT_EQ(s().status(), QStringLiteral("Couldn\u2019t read bad.mov"));
    // No composition when the first still was read: the preference's length, not Comp 1's.
    EXPECT_DOUBLE_EQ(s().project().footage[0].duration, 30);
    // two.jpg, read once Comp 1 existed, takes 8 instead of the preference's 30.
    EXPECT_DOUBLE_EQ(s().project().footage[1].duration, 8);

    // The newest step goes first: undo removes three.mov with its layer, and two more undos remove
    // two.jpg and one.png.
    s().undo();
    EXPECT_EQ(s().project().footage.size(), 2u);
    EXPECT_EQ(comp().layers.size(), 2u);
    s().undo();
    s().undo();
    // The first file's step was taken before "Comp 1" was made.
    EXPECT_TRUE(s().project().footage.empty());
    EXPECT_TRUE(s().project().compositions.empty());
}

// A movie whose data ends before the length its header states (a copy broken off) lasts as long as
// its data, so no frame past it is shown as the placeholder; the status line says which file ends
// early and where, and stays after the closing refresh and after files imported behind it.
TEST_F(Import, AMovieCutShortLastsAsLongAsItsDataAndSaysWhereItEnds) {
    struct Case {
        const char* name;
        bool bFrames;
        // Only PNG files, imported after the movie in list order.
        QList<const char*> after;  // files imported behind it
        double earliest;           // the item lasts [earliest, latest]
        double latest;
        // An empty status makes the check below compare only the prefix and suffix, because with
        // B-frames the frame part of the end time is not fixed.
        QString status;  // empty: starts with "half.mp4 ends at 00:00:02:" and goes on " of 00:00:05:00"
    };
    const std::vector<Case> cases{
        {"alone", false, {}, 2.0, 2.0, QStringLiteral("half.mp4 ends at 00:00:02:00 of 00:00:05:00")},
        {"before a still",
         false,
         {"after.png"},
         2.0,
         2.0,
         QStringLiteral("half.mp4 ends at 00:00:02:00 of 00:00:05:00")},
        {"with B-frames", true, {}, 2.0, 2.2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(s(), smallProject());
        QList<QUrl> urls{file("half.mp4", [&](const QString& path) {
            // The same cut-short movie as in the probe test; only the B-frame flag varies by case.
            media::test::makeCutShortMovie(path.toStdString(), 125, 25, 2.0, c.bFrames);
        })};
        for (const char* name : c.after) urls.push_back(file(name, writePng));
        importAll(urls);

        ASSERT_EQ(s().project().footage.size(), std::size_t(1 + c.after.size()));
        const FootageItem& item = s().project().footage[0];
        // The 1e-9 slack keeps floating-point noise from failing the [earliest, latest] bounds.
        EXPECT_GE(item.duration, c.earliest - 1e-9);
        EXPECT_LE(item.duration, c.latest + 1e-9);
        EXPECT_DOUBLE_EQ(item.fps, 25);
        // The movie is imported first, so every later PNG layer sits above it and its layer is at
        // index after.size().
        const Layer& layer = comp().layers[std::size_t(c.after.size())];
        EXPECT_EQ(layer.footageID, item.id);
        // The layer's out point equals the item's duration, so the layer ends where the data does.
        EXPECT_DOUBLE_EQ(layer.outPoint, item.duration);
        if (!c.status.isEmpty()) {
            // In the "before a still" case the movie's text must still be present after the PNG's
            // import and the closing refresh.
            EXPECT_EQ(s().status(), c.status);
        } else {
            EXPECT_TRUE(s().status().startsWith(QStringLiteral("half.mp4 ends at 00:00:02:")))
                << s().status().toStdString();
            EXPECT_TRUE(s().status().endsWith(QStringLiteral(" of 00:00:05:00"))) << s().status().toStdString();
        }
        EXPECT_FALSE(s().errorMessage());
    }

    // A whole movie says nothing of the kind.
    show(s(), smallProject());
    importAll({file("whole.mov", writeTurnedMovie)});
    // An intact movie leaves only the viewer readout on the status line.
    EXPECT_TRUE(s().status().startsWith(QStringLiteral("Small  64\u00D736"))) << s().status().toStdString();
}

TEST_F(Import, AnEmptyListStillRefreshes) {
    // A text set beforehand shows that the refresh runs even though no file is imported.
    s().setStatus(QStringLiteral("Before"));
    importAll({});
    EXPECT_TRUE(s().status().startsWith(QStringLiteral("Small  64\u00D736")));
}

}  // namespace import_tests
}  // namespace kavren::testing
