// The preview budget of the editor state, headless, over the default project at 1920 × 1080: how
// long from an edit or a playhead move to its viewer frame published, how fast a RAM preview fills
// and what its frames hold, and what an undo or a redo costs the GUI thread on a project of 200
// layers, the frame it asks for aside.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include "app/state/ViewerFrame.h"
#include "bench/state/StateBenchMain.h"
#include "bench/support/BenchProject.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren {
namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A state over fakes in its workspace showing `project`'s first composition at `viewerScale`,
// the layer in the middle of its stack selected, with the time each viewer frame was published.
struct Fixture {
    Fixture(const Project& project, double viewerScale) {
        harness.setUndoLevels(50);
        AppState& s = state();
        s.setProject(project);
        s.setActiveCompID(project.compositions.front().id);
        const Composition& comp = s.project().compositions.front();
        layerID = comp.layers[comp.layers.size() / 2].id;
        s.select(layerID, false);
        s.setViewerScale(viewerScale);
        QObject::connect(&s, &AppState::changed, &s, [this](AppState::Field field) {
            if (field == AppState::Field::viewerImage) framed = Clock::now();
        });
        harness.enterWorkspace();
    }
    AppState& state() { return *harness.state; }
    // Turns the event loop until the frame asked for last is published; when it was.
    Clock::time_point waitForFrame() {
        while (state().viewerRenderPending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return framed;
    }

    testing::StateHarness harness;
    Uuid layerID;
    Clock::time_point framed;
};

std::unique_ptr<Fixture> fixture;

Fixture& defaultProjectAt(double viewerScale) {
    fixture.reset();
    fixture = std::make_unique<Fixture>(Project::makeDefault(), viewerScale);
    return *fixture;
}

double scaleOf(const benchmark::State& st) { return double(st.range(0)) / 100; }

// From a property edit's call to its frame published.
void BM_EditToFrame(benchmark::State& st) {
    Fixture& f = defaultProjectAt(scaleOf(st));
    int i = 0;
    for (auto _ : st) {
        f.harness.clock.t += 1;  // each edit its own undo step
        const auto start = Clock::now();
        f.state().setProp(PropID::positionX, 900 + (i++ % 40));
        st.SetIterationTime(msBetween(start, f.waitForFrame()) / 1000);
    }
}

// Sixty playhead moves a frame apart, each waiting for its frame: the time per frame, the slowest.
void BM_Scrub60(benchmark::State& st) {
    Fixture& f = defaultProjectAt(scaleOf(st));
    const Composition& comp = f.state().project().compositions.front();
    constexpr int kSteps = 60;
    double slowest = 0;
    for (auto _ : st) {
        double total = 0;
        for (int k = 0; k < kSteps; ++k) {
            const auto start = Clock::now();
            f.state().setCurrentTime(double(k + 1) / comp.fps);
            const double ms = msBetween(start, f.waitForFrame());
            total += ms;
            slowest = std::max(slowest, ms);
        }
        st.SetIterationTime(total / kSteps / 1000);
    }
    st.counters["slowest_ms"] = slowest;
}

// A RAM preview of the default composition's 240 frames, from its call to its last frame cached.
void BM_RamPreview240(benchmark::State& st) {
    Fixture& f = defaultProjectAt(scaleOf(st));
    AppState& s = f.state();
    double fps = 0;
    double bytesPerFrame = 0;
    double frames = 0;
    for (auto _ : st) {
        const auto start = Clock::now();
        s.ramPreview();
        // The build ends by starting playback over its frames.
        while (!s.isPlaying()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double ms = msBetween(start, Clock::now());
        s.stopPlayback();
        frames = double(s.frameCache().size());
        fps = frames / ms * 1000;
        double bytes = 0;
        for (const auto& [key, image] : s.frameCache()) bytes += double(image.sizeInBytes());
        bytesPerFrame = frames > 0 ? bytes / frames : 0;
        st.SetIterationTime(ms / 1000);
        s.clearFrameCache();
        f.waitForFrame();
    }
    const Composition& comp = s.project().compositions.front();
    const double side = viewerRenderScale(scaleOf(st));
    st.counters["frames"] = frames;
    st.counters["fps"] = fps;
    st.counters["MB_per_frame"] = bytesPerFrame / 1e6;
    // Eight-bit pixels at the preview's scale: what a frame needs.
    st.counters["MB_needed"] = std::round(comp.width * side) * std::round(comp.height * side) * 4 / 1e6;
}

// Undo and redo on a composition of 200 layers, each timed alone up to its return: the frame it
// asks for renders on the viewer's thread and is waited for outside the time.
void undoRedo(benchmark::State& st, bool timeUndo) {
    fixture.reset();
    fixture = std::make_unique<Fixture>(bench::makeBenchProject(1, 200), 0.5);
    Fixture& f = *fixture;
    AppState& s = f.state();
    for (int i = 0; i < 50; ++i) {
        f.harness.clock.t += 1;
        s.setProp(PropID::positionX, 100 + i % 7);
    }
    f.waitForFrame();
    double frame = 0;
    for (auto _ : st) {
        auto start = Clock::now();
        s.undo();
        const double undone = msBetween(start, Clock::now());
        frame += msBetween(start, f.waitForFrame());
        start = Clock::now();
        s.redo();
        const double redone = msBetween(start, Clock::now());
        f.waitForFrame();
        st.SetIterationTime((timeUndo ? undone : redone) / 1000);
    }
    // The undo's call and its frame together, for the refresh this leaves out.
    st.counters["undo_to_frame_ms"] = frame / double(st.iterations());
}

void BM_Undo200(benchmark::State& st) { undoRedo(st, true); }
void BM_Redo200(benchmark::State& st) { undoRedo(st, false); }

void registerAll() {
    for (const int percent : {50, 100}) {
        benchmark::RegisterBenchmark("EditToFrame", BM_EditToFrame)
            ->Arg(percent)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Scrub60", BM_Scrub60)
            ->Arg(percent)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RamPreview240", BM_RamPreview240)
            ->Arg(percent)
            ->UseManualTime()
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Undo200", BM_Undo200)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Redo200", BM_Redo200)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace kavren

int main(int argc, char** argv) {
    return kavren::bench::runStateBenchmarks(argc, argv, kavren::registerAll, [] { kavren::fixture.reset(); });
}
