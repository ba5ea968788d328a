/*
 * Tests the render queue kept in AppState. Entries are added through a save panel that the harness
 * answers from a queue of prepared URLs. Exports run in the background, and tests wait for
 * `rendersRunning()` to reach zero. The tests check how finishing, cancelling and failing exports
 * update their entry, the status line, the alert and the files on disk. They also check how undo,
 * redo and opening a file treat entries, and how a done entry is handed to the encoder through a
 * URL opener the harness records. All exports share one `hooks()` object, which holds progress and
 * the cancel flag, so a test that starts an export can observe or cancel it through that object.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/state/EncoderHandoff.h"
#include "model/project/LayerFactories.h"
#include "model/project/ProjectFile.h"
#include "tests/app/state/StateTestSupport.h"
#include "tests/support/MediaTestSupport.h"

namespace kavren::testing {
namespace render_queue_tests {

namespace mt = media::test;
// Upper bound for each wait on background exports. `qWaitFor` returns false if the condition still
// fails when it runs out, and the surrounding ASSERT then fails the test.
constexpr int kWaitMs = 120000;

// A 16 × 16 composition at 10 fps: `frames` frames long.
Project tinyProject(int frames, const std::string& name = "My Comp 2") {
    // The duration in seconds is frames / 10.0 at 10 fps, so `tinyProject(3)` lasts 0.3 s and
    // should render to 3 frames, the count later tests read back with `frameCount`.
    Composition comp = Composition::make(name, 16, 16, 10, frames / 10.0);
    comp.layers.push_back(LayerFactory::solid("Red", comp, RGBA{1, 0, 0, 1}, 16, 16));
    return Project("Queue", {}, {std::move(comp)}, {}, {});
}

// Reads "nb_read_frames" from the first stream of the probe result. It returns -1 when the probe
// lists no streams or the field is missing, and `std::stoi` throws if the value is not numeric.
int frameCount(const std::string& path) {
    const auto info = mt::probe(path);
    if (!info.contains("streams") || info["streams"].empty()) return -1;
    return std::stoi(info["streams"][0].value("nb_read_frames", std::string("-1")));
}

class RenderQueue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Each test starts with a three-frame composition shown as active. Tests that need a
        // render long enough to interrupt call `show` again with more frames.
        show(s(), tinyProject(3));
    }
    AppState& s() { return *h.state; }
    std::string path(const QString& name) const { return dir.filePath(name).toStdString(); }
    // Queues the active composition to `name` through the save panel.
    Uuid queue(const QString& name) {
        // The answer must be queued before the call, because `addToRenderQueue` opens the save
        // panel at once. With no answer waiting, the panel counts as cancelled and nothing is
        // queued.
        h.dialogs.answers.push_back(QUrl::fromLocalFile(dir.filePath(name)));
        s().addToRenderQueue();
        EXPECT_FALSE(s().project().renderQueue.empty());
        // New entries go to the back, so the last entry is the one this call just added.
        return s().project().renderQueue.back().id;
    }
    // `at()` throws on an index past the end of the queue instead of reading outside it.
    const RenderItem& item(std::size_t index = 0) const { return h.state->project().renderQueue.at(index); }
    void awaitRenders() {
        // `qWaitFor` keeps the event loop running while it polls, so the finishing exports can
        // deliver the updates that bring `rendersRunning()` down to zero.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s().rendersRunning() == 0; }, kWaitMs));
    }

    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the harness and its state go away before the
    // temporary folder is removed.
    StateHarness h;
};

TEST_F(RenderQueue, AddAsksForTheMovieAndQueuesTheComposition) {
    const Uuid id = queue(QStringLiteral("out.mov"));
    ASSERT_EQ(h.dialogs.requests.size(), 1u);
    EXPECT_EQ(h.dialogs.requests[0].kind, "save");
    EXPECT_EQ(h.dialogs.requests[0].caption, "Choose the rendered movie");
    // The proposed name is the composition name "My Comp 2" with its spaces dropped, plus the
    // extension of the default ProRes codec.
    EXPECT_EQ(h.dialogs.requests[0].proposedName, "MyComp2.mov");
    const RenderItem& added = item();
    EXPECT_EQ(added.id, id);
    EXPECT_EQ(added.compID, s().project().compositions.front().id);
    EXPECT_EQ(added.outputPath, path(QStringLiteral("out.mov")));
    EXPECT_EQ(added.codec, ExportCodec::prores422HQ);
    EXPECT_FALSE(added.useWorkArea);
    EXPECT_EQ(added.status, "waiting");
    EXPECT_EQ(added.progress, 0);
    EXPECT_EQ(added.message, "");
    EXPECT_EQ(s().sideTab(), SideTab::render);
    EXPECT_EQ(s().status(), "Added My Comp 2 to the render queue");
}

TEST_F(RenderQueue, ACancelledPanelOrNoCompositionQueuesNothing) {
    // No answer is queued here, so the panel counts as cancelled. The second call has no active
    // composition and asks nothing, which leaves exactly one recorded request.
    s().addToRenderQueue();
    EXPECT_TRUE(s().project().renderQueue.empty());
    s().setActiveCompID(std::nullopt);
    h.dialogs.answers.push_back(QUrl::fromLocalFile(dir.filePath("x.mov")));
    s().addToRenderQueue();
    EXPECT_TRUE(s().project().renderQueue.empty());
    EXPECT_EQ(h.dialogs.requests.size(), 1u);
}

TEST_F(RenderQueue, CodecChangesRewriteTheExtension) {
    struct Case {
        const char* name;
        std::string path;
        ExportCodec codec;
        std::string expected;
    };
    // Only an extension in the last path component is replaced. The dot in "/m.d" is ignored, and
    // a name that begins with its only dot, ".mov", is treated as having no extension and gets
    // ".mp4" appended.
    const std::vector<Case> cases{
        {"mov to mp4", "/m/a.mov", ExportCodec::h264, "/m/a.mp4"},
        {"mp4 back to mov", "/m/a.mp4", ExportCodec::prores4444, "/m/a.mov"},
        {"hevc", "/m/a.b.mov", ExportCodec::hevc, "/m/a.b.mp4"},
        {"no extension", "/m.d/a", ExportCodec::h264, "/m.d/a.mp4"},
        {"a dot file", "/m/.mov", ExportCodec::h264, "/m/.mov.mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replacingExtension(c.path, fileExtension(c.codec)), c.expected);
    }
    const Uuid id = queue(QStringLiteral("out.mov"));
    Recorder r(s());
    s().setRenderCodec(id, ExportCodec::h264);
    // One `setRenderCodec` call notifies a project change twice. The entry's codec and its output
    // path both change, from out.mov to out.mp4.
    EXPECT_EQ(std::ranges::count(r.fields, AppState::Field::project), 2);
    EXPECT_EQ(item().codec, ExportCodec::h264);
    EXPECT_EQ(item().outputPath, path(QStringLiteral("out.mp4")));
    s().setRenderWorkArea(id, true);
    EXPECT_TRUE(item().useWorkArea);
    // An unknown id changes nothing.
    const Project before = s().project();
    s().setRenderCodec(Uuid::random(), ExportCodec::hevc);
    s().setRenderWorkArea(Uuid::random(), false);
    // `renderQueued` with an unknown id starts no export and leaves the project unchanged.
    s().renderQueued(Uuid::random());
    EXPECT_EQ(s().project(), before);
    EXPECT_EQ(s().rendersRunning(), 0);
}

TEST_F(RenderQueue, ARealExportEndsDone) {
    const Uuid id = queue(QStringLiteral("out.mov"));
    // Setting the cancel flag and starting playback first lets the checks below show that
    // `renderQueued` clears the flag and stops playback before rendering.
    s().hooks().setCancelled(true);
    s().togglePlayback();
    s().renderQueued(id);
    // The hooks are reset, playback stops and the entry reads "rendering" before any frame.
    EXPECT_FALSE(s().hooks().cancelled());
    EXPECT_FALSE(s().isPlaying());
    EXPECT_EQ(item().status, "rendering");
    EXPECT_EQ(s().rendersRunning(), 1);
    // Created after the start, so it counts only the changes the finishing export makes.
    Recorder r(s());
    awaitRenders();
    // Status, progress and message: three changes of the project.
    EXPECT_EQ(std::ranges::count(r.fields, AppState::Field::project), 3);
    EXPECT_EQ(item().status, "done");
    EXPECT_EQ(item().progress, 1);
    EXPECT_EQ(item().message, "Rendered");
    EXPECT_EQ(s().status(), "Rendered out.mov");
    EXPECT_FALSE(s().errorMessage().has_value());
    EXPECT_EQ(frameCount(path(QStringLiteral("out.mov"))), 3);
    // A finished export leaves the hooks at full progress. A cancelled one resets them to 0, as
    // the cancel test checks.
    EXPECT_DOUBLE_EQ(s().hooks().progress(), 1.0);
}

TEST_F(RenderQueue, ACodecChangeDuringTheRenderLeavesTheEntryWaiting) {
    const Uuid id = queue(QStringLiteral("out.mov"));
    s().renderQueued(id);
    // The export keeps the path it started with. Because the entry's codec and path have changed
    // meanwhile, the export's end leaves the entry "waiting" rather than "done", while the status
    // line still names the file written.
    s().setRenderCodec(id, ExportCodec::h264);
    awaitRenders();
    // The movie went to the path the render started with; the entry now names another one.
    EXPECT_EQ(frameCount(path(QStringLiteral("out.mov"))), 3);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.mp4"))));
    EXPECT_EQ(item().status, "waiting");
    EXPECT_EQ(item().outputPath, path(QStringLiteral("out.mp4")));
    EXPECT_EQ(s().status(), "Rendered out.mov");
}

TEST_F(RenderQueue, ASecondRenderOfTheSameEntryStartsItAgain) {
    // Twenty frames keep the first export running long enough for the second start to overlap it.
    show(s(), tinyProject(20));
    const Uuid id = queue(QStringLiteral("twice.mov"));
    s().renderQueued(id);
    // A progress above 0 means the first export has written a frame, so the second start surely
    // overlaps it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s().hooks().progress() > 0; }, kWaitMs));
    s().renderQueued(id);
    // The second start resets the shared hooks for both exports.
    EXPECT_DOUBLE_EQ(s().hooks().progress(), 0);
    EXPECT_EQ(item().status, "rendering");
    // Two exports of the same entry now run at once to the same path. Once both end, the file
    // holds all 20 frames and the entry reads "done".
    EXPECT_EQ(s().rendersRunning(), 2);
    awaitRenders();
    EXPECT_EQ(item().status, "done");
    EXPECT_EQ(frameCount(path(QStringLiteral("twice.mov"))), 20);
}

// Cancels after the first written frame.
void cancelAfterAFrame(AppState& s) {
    // `s` is the context object, so Qt drops this connection when the state is destroyed. The
    // first report above 0 comes after a frame is written, and that report sets the cancel flag.
    QObject::connect(&s.hooks(), &ExportHooks::progressChanged, &s, [&s](double progress) {
        if (progress > 0) s.hooks().setCancelled(true);
    });
}

TEST_F(RenderQueue, ACancelAtAFreshPathLeavesTheShorterMovie) {
    // Thirty frames leave room for the cancel to land before the end, so the movie is cut short.
    show(s(), tinyProject(30));
    const Uuid id = queue(QStringLiteral("cut.mov"));
    cancelAfterAFrame(s());
    s().setStatus(QStringLiteral("Before"));
    s().renderQueued(id);
    awaitRenders();
    EXPECT_EQ(item().status, "failed");
    EXPECT_EQ(item().message, "Export canceled.");
    EXPECT_EQ(s().errorMessage(), QStringLiteral("Export canceled."));
    // A failed export reports through the alert only; the status line keeps its earlier text.
    EXPECT_EQ(s().status(), "Before");
    EXPECT_EQ(s().hooks().progress(), 0) << "nothing runs: no fraction for the meter to show";
    const int frames = frameCount(path(QStringLiteral("cut.mov")));
    EXPECT_GE(frames, 1);
    EXPECT_LT(frames, 30);
}

TEST_F(RenderQueue, ACancelKeepsAnEarlierMovie) {
    show(s(), tinyProject(30));
    const Uuid id = queue(QStringLiteral("kept.mov"));
    const std::string earlier = "an earlier movie";
    // An existing file at the output path lets the test check that a cancelled export leaves it
    // byte for byte, with no other file left in the folder.
    mt::writeFile(path(QStringLiteral("kept.mov")), earlier);
    cancelAfterAFrame(s());
    s().renderQueued(id);
    awaitRenders();
    EXPECT_EQ(item().status, "failed");
    EXPECT_EQ(s().errorMessage(), QStringLiteral("Export canceled."));
    EXPECT_EQ(mt::readFile(path(QStringLiteral("kept.mov"))), earlier);
    EXPECT_EQ(mt::folderEntries(dir.path().toStdString()), std::vector<std::string>{"kept.mov"});
}

TEST_F(RenderQueue, AFailureKeepsTheEarlierMovieAndTheStatus) {
    const Uuid id = queue(QStringLiteral("gone.mov"));
    const std::string earlier = "an earlier movie";
    mt::writeFile(path(QStringLiteral("gone.mov")), earlier);
    // With the compositions cleared, the entry's compID names nothing. The export fails, and the
    // earlier file and the status line stay as they were.
    Project p = s().project();
    p.compositions.clear();
    s().setProject(p);
    s().setStatus(QStringLiteral("Before"));
    s().renderQueued(id);
    awaitRenders();
    EXPECT_EQ(item().status, "failed");
    EXPECT_EQ(item().message, "That composition is no longer in the project.");
    EXPECT_EQ(s().errorMessage(), QStringLiteral("That composition is no longer in the project."));
    EXPECT_EQ(s().status(), "Before");
    EXPECT_EQ(mt::readFile(path(QStringLiteral("gone.mov"))), earlier);
}

TEST_F(RenderQueue, AnEntryRemovedMidRenderStillGetsItsMovie) {
    const Uuid id = queue(QStringLiteral("orphan.mov"));
    s().renderQueued(id);
    Project p = s().project();
    // Emptying the queue mid-render removes the entry the export would update. The movie is still
    // written and the status still names it.
    p.renderQueue.clear();
    s().setProject(p);
    awaitRenders();
    EXPECT_TRUE(s().project().renderQueue.empty());
    EXPECT_EQ(s().status(), "Rendered orphan.mov");
    EXPECT_EQ(frameCount(path(QStringLiteral("orphan.mov"))), 3);
}

TEST_F(RenderQueue, AStateGoingAwayMidRenderLeavesNoFile) {
    show(s(), tinyProject(30));
    const Uuid id = queue(QStringLiteral("abandoned.mov"));
    s().renderQueued(id);
    // Waiting for the first written frame makes sure the export is still running when the state is
    // destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s().hooks().progress() > 0; }, kWaitMs));
    h.state.reset();
    // Delivers events left pending by the destroyed state before the folder is checked. An empty
    // folder means the partial movie was removed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(mt::folderEntries(dir.path().toStdString()).empty());
}

TEST_F(RenderQueue, ARenderingEntryWithNoExportRunningFails) {
    Project p = s().project();
    // An entry saved as "rendering" with no export behind it, as a project file might hold it.
    RenderItem stale{Uuid::random(),
                     p.compositions.front().id,
                     path(QStringLiteral("a.mov")),
                     ExportCodec::h264,
                     false,
                     "rendering",
                     0,
                     ""};
    p.renderQueue.push_back(stale);
    const QString file = dir.filePath(QStringLiteral("saved.kavrenvfx"));
    // Written as a project file so the "opened from a file" case reads it back from disk.
    mt::writeFile(file.toStdString(), ProjectFile::data(p));

    struct Case {
        const char* name;
        std::function<void(AppState&)> bring;
    };
    const std::vector<Case> cases{
        {"opened from a file",
         [&](AppState& st) {
             st.open(QUrl::fromLocalFile(file));
             // Opening runs on the documents' thread; the entry is only checked once that work is
             // done.
             ASSERT_TRUE(waitForDocuments(st));
         }},
        // Undo and redo keep the queue as it stands, so the stale entry is the current one.
        {"kept by undo",
         [&](AppState& st) {
             show(st, tinyProject(3));
             st.pushUndo(QStringLiteral("edit"));
             // The stale entry arrives through `setProject` after an undo step was pushed.
             // `undo()` then restores the earlier project but keeps the current queue, so the
             // stale entry must be failed on this path too.
             st.setProject(p);
             st.undo();
         }},
        {"kept by redo",
         [&](AppState& st) {
             show(st, tinyProject(3));
             st.pushUndo(QStringLiteral("edit"));
             st.undo();
             st.setProject(p);
             st.redo();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own harness, so the fixture's state and any exports it ran play no
        // part.
        StateHarness fresh;
        c.bring(*fresh.state);
        ASSERT_EQ(fresh.state->project().renderQueue.size(), 1u);
        EXPECT_EQ(fresh.state->project().renderQueue[0].status, "failed");
        EXPECT_EQ(fresh.state->project().renderQueue[0].message, "The export didn\u2019t finish.");
    }
}

TEST_F(RenderQueue, AnUndoDuringTheRenderKeepsItsEntryRendering) {
    show(s(), tinyProject(10));
    const Uuid id = queue(QStringLiteral("undo.mov"));
    s().renderQueued(id);
    // The undo step is taken while the entry reads "rendering". Because undo keeps the current
    // queue, the entry stays "rendering" and ends "done".
    s().pushUndo(QStringLiteral("edit"));
    s().setStatus(QStringLiteral("x"));
    s().undo();
    EXPECT_EQ(item().status, "rendering");
    awaitRenders();
    EXPECT_EQ(item().status, "done");
}

// Queue changes record no undo step, so undo and redo leave the queue as it stands: an entry
// added after the step undone stays, and an export that ran while the step was taken stays done.
TEST_F(RenderQueue, UndoAndRedoKeepTheFinishedEntry) {
    struct Case {
        const char* name;
        bool editWhileRendering;
    };
    const std::vector<Case> cases{
        {"edit before the entry was queued", false},
        {"edit while the export ran", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness fresh;
        AppState& st = *fresh.state;
        show(st, tinyProject(3, "Before"));
        // Pushes the undo step before changing the name, so undoing it returns the name to
        // "Before".
        auto rename = [&] {
            Project p = st.project();
            p.compositions.front().name = "After";
            st.pushUndo(QStringLiteral("edit"));
            st.setProject(p);
        };
        if (!c.editWhileRendering) rename();
        // The case name doubles as the file name, so each case writes its own movie in the shared
        // folder.
        fresh.dialogs.answers.push_back(QUrl::fromLocalFile(dir.filePath(QStringLiteral("%1.mov").arg(c.name))));
        st.addToRenderQueue();
        ASSERT_EQ(st.project().renderQueue.size(), 1u);
        const RenderItem queued = st.project().renderQueue[0];
        st.renderQueued(queued.id);
        if (c.editWhileRendering) rename();
        ASSERT_TRUE(QTest::qWaitFor([&] { return st.rendersRunning() == 0; }, kWaitMs));
        const std::vector<RenderItem> finished = st.project().renderQueue;
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].status, "done");

        st.undo();
        EXPECT_EQ(st.project().compositions.front().name, "Before");
        EXPECT_EQ(st.project().renderQueue, finished);
        st.redo();
        EXPECT_EQ(st.project().compositions.front().name, "After");
        EXPECT_EQ(st.project().renderQueue, finished);
        // A new edit after an undo empties redo; the entry does not go with it.
        st.undo();
        rename();
        EXPECT_TRUE(st.redoStack().empty());
        EXPECT_EQ(st.project().renderQueue, finished);
        // The movie file is untouched by the undo and redo calls and still holds all 3 frames.
        EXPECT_EQ(frameCount(dir.filePath(QStringLiteral("%1.mov").arg(c.name)).toStdString()), 3);
    }
}

TEST_F(RenderQueue, TheHandOffTextIsExact) {
    RenderItem done{
        Uuid::random(), Uuid::random(), "/tmp/My Movies/A&B=#+%\u00E9.mov", ExportCodec::prores422HQ, false, "done", 1,
        "Rendered"};
    const QByteArray expected =
        "kavrenencoder://enqueue?source=/tmp/My%20Movies/A%26B%3D%23%2B%25%C3%A9.mov&preset=prores422hq"
        "&output=/tmp/My%20Movies/A%26B%3D%23%2B%25%C3%A9.encoded.mov&sender=vfx.kavren.KavrenVFX";
    // Values are percent-encoded where they would break the query: space, &, =, #, + and % are
    // encoded, and é is sent as its UTF-8 bytes, while slashes stay. The output path gets
    // ".encoded" before the extension, and the preset follows the codec.
    EXPECT_EQ(encoderURL(done).toEncoded(), expected);
    done.outputPath = "/Movies/Comp1.mp4";
    done.codec = ExportCodec::h264;
    EXPECT_EQ(encoderURL(done).toEncoded(),
              QByteArray("kavrenencoder://enqueue?source=/Movies/Comp1.mp4&preset=h264"
                         "&output=/Movies/Comp1.encoded.mp4&sender=vfx.kavren.KavrenVFX"));
}

TEST_F(RenderQueue, SendingAsksTheOpenerAndReportsItsAnswer) {
    struct Case {
        const char* name;
        bool opens;
        QString status;
        std::optional<QString> alert;
    };
    const std::vector<Case> cases{
        {"opened", true, QStringLiteral("Sent to Kavren Encoder"), std::nullopt},
        {"not opened", false, QStringLiteral("Kavren Encoder didn\u2019t open. Is it installed?"),
         QStringLiteral("Kavren Encoder didn\u2019t open. Install it and try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness fresh;
        Project p = tinyProject(3);
        RenderItem done{Uuid::random(),
                        p.compositions.front().id,
                        "/Movies/My Comp.mov",
                        ExportCodec::prores422HQ,
                        false,
                        "done",
                        1,
                        "Rendered"};
        p.renderQueue.push_back(done);
        show(*fresh.state, p);
        // Sets what the harness's URL opener reports. When the opener succeeds, only the status
        // changes; when it fails, the status and the alert each get their own text.
        fresh.urls.answer = c.opens;
        fresh.state->sendToEncoder(done.id);
        ASSERT_EQ(fresh.urls.opened.size(), 1u);
        EXPECT_EQ(fresh.urls.opened[0], encoderURL(done));
        EXPECT_EQ(fresh.state->status(), c.status);
        EXPECT_EQ(fresh.state->errorMessage(), c.alert);
    }
}

TEST_F(RenderQueue, SendingAnEntryNotDoneRaisesTheAlertOnly) {
    // An entry that is not "done" never reaches the opener. The status line and the project stay
    // as they were, and only the alert is raised.
    for (const char* status : {"waiting", "failed", "rendering"}) {
        SCOPED_TRACE(status);
        StateHarness fresh;
        Project p = tinyProject(3);
        RenderItem entry{
            Uuid::random(), p.compositions.front().id, "/m/a.mov", ExportCodec::h264, false, status, 0, ""};
        p.renderQueue.push_back(entry);
        show(*fresh.state, p);
        fresh.state->setStatus(QStringLiteral("Kept"));
        fresh.state->sendToEncoder(entry.id);
        EXPECT_TRUE(fresh.urls.opened.empty());
        EXPECT_EQ(fresh.state->status(), "Kept");
        EXPECT_EQ(fresh.state->errorMessage(),
                  QStringLiteral("Render the movie first, then send it to Kavren Encoder."));
        EXPECT_EQ(fresh.state->project(), p);
    }
}

}  // namespace render_queue_tests
}  // namespace kavren::testing
