#include <cmath>
#include <vector>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace playback_tests {

using Field = AppState::Field;
constexpr int kWaitMs = 20000;

// Runs everything queued so far: the marker is queued last, so it runs after them.
void drainQueued(AppState& state) {
    bool reached = false;
    QMetaObject::invokeMethod(
        &state, [&] { reached = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached; }, kWaitMs));
}

// The first composition's work area and playhead.
void setWorkArea(AppState& state, double start, double end) {
    Project p = state.project();
    p.compositions.front().workAreaStart = start;
    p.compositions.front().workAreaEnd = end;
    state.setProject(p);
}

QTimer* playTimer(AppState& state) {
    for (QTimer* timer : state.findChildren<QTimer*>())
        if (timer->timerType() == Qt::PreciseTimer) return timer;
    return nullptr;
}

struct Workspace {
    explicit Workspace(Project project = smallProject()) {
        show(*h.state, project);
        h.enterWorkspace();
        // The splash clock runs out, so its ticks stop publishing while playback is watched.
        h.clock.t = 10;
        EXPECT_TRUE(QTest::qWaitFor([this] { return !h.state->splashRunning(); }, kWaitMs));
    }
    AppState& s() { return *h.state; }
    StateHarness h;
};

TEST(Playback, IntervalComesFromTheRateAtStart) {
    struct Case {
        const char* name;
        double fps;
        int interval;
    };
    // The first tick is one whole frame away, rounded up to the millisecond.
    const std::vector<Case> cases{{"25 fps", 25, 40}, {"29.97 fps", 29.97, 34}, {"below one", 0.5, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = smallProject();
        p.compositions.front().fps = c.fps;
        Workspace w(p);
        w.s().togglePlayback();
        ASSERT_NE(playTimer(w.s()), nullptr);
        EXPECT_EQ(playTimer(w.s())->interval(), c.interval);
        EXPECT_TRUE(w.s().isPlaying());
        w.s().togglePlayback();
        EXPECT_FALSE(w.s().isPlaying());
        EXPECT_FALSE(w.s().playTimerActive());
    }
}

// Fires the timer as if its wait had passed, and runs the tick it queues, without waiting in real
// time: only the state's posted calls are delivered, so no real timer fires meanwhile.
void fire(AppState& state, QTimer& timer) {
    ASSERT_TRUE(timer.isActive());
    ASSERT_TRUE(QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection));
    QCoreApplication::sendPostedEvents(&state, QEvent::MetaCall);
}

TEST(Playback, AMinuteOfPlaybackTakesAMinuteOnTheStatesClock) {
    struct Case {
        const char* name;
        double fps;
    };
    const std::vector<Case> cases{{"30 fps", 30}, {"29.97 fps", 29.97}, {"23.976 fps", 23.976}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = smallProject("Long", 8, 8);
        p.compositions.front().fps = c.fps;
        p.compositions.front().duration = 120;
        p.compositions.front().workAreaEnd = 120;
        Workspace w(p);
        const double start = w.h.clock.t;
        w.s().togglePlayback();
        QTimer* timer = playTimer(w.s());
        ASSERT_NE(timer, nullptr);
        // Each wait is spent exactly on the clock before the tick comes; the frames of one minute
        // must take one minute, give or take the millisecond a wait is rounded to.
        const int frames = int(std::floor(60 * c.fps));
        for (int i = 0; i < frames; ++i) {
            w.h.clock.t += timer->interval() / 1000.0;
            fire(w.s(), *timer);
            if (::testing::Test::HasFatalFailure()) return;
        }
        w.s().stopPlayback();
        EXPECT_NEAR(w.h.clock.t - start, frames / c.fps, 0.001);
        // One frame a tick.
        EXPECT_NEAR(w.s().currentTime(), frames / c.fps, 1e-6);
    }
}

TEST(Playback, ALateTickIsFollowedByTheNextOnScheduleWithoutABurst) {
    Workspace w;
    const double start = w.h.clock.t;
    w.s().togglePlayback();
    QTimer* timer = playTimer(w.s());
    ASSERT_NE(timer, nullptr);
    // Tick 1 comes 5 ms late: tick 2 is still due at start + 0.08.
    w.h.clock.t = start + 0.045;
    fire(w.s(), *timer);
    EXPECT_EQ(timer->interval(), 35);
    // A stall of three frames: the missed ticks are dropped, the next comes at once, then the
    // schedule goes on.
    w.h.clock.t = start + 0.205;
    fire(w.s(), *timer);
    EXPECT_EQ(timer->interval(), 0);
    fire(w.s(), *timer);
    EXPECT_EQ(timer->interval(), 35);
    w.s().stopPlayback();
    EXPECT_NEAR(w.s().currentTime(), 0.12, 1e-9);
}

TEST(Playback, EachStatesTimerDrivesThatStateOnly) {
    Workspace first;
    Workspace second;  // built last
    first.s().togglePlayback();
    QTimer* timer = playTimer(first.s());
    ASSERT_NE(timer, nullptr);
    first.h.clock.t += 0.04;
    fire(first.s(), *timer);
    QCoreApplication::sendPostedEvents(&second.s(), QEvent::MetaCall);
    EXPECT_NEAR(first.s().currentTime(), 0.04, 1e-9);
    EXPECT_DOUBLE_EQ(second.s().currentTime(), 0);
    EXPECT_FALSE(second.s().isPlaying());
    first.s().stopPlayback();
}

TEST(Playback, NothingWithoutAnActiveComposition) {
    Workspace w;
    w.s().setActiveCompID(Uuid::random());
    Recorder r(w.s());
    w.s().togglePlayback();
    EXPECT_TRUE(r.fields.empty());
    EXPECT_FALSE(w.s().playTimerActive());
}

TEST(Playback, RealTicksAdvanceAndWrapAtTheWorkAreaEnd) {
    Workspace w;
    setWorkArea(w.s(), 0.08, 0.2);
    // Field texts stay: the tick writes the time straight into the field.
    w.s().setFieldText({{QStringLiteral("positionX"), QStringLiteral("12")}});
    w.s().assignCurrentTime(0.12);
    std::vector<double> times;
    QObject::connect(&w.s(), &AppState::changed, &w.s(), [&](Field f) {
        if (f == Field::currentTime) times.push_back(w.s().currentTime());
    });
    w.s().togglePlayback();
    // 0.12 → 0.16 → 0.2 is not below 0.1999, so the work-area start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return times.size() >= 3; }, kWaitMs));
    w.s().stopPlayback();
    EXPECT_NEAR(times[0], 0.16, 1e-9);
    EXPECT_DOUBLE_EQ(times[1], 0.08);
    EXPECT_NEAR(times[2], 0.12, 1e-9);
    EXPECT_EQ(w.s().fieldText().size(), 1u);
    // Uncached frames render live and write the readout.
    EXPECT_TRUE(w.s().status().startsWith(QStringLiteral("Small  64\u00D736")));
}

TEST(Playback, AFiringQueuedBeforeTheStopDoesNothing) {
    Workspace w;
    w.s().togglePlayback();
    QTimer* timer = playTimer(w.s());
    ASSERT_NE(timer, nullptr);
    bool fired = false;
    // Connected after the state's own handler: its tick is already queued when playback stops.
    QObject::connect(timer, &QTimer::timeout, &w.s(), [&] {
        if (fired) return;
        fired = true;
        w.s().stopPlayback();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, kWaitMs));
    Recorder r(w.s());
    drainQueued(w.s());
    EXPECT_DOUBLE_EQ(w.s().currentTime(), 0);
    EXPECT_TRUE(r.fields.empty());
}

TEST(Playback, TicksFollowTheCompositionActiveNowAndItsOwnFramesOnly) {
    Project p = smallProject("A");
    Composition b = Composition::make("B", 100, 50, 10, 2);
    b.workAreaStart = 0;
    b.workAreaEnd = 0.35;
    p.compositions.push_back(b);
    Workspace w(p);
    // A's RAM preview: frames 0…4 of A, then playback starts over them.
    setWorkArea(w.s(), 0, 0.2);
    w.s().ramPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.s().isPlaying(); }, kWaitMs));
    ASSERT_EQ(w.s().frameCache().size(), 5u);
    EXPECT_EQ(w.s().frameCacheCompID(), p.compositions.front().id);

    w.s().setActiveCompID(b.id);
    w.s().assignCurrentTime(0);
    std::vector<double> times;
    std::vector<QSize> sizes;
    QObject::connect(&w.s(), &AppState::changed, &w.s(), [&](Field f) {
        if (f == Field::currentTime) times.push_back(w.s().currentTime());
        if (f == Field::viewerImage) sizes.push_back(w.s().viewerImage().size());
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return times.size() >= 4 && sizes.size() >= 4; }, kWaitMs));
    w.s().stopPlayback();
    // B's rate and work area: 0.1, 0.2, 0.3, then 0.4 ≥ 0.3499 wraps to 0.
    EXPECT_NEAR(times[0], 0.1, 1e-9);
    EXPECT_NEAR(times[1], 0.2, 1e-9);
    EXPECT_NEAR(times[2], 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(times[3], 0);
    // Rendered live at B's size (viewer scale 0.5), never one of A's cached frames.
    for (const QSize& size : sizes) EXPECT_EQ(size, QSize(50, 25));
    EXPECT_TRUE(w.s().status().startsWith(QStringLiteral("B  100\u00D750")));
    // The timer keeps the interval playback started with.
    EXPECT_EQ(playTimer(w.s())->interval(), 40);
}

TEST(Playback, CachedFramesShowWithoutRenderingAndKeepTheStatus) {
    Workspace w;
    setWorkArea(w.s(), 0, 0.16);
    w.s().ramPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.s().isPlaying(); }, kWaitMs));
    const QString ready = QStringLiteral("RAM preview ready \u2014 4 frames");
    EXPECT_EQ(w.s().status(), ready);
    EXPECT_DOUBLE_EQ(w.s().currentTime(), 0);
    // A marker picture under frame 1 shows that the tick takes the cached frame as it is.
    QImage marker(7, 3, QImage::Format_ARGB32_Premultiplied);
    marker.fill(Qt::green);
    w.s().frameCache()[1] = marker;
    std::vector<QImage> shown;
    QObject::connect(&w.s(), &AppState::changed, &w.s(), [&](Field f) {
        if (f == Field::viewerImage) shown.push_back(w.s().viewerImage());
    });
    Recorder r(w.s());
    // 0.04, 0.08, 0.12, then the wrap to 0: all four cached.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 4; }, kWaitMs));
    w.s().stopPlayback();
    EXPECT_EQ(shown.front(), marker);
    EXPECT_FALSE(r.saw(Field::status));
    EXPECT_EQ(w.s().status(), ready);
}

// Each build's own RAM-progress readings, up to its finish.
struct BuildWatch {
    explicit BuildWatch(AppState& s) {
        QObject::connect(&s, &AppState::changed, &s, [this, &s](Field f) {
            if (f == Field::ramProgress && s.ramProgress()) progress.push_back(*s.ramProgress());
            if (f == Field::status && s.status().startsWith(QStringLiteral("RAM preview ready"))) ++finishes;
        });
    }
    std::vector<double> progress;
    int finishes = 0;
};

TEST(RamPreview, StartsOnALaterTurnAndFinishesWithPlayback) {
    Workspace w;
    setWorkArea(w.s(), 0.04, 0.2);
    w.s().assignCurrentTime(1);
    w.s().frameCache()[99] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    w.s().togglePlayback();
    BuildWatch watch(w.s());
    w.s().ramPreview();
    // Playback stops at once; the build has not begun.
    EXPECT_FALSE(w.s().isPlaying());
    EXPECT_FALSE(w.s().ramProgress().has_value());
    EXPECT_TRUE(w.s().frameCache().contains(99));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.finishes == 1; }, kWaitMs));
    EXPECT_FALSE(w.s().ramProgress().has_value());
    EXPECT_DOUBLE_EQ(w.s().currentTime(), 0.04);
    EXPECT_TRUE(w.s().isPlaying());
    // Frames 1…4, keys rounded from the summed times.
    std::vector<int> keys;
    for (const auto& [key, image] : w.s().frameCache()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(watch.progress, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    // Viewer-scale frames: 64 × 36 at 0.5.
    EXPECT_EQ(w.s().frameCache().at(1).size(), QSize(32, 18));
    w.s().stopPlayback();
}

TEST(RamPreview, CapsAt240Frames) {
    Project p = smallProject("Long", 16, 16);
    p.compositions.front().fps = 30;
    p.compositions.front().duration = 12;
    Workspace w(p);
    setWorkArea(w.s(), 0, 10);
    BuildWatch watch(w.s());
    w.s().ramPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.finishes == 1; }, 120000));
    w.s().stopPlayback();
    EXPECT_EQ(w.s().frameCache().size(), 240u);
    EXPECT_EQ(w.s().frameCache().rbegin()->first, 239);
    ASSERT_EQ(watch.progress.size(), 240u);
    EXPECT_DOUBLE_EQ(watch.progress.front(), 1.0 / 240);
    EXPECT_DOUBLE_EQ(watch.progress.back(), 1.0);
    EXPECT_EQ(w.s().status(), QStringLiteral("RAM preview ready \u2014 240 frames"));
}

TEST(RamPreview, AWorkAreaShorterThanAFrameCachesOneFrame) {
    Workspace w;
    setWorkArea(w.s(), 0.4, 0.41);
    BuildWatch watch(w.s());
    w.s().ramPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.finishes == 1; }, kWaitMs));
    w.s().stopPlayback();
    ASSERT_EQ(w.s().frameCache().size(), 1u);
    EXPECT_EQ(w.s().frameCache().begin()->first, 10);
}

TEST(RamPreview, AReplacedBuildStopsWithoutFinishing) {
    Workspace w;
    setWorkArea(w.s(), 0, 0.4);
    BuildWatch watch(w.s());
    w.s().ramPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watch.progress.empty(); }, kWaitMs));
    w.s().ramPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.finishes >= 1; }, kWaitMs));
    drainQueued(w.s());
    // One finish, so playback runs (two would have toggled it off again); the newer build began
    // from an emptied cache and made all ten frames.
    EXPECT_EQ(watch.finishes, 1);
    EXPECT_TRUE(w.s().isPlaying());
    EXPECT_EQ(w.s().frameCache().size(), 10u);
    w.s().stopPlayback();
}

TEST(RamPreview, ADeletedCompositionSkipsTheRestAndStillFinishes) {
    Workspace w;
    setWorkArea(w.s(), 0, 0.4);
    BuildWatch watch(w.s());
    w.s().ramPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.progress.size() >= 2; }, kWaitMs));
    Project p = w.s().project();
    p.compositions.clear();
    w.s().setProject(p);
    const std::size_t made = w.s().frameCache().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.finishes == 1; }, kWaitMs));
    EXPECT_EQ(w.s().frameCache().size(), made);
    EXPECT_LT(made, 10u);
    EXPECT_DOUBLE_EQ(watch.progress.back(), 1.0);
    EXPECT_EQ(watch.progress.size(), 10u);
    // The finishing toggle finds no composition and starts nothing.
    EXPECT_FALSE(w.s().isPlaying());
}

TEST(RamPreview, ABuildReplacedByOneWithoutACompositionLeavesNoProgressBehind) {
    Workspace w;
    setWorkArea(w.s(), 0, 0.4);
    BuildWatch watch(w.s());
    w.s().ramPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watch.progress.empty(); }, kWaitMs));
    w.s().setActiveCompID(Uuid::random());
    w.s().ramPreview();
    drainQueued(w.s());
    drainQueued(w.s());
    EXPECT_FALSE(w.s().ramProgress().has_value());
    EXPECT_EQ(watch.finishes, 0);
}

TEST(RamPreview, NoActiveCompositionChangesNothing) {
    Workspace w;
    w.s().setActiveCompID(Uuid::random());
    w.s().frameCache()[3] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    w.s().ramPreview();
    Recorder r(w.s());
    drainQueued(w.s());
    EXPECT_TRUE(r.fields.empty());
    EXPECT_EQ(w.s().frameCache().size(), 1u);
}

}  // namespace playback_tests
}  // namespace kavren::testing
