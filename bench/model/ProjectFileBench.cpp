// Encoding and decoding project files of real sizes.

#include <benchmark/benchmark.h>

#include "bench/support/BenchProject.h"
#include "model/project/ProjectFile.h"

namespace kavren {
namespace {

void BM_EncodeProject(benchmark::State& state) {
    // The two ranges go straight to makeBenchProject as its two sizes, taken from the Args pairs
    // below.
    const Project project = bench::makeBenchProject(int(state.range(0)), int(state.range(1)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The whole file is encoded from the same project on each iteration.
        std::string data = ProjectFile::data(project);
        bytes = data.size();
        benchmark::DoNotOptimize(data);
    }
    // Size of the last encoding in MB of 10^6 bytes; each iteration gives the same size, so this
    // is the file size for these arguments.
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_EncodeProject)->Args({10, 50})->Args({10, 200})->Args({100, 200})->Unit(benchmark::kMillisecond);

void BM_DecodeProject(benchmark::State& state) {
    // Encoded once, outside the timed loop, so only decoding is timed.
    const std::string data = ProjectFile::data(bench::makeBenchProject(int(state.range(0)), int(state.range(1))));
    for (auto _ : state) {
        Project project = ProjectFile::project(data);
        benchmark::DoNotOptimize(project);
    }
}
BENCHMARK(BM_DecodeProject)->Args({10, 50})->Args({10, 200})->Args({100, 200})->Unit(benchmark::kMillisecond);

// The text into a tree alone, and the records out of a parsed tree alone: the two halves of a decode.
void BM_ParseProjectText(benchmark::State& state) {
    const std::string data = ProjectFile::data(bench::makeBenchProject(int(state.range(0)), int(state.range(1))));
    for (auto _ : state) {
        Json tree = json::parse(data);
        benchmark::DoNotOptimize(tree);
        // Released inside the loop, so freeing each tree is timed along with its parse.
        json::release(tree);
    }
}
BENCHMARK(BM_ParseProjectText)->Args({10, 200})->Unit(benchmark::kMillisecond);

void BM_ProjectFromTree(benchmark::State& state) {
    Json tree = json::parse(ProjectFile::data(bench::makeBenchProject(int(state.range(0)), int(state.range(1)))));
    for (auto _ : state) {
        // The one parsed tree is read again on each iteration and released only after the loop.
        Project project = Project::fromJson(tree);
        benchmark::DoNotOptimize(project);
    }
    json::release(tree);
}
BENCHMARK(BM_ProjectFromTree)->Args({10, 200})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavren
