#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "app/state/ViewerFrame.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace viewer_refresh_tests {

using Field = AppState::Field;

// A state in the workspace phase showing the small project.
void showSmallProject(StateHarness& h, std::int64_t width = 64, std::int64_t height = 36) {
    show(*h.state, smallProject("Small", width, height));
    h.enterWorkspace();
}

// A state in the workspace showing a composition without layers over the background, at scale 1,
// its first frame in.
void showPlain(StateHarness& h, const RGBA& background = RGBA::black, std::int64_t width = 16,
               std::int64_t height = 16) {
    Project project = smallProject("Plain", width, height);
    project.compositions.front().layers.clear();
    project.compositions.front().background = background;
    show(*h.state, project);
    h.state->setViewerScale(1);
    h.enterWorkspace();
}

TEST(RefreshViewer, NothingDuringTheSplash) {
    StateHarness h;
    Recorder r(*h.state);
    h.state->refreshViewer();
    EXPECT_TRUE(r.fields.empty());
    EXPECT_TRUE(h.state->viewerImage().isNull());
    EXPECT_EQ(h.state->status(), "Ready");
}

TEST(RefreshViewer, WithoutAnActiveCompositionTheViewerEmpties) {
    StateHarness h;
    showSmallProject(h);
    ASSERT_FALSE(h.state->viewerImage().isNull());
    h.state->setStatus(QStringLiteral("Before"));
    h.state->setActiveCompID(Uuid::random());
    Recorder r(*h.state);
    h.state->refreshViewer();
    EXPECT_EQ(r.fields, (std::vector<AppState::Field>{AppState::Field::viewerImage, AppState::Field::status}));
    EXPECT_EQ(h.state->status(), "No composition is open.");
    EXPECT_TRUE(h.state->viewerImage().isNull());
}

// The frame and the readout of a composition that is no longer active leave with it, whichever
// way it went; a frame still being rendered for it never arrives.
TEST(RefreshViewer, AGoneCompositionTakesItsFrameAndReadoutAlong) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> takeAway;
    };
    const std::vector<Case> cases{
        {"deleted in the project panel",
         [](AppState& s) {
             s.setSelectedProjectIDs(
                 ProjectSelection{ProjectToken{ProjectToken::Kind::comp, *s.activeCompID()}.text()});
             s.deleteSelectedProjectItems();
         }},
        {"its folder deleted",
         [](AppState& s) {
             Project p = s.project();
             p.bins.push_back(ProjectBin{Uuid::random(), "Folder", std::nullopt, 0});
             p.compositions.front().folderID = p.bins.back().id;
             s.setProject(p);
             s.setFolderPendingDelete(p.bins.back().id);
             s.deleteFolderIfConfirmed();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        showSmallProject(h);
        ASSERT_FALSE(h.state->viewerImage().isNull());
        ASSERT_TRUE(h.state->status().startsWith("Small  "));
        h.state->setCurrentTime(0.5);  // a frame on its way when the composition goes
        c.takeAway(*h.state);
        EXPECT_EQ(h.state->activeComposition(), nullptr);
        EXPECT_TRUE(h.state->viewerImage().isNull());
        EXPECT_EQ(h.state->status(), "No composition is open.");
        QTest::qWait(100);
        QCoreApplication::processEvents();
        EXPECT_TRUE(h.state->viewerImage().isNull()) << "no late frame of the gone composition";
        EXPECT_FALSE(h.state->viewerRenderPending());
    }
}

TEST(RefreshViewer, ScaleIsClampedAndTheCropFollowsIt) {
    struct Case {
        const char* name;
        double scale;
        QSize size;
    };
    // 200 × 100 pixels: a scale's crop keeps the pixels whose centres fall inside it.
    const std::vector<Case> cases{
        {"below the floor", 0.05, QSize(20, 10)},
        {"at the floor", 0.1, QSize(20, 10)},
        {"half", 0.5, QSize(100, 50)},
        {"just under unscaled", 0.9995, QSize(200, 100)},
        {"one", 1.0, QSize(200, 100)},
        {"above one", 2.0, QSize(200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        showSmallProject(h, 200, 100);
        h.state->setViewerScale(c.scale);
        h.state->refreshViewer();
        ASSERT_TRUE(waitForViewer(*h.state));
        EXPECT_EQ(h.state->viewerImage().size(), c.size);
    }
}

TEST(RefreshViewer, UnscaledFromTheThresholdButCutToTheScaledSize) {
    EXPECT_EQ(viewerRenderScale(0.05), 0.1);
    EXPECT_EQ(viewerRenderScale(std::nan("")), 0.1);
    EXPECT_EQ(viewerRenderScale(0.9995), 0.9995);
    EXPECT_EQ(viewerRenderScale(3), 1.0);
    // 2000 × 0.9995 = 1999 pixels: unscaled content, one column cut off.
    FrameRenderer renderer;
    const Project project = smallProject("Wide", 2000, 16);
    const QImage frame = renderViewerFrame(renderer, project, project.compositions.front(), 0, 0.9995);
    EXPECT_EQ(frame.size(), QSize(1999, 16));
}

TEST(RefreshViewer, TransparentAreasShowTheCheckerboard) {
    StateHarness h;
    showPlain(h, RGBA::clear, 64, 32);
    const QImage image = h.state->viewerImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(64, 32));
    // Grey squares of 16 pixels from the top-left corner, fully opaque.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    EXPECT_LT(qGray(image.pixel(0, 0)), qGray(image.pixel(16, 0)));
    EXPECT_EQ(image.pixel(0, 0), image.pixel(16, 16));
}

TEST(RefreshViewer, TheCheckerFollowsEachFramesSizeAndScale) {
    struct Case {
        const char* name;
        std::int64_t width;
        std::int64_t height;
        double scale;
        RGBA background;
    };
    // One renderer on one thread throughout, so each row follows the one before it: the checker
    // kept from a frame must never show in a frame of another size or scale.
    const std::vector<Case> cases{
        {"unscaled", 64, 32, 1.0, RGBA::clear},          {"half", 64, 32, 0.5, RGBA::clear},
        {"half, other sides", 32, 64, 0.5, RGBA::clear}, {"a quarter", 64, 32, 0.25, RGBA::clear},
        {"unscaled again", 64, 32, 1.0, RGBA::clear},    {"opaque at half hides it", 64, 32, 0.5, RGBA{0, 1, 0, 1}},
    };
    FrameRenderer renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project project = smallProject("Plain", c.width, c.height);
        project.compositions.front().layers.clear();
        project.compositions.front().background = c.background;
        const QImage frame = renderViewerFrame(renderer, project, project.compositions.front(), 0, c.scale)
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(frame.size(), QSize(int(double(c.width) * c.scale), int(double(c.height) * c.scale)));
        const int square = int(16 * c.scale);
        const QRgb last = frame.pixel(frame.width() - 1, frame.height() - 1);
        if (c.background.a >= 1) {
            EXPECT_EQ(frame.pixel(0, 0), qRgb(0, 255, 0));
            EXPECT_EQ(last, qRgb(0, 255, 0));
            continue;
        }
        // Squares of 16 composition pixels, dark at the top left, opaque to the far corner.
        EXPECT_EQ(frame.pixel(square - 1, square - 1), frame.pixel(0, 0));
        EXPECT_LT(qGray(frame.pixel(0, 0)), qGray(frame.pixel(square, 0)));
        EXPECT_EQ(frame.pixel(square, 0), frame.pixel(0, square));
        EXPECT_EQ(frame.pixel(square, square), frame.pixel(0, 0));
        EXPECT_EQ(qAlpha(last), 255);
    }
}

TEST(RefreshViewer, TheReadoutIgnoresDropFrameAndStart) {
    struct Case {
        const char* name;
        double fps;
        bool dropFrame;
        double start;
        double time;
        const char* timecode;
    };
    const std::vector<Case> cases{
        {"25 fps", 25, false, 0, 2.6, "00:00:02:15"},
        {"drop-frame 29.97 keeps the colon", 29.97, true, 0, 2.0, "00:00:02:00"},
        {"start timecode left out", 25, false, 3600, 1.0, "00:00:01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Composition comp = Composition::make("Comp 1", 1920, 1080, c.fps, 10);
        comp.dropFrame = c.dropFrame;
        comp.startTimecode = c.start;
        EXPECT_EQ(frameReadout(comp, c.time),
                  QStringLiteral("Comp 1  1920\u00D71080  ") + QString::fromLatin1(c.timecode));
    }
}

TEST(RefreshViewer, WritesTheReadoutOfThePlayhead) {
    StateHarness h;
    showSmallProject(h);
    h.state->assignCurrentTime(2.6);
    h.state->refreshViewer();
    EXPECT_EQ(h.state->status(), QStringLiteral("Small  64\u00D736  00:00:02:15"));
}

TEST(RefreshViewer, LeavesTheFrameCache) {
    StateHarness h;
    showSmallProject(h);
    h.state->frameCache()[0] = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    h.state->refreshViewer();
    EXPECT_EQ(h.state->frameCache().size(), 1u);
}

// The active composition edited straight in the project, then the viewer refreshed: an edit as
// the commands make it, without their other effects.
void editAndRefresh(AppState& s, const std::function<void(Composition&)>& edit) {
    Project project = s.project();
    edit(project.compositions.front());
    s.setProject(std::move(project));
    s.refreshViewer();
}

TEST(RefreshViewer, OfQuickEditsOnlyTheNewestFramePublishes) {
    StateHarness h;
    showPlain(h);
    std::vector<int> greens;
    QObject::connect(h.state.get(), &AppState::changed, h.state.get(), [&](Field f) {
        if (f == Field::viewerImage) greens.push_back(qGreen(h.state->viewerImage().pixel(0, 0)));
    });
    for (double green : {0.25, 0.5, 0.75, 1.0})
        editAndRefresh(*h.state, [green](Composition& comp) { comp.background = RGBA{0, green, 0, 1}; });
    ASSERT_TRUE(waitForViewer(*h.state));
    EXPECT_EQ(greens, std::vector<int>{255});
}

TEST(RefreshViewer, AFailedFrameSaysSoWhenItArrivesUnlessSuperseded) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> widths;  // one refresh each; a composition 0 wide has no bitmap
        bool failed;
    };
    const std::vector<Case> cases{
        {"the newest fails", {16, 0}, true},
        {"a failure superseded by a frame that renders", {0, 16}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        showPlain(h);
        const QImage before = h.state->viewerImage();
        for (std::int64_t width : c.widths)
            editAndRefresh(*h.state, [width](Composition& comp) {
                comp.width = width;
                comp.background = RGBA::white;
            });
        // The readout does not wait for the picture.
        const QString readout =
            QStringLiteral("Plain  ") + QString::number(c.widths.back()) + QStringLiteral("\u00D716  00:00:00:00");
        EXPECT_EQ(h.state->status(), readout);
        ASSERT_TRUE(waitForViewer(*h.state));
        if (c.failed) {
            EXPECT_EQ(h.state->status(), QStringLiteral("The frame didn\u2019t render."));
            EXPECT_EQ(h.state->viewerImage(), before);
        } else {
            EXPECT_EQ(h.state->status(), readout);
            EXPECT_EQ(qRed(h.state->viewerImage().pixel(0, 0)), 255);
        }
    }
}

TEST(RefreshViewer, PendingFromTheRequestUntilItsFrameArrives) {
    StateHarness h;
    show(*h.state, smallProject());
    h.state->refreshViewer();
    EXPECT_FALSE(h.state->viewerRenderPending()) << "nothing is asked for during the splash";
    h.enterWorkspace();
    EXPECT_FALSE(h.state->viewerRenderPending());
    h.state->refreshViewer();
    EXPECT_TRUE(h.state->viewerRenderPending());
    ASSERT_TRUE(waitForViewer(*h.state));
    EXPECT_FALSE(h.state->viewerRenderPending());
    h.state->setActiveCompID(Uuid::random());
    h.state->refreshViewer();
    EXPECT_FALSE(h.state->viewerRenderPending()) << "nothing is asked for without a composition";
}

TEST(RefreshViewer, TheStateGoesCleanlyWithAFrameInFlight) {
    auto h = std::make_unique<StateHarness>();
    h->enterWorkspace();
    h->state->setViewerScale(1);
    for (int i = 0; i < 3; ++i) h->state->refreshViewer();
    EXPECT_TRUE(h->state->viewerRenderPending());
    h.reset();
    // Whatever the thread had posted went with it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Holds the viewer's thread inside a message until released; the state's own renderer runs the
// message at once and passes straight through.
class ViewerGate {
public:
    void close(AppState& s) {
        s.onEveryRenderer([this, gui = std::this_thread::get_id()](FrameRenderer&) {
            if (std::this_thread::get_id() == gui) return;
            held_ = true;
            while (!released_) std::this_thread::yield();
        });
    }
    bool waitHeld() {
        return QTest::qWaitFor([this] { return held_.load(); }, 30000);
    }
    void open() { released_ = true; }

private:
    std::atomic<bool> held_ = false;
    std::atomic<bool> released_ = false;
};

TEST(RefreshViewer, ALiveFrameInFlightNeverLandsOverARamPreviewFrame) {
    StateHarness h;
    showPlain(h);
    ViewerGate waiting;
    ViewerGate rendering;
    waiting.close(*h.state);
    ASSERT_TRUE(waiting.waitHeld());
    editAndRefresh(*h.state, [](Composition& comp) { comp.background = RGBA{1, 0, 0, 1}; });
    // Taken with the red request and run just before it renders.
    rendering.close(*h.state);
    waiting.open();
    ASSERT_TRUE(rendering.waitHeld());
    // The preview is built from the project as it is now, without a refresh of its own.
    Project blue = h.state->project();
    blue.compositions.front().background = RGBA{0, 0, 1, 1};
    h.state->setProject(blue);
    h.state->ramPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.state->isPlaying(); }, 30000));
    h.state->stopPlayback();

    std::vector<int> reds;
    QObject::connect(h.state.get(), &AppState::changed, h.state.get(), [&](Field f) {
        if (f == Field::viewerImage) reds.push_back(qRed(h.state->viewerImage().pixel(0, 0)));
    });
    // Long after the red frame was asked for, a new one: a frame still owed to a viewer that
    // waited this long would show on its way, but the preview's pictures replaced it.
    h.clock.t = 1;
    h.state->refreshViewer();
    rendering.open();
    ASSERT_TRUE(waitForViewer(*h.state));
    EXPECT_EQ(reds, std::vector<int>{0});
    EXPECT_EQ(qBlue(h.state->viewerImage().pixel(0, 0)), 255);
}

}  // namespace viewer_refresh_tests
}  // namespace kavren::testing
