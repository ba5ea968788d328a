#pragma once

// Peak resident memory, ours and a child's, for benchmarks that set a program beside its peer.

#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

namespace kavren::bench {

// Starts a new peak at the present resident size (Linux 4.0 and later); false where the kernel
// refuses, and the peak then runs from the start of the process.
inline bool resetPeakResident() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return bool(refs);
}

// The process's resident high-water mark in bytes (VmHWM), or 0 where it cannot be read.
inline double peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;  // given in kB
    return 0;
}

// The counter a benchmark reports its peak under, in MB (10^6 bytes) like the figures we quote.
inline void setPeakCounter(benchmark::State& state, double bytes) {
    state.counters["peakMB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kAvgIterations);
}

}  // namespace kavren::bench
