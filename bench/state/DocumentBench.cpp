// Save, autosave and open of the editor state over generated projects of real sizes: how long the
// GUI thread is blocked by each (the command's call, and the longest single turn of the event loop
// until its outcome is published), the save's time on the documents' thread, and an open until its
// first viewer frame.

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "app/state/DocumentJobs.h"
#include "app/state/ProjectWriter.h"
#include "bench/state/StateBenchMain.h"
#include "bench/support/BenchProject.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIterations = 10;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A state over fakes in its workspace, showing a generated project saved in a file of its own.
struct Fixture {
    Fixture(int compositions, int layers) : project(bench::makeBenchProject(compositions, layers)) {
        harness.enterWorkspace();
        url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("bench.kavrenvfx")));
        // Written once so that opening has a file and autosave writes over its own.
        harness.state->setProject(project);
        harness.state->setActiveCompID(project.compositions.front().id);
        harness.state->write(url);
        settle();
    }
    // Turns the event loop until nothing the state asked for is pending; the longest turn.
    double settle() {
        AppState& state = *harness.state;
        double longest = 0;
        while (state.documentsPending() || state.viewerRenderPending()) {
            const auto turn = Clock::now();
            QCoreApplication::processEvents();
            longest = std::max(longest, msSince(turn));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return longest;
    }

    QTemporaryDir folder;
    Project project;
    testing::StateHarness harness;
    QUrl url;
};

std::unique_ptr<Fixture> fixture;
std::pair<int, int> fixtureSize;

Fixture& fixtureFor(benchmark::State& st) {
    const std::pair<int, int> size{int(st.range(0)), int(st.range(1))};
    if (!fixture || fixtureSize != size) {
        fixture.reset();
        fixture = std::make_unique<Fixture>(size.first, size.second);
        fixtureSize = size;
    }
    return *fixture;
}

// Each iteration's time is the longest block of the GUI thread: the command's call or the longest
// turn of the event loop after it (the publish step).
template <class Command>
void guiBlock(benchmark::State& st, Command command) {
    Fixture& f = fixtureFor(st);
    double call = 0;
    double publish = 0;
    for (auto _ : st) {
        const auto start = Clock::now();
        command(f);
        const double called = msSince(start);
        const double published = f.settle();
        call = std::max(call, called);
        publish = std::max(publish, published);
        st.SetIterationTime(std::max(called, published) / 1000);
    }
    st.counters["call_ms"] = call;
    st.counters["publish_ms"] = publish;
}

void BM_SaveGuiBlock(benchmark::State& st) {
    guiBlock(st, [](Fixture& f) { f.harness.state->saveTo(f.url); });
}

void BM_AutoSaveGuiBlock(benchmark::State& st) {
    guiBlock(st, [](Fixture& f) { f.harness.state->autoSave(); });
}

void BM_OpenGuiBlock(benchmark::State& st) {
    guiBlock(st, [](Fixture& f) { f.harness.state->open(f.url); });
}

// What one save costs the documents' thread: encoding the snapshot and writing it atomically. The
// encoding alone is timed apart (`encode_ms`, outside the measured time): the rest is the write and
// its flush to the disk, which the disk's load sets.
void BM_SaveWorker(benchmark::State& st) {
    Fixture& f = fixtureFor(st);
    double encode = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(saveProjectFile(f.project, f.url).written);
        st.PauseTiming();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(encodeProject(f.project));
        encode += msSince(start);
        st.ResumeTiming();
    }
    st.counters["encode_ms"] = encode / double(st.iterations());
}

// From the open's call to its first viewer frame published.
void BM_OpenToFirstFrame(benchmark::State& st) {
    Fixture& f = fixtureFor(st);
    AppState& state = *f.harness.state;
    double read = 0;
    double render = 0;
    for (auto _ : st) {
        Clock::time_point swapped;
        Clock::time_point framed;
        const auto connection = QObject::connect(&state, &AppState::changed, &state, [&](AppState::Field field) {
            if (field == AppState::Field::project) swapped = Clock::now();
            if (field == AppState::Field::viewerImage) framed = Clock::now();
        });
        const auto start = Clock::now();
        state.open(f.url);
        f.settle();
        QObject::disconnect(connection);
        st.SetIterationTime(std::chrono::duration<double>(framed - start).count());
        read += std::chrono::duration<double, std::milli>(swapped - start).count();
        render += std::chrono::duration<double, std::milli>(framed - swapped).count();
    }
    // Means: up to the opened project's swap, and from there to the frame.
    st.counters["read_ms"] = read / double(st.iterations());
    st.counters["frame_ms"] = render / double(st.iterations());
}

void registerAll() {
    const std::pair<int, int> sizes[] = {{10, 200}};
    for (auto [c, l] : sizes) {
        const std::pair<const char*, void (*)(benchmark::State&)> blocks[] = {
            {"SaveGuiBlock", BM_SaveGuiBlock},
            {"AutoSaveGuiBlock", BM_AutoSaveGuiBlock},
            {"OpenGuiBlock", BM_OpenGuiBlock},
            {"OpenToFirstFrame", BM_OpenToFirstFrame}};
        // A fixed count: the time measured is a small part of each iteration's, which would
        // otherwise run for minutes to fill the minimum time.
        for (auto [name, fn] : blocks)
            benchmark::RegisterBenchmark(name, fn)
                ->Args({c, l})
                ->UseManualTime()
                ->Iterations(kIterations)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("SaveWorker", BM_SaveWorker)
            ->Args({c, l})
            ->Iterations(kIterations)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace
}  // namespace kavren

int main(int argc, char** argv) {
    return kavren::bench::runStateBenchmarks(argc, argv, kavren::registerAll, [] { kavren::fixture.reset(); });
}
