#pragma once

// Runs a statement in a child process whose memory may grow only by a set amount, so that running
// out of memory is met for real and quickly, without touching the test process.

#include <cstddef>
#include <fstream>
#include <string>

#include <sys/resource.h>

namespace kavren::test {

// Sanitizers reserve terabytes of address space up front; a limit on it means nothing there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool addressSpaceLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool addressSpaceLimitWorks = false;
#else
inline constexpr bool addressSpaceLimitWorks = true;
#endif
#else
inline constexpr bool addressSpaceLimitWorks = true;
#endif

// Limits this process's address space to what it uses now plus `headroom` bytes. Call it only in
// a child process (a death test's statement). Returns false when the limit could not be set.
inline bool limitAddressSpaceGrowth(std::size_t headroom) {
    std::ifstream status("/proc/self/status");
    std::string line;
    std::size_t usedKiB = 0;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) usedKiB = std::stoull(line.substr(7));
    if (usedKiB == 0) return false;
    const rlim_t limit = static_cast<rlim_t>(usedKiB) * 1024 + headroom;
    const rlimit r{limit, limit};
    return ::setrlimit(RLIMIT_AS, &r) == 0;
}

}  // namespace kavren::test
