// One edit, one undo and one redo of the editor state over projects of real sizes with the undo
// history full, and the memory one undo step holds. The state stays in its splash phase, so no
// viewer frame is rendered: what is measured is the project bookkeeping alone.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include "bench/state/StateBenchMain.h"
#include "bench/support/BenchProject.h"
#include "tests/app/state/StateTestSupport.h"

// Live heap bytes, counted by every allocation of the program, for the memory an undo step holds.
namespace {
std::atomic<long long> liveBytes{0};

void* counted(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
void release(void* p) noexcept {
    if (!p) return;
    liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace kavren {
namespace {

constexpr int kHistory = 50;

// A state over fakes showing a generated project, its first composition active and a layer in
// the middle of it primary, with the undo history full.
struct Fixture {
    Fixture(int compositions, int layers, int steps) {
        harness.setUndoLevels(kHistory);
        const Project project = bench::makeBenchProject(compositions, layers);
        harness.state->setProject(project);
        harness.state->setActiveCompID(project.compositions.front().id);
        const Composition& comp = harness.state->project().compositions.front();
        layerID = comp.layers[comp.layers.size() / 2].id;
        harness.state->select(layerID, false);
        for (int i = 0; i < steps; ++i) edit(i);
    }
    // One undo step: the clock moves on past the merge window first.
    void edit(int i) {
        harness.clock.t += 1;
        harness.state->setProp(PropID::positionX, 100 + i % 7);
    }
    testing::StateHarness harness;
    Uuid layerID;
};

std::unique_ptr<Fixture> fixture;
std::pair<int, int> fixtureSize;

// One fixture at a time: the old tree holds a whole project per undo step.
Fixture& fixtureFor(int compositions, int layers) {
    if (!fixture || fixtureSize != std::pair{compositions, layers}) {
        fixture.reset();
        fixture = std::make_unique<Fixture>(compositions, layers, kHistory);
        fixtureSize = {compositions, layers};
    }
    return *fixture;
}

template <class Op>
void timedEdit(benchmark::State& st, Op op) {
    Fixture& f = fixtureFor(int(st.range(0)), int(st.range(1)));
    int i = 0;
    for (auto _ : st) {
        f.harness.clock.t += 1;
        op(f, i++);
    }
    st.counters["history"] = double(f.harness.state->undoStack().size());
}

void BM_SetProp(benchmark::State& st) {
    timedEdit(st, [](Fixture& f, int i) { f.harness.state->setProp(PropID::positionX, 200 + i % 11); });
}

void BM_SetName(benchmark::State& st) {
    timedEdit(st,
              [](Fixture& f, int i) { f.harness.state->setName(QStringLiteral("Layer ") + QString::number(i % 13)); });
}

void BM_AddKeys(benchmark::State& st) {
    timedEdit(st, [](Fixture& f, int) {
        f.harness.state->addKeys({PropID::positionX, PropID::positionY, PropID::opacity});
    });
}

void BM_MoveSelected(benchmark::State& st) {
    timedEdit(st, [](Fixture& f, int i) { f.harness.state->moveSelected(i % 2 ? 1 : -1); });
}

// Undo and redo are timed alone; the other half of each pair keeps the history as it was.
void undoRedo(benchmark::State& st, bool timeUndo) {
    Fixture& f = fixtureFor(int(st.range(0)), int(st.range(1)));
    AppState& state = *f.harness.state;
    for (auto _ : st) {
        const auto start = std::chrono::steady_clock::now();
        state.undo();
        const auto mid = std::chrono::steady_clock::now();
        state.redo();
        const auto end = std::chrono::steady_clock::now();
        st.SetIterationTime(std::chrono::duration<double>(timeUndo ? mid - start : end - mid).count());
    }
}

void BM_Undo(benchmark::State& st) { undoRedo(st, true); }
void BM_Redo(benchmark::State& st) { undoRedo(st, false); }

// Heap bytes each undo step adds: a fresh state, then one-layer edits, each its own step.
void BM_BytesPerUndoStep(benchmark::State& st) {
    fixture.reset();
    constexpr int steps = 10;
    double perStep = 0;
    for (auto _ : st) {
        Fixture f(int(st.range(0)), int(st.range(1)), 0);
        const long long before = liveBytes.load();
        for (int i = 0; i < steps; ++i) f.edit(i);
        perStep = double(liveBytes.load() - before) / steps;
    }
    st.counters["bytes_per_step"] = perStep;
}

void registerAll() {
    const std::pair<int, int> sizes[] = {{10, 50}, {10, 200}, {100, 200}};
    for (auto [c, l] : sizes) {
        benchmark::RegisterBenchmark("BytesPerUndoStep", BM_BytesPerUndoStep)
            ->Args({c, l})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        const std::pair<const char*, void (*)(benchmark::State&)> edits[] = {{"SetProp", BM_SetProp},
                                                                             {"SetName", BM_SetName},
                                                                             {"AddKeys", BM_AddKeys},
                                                                             {"MoveSelected", BM_MoveSelected}};
        for (auto [name, fn] : edits)
            benchmark::RegisterBenchmark(name, fn)->Args({c, l})->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Undo", BM_Undo)->Args({c, l})->UseManualTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Redo", BM_Redo)->Args({c, l})->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace
}  // namespace kavren

int main(int argc, char** argv) {
    return kavren::bench::runStateBenchmarks(argc, argv, kavren::registerAll, [] { kavren::fixture.reset(); });
}
