#pragma once

// What the test process holds right now, read from /proc: the bounds of the renderer's caches are
// checked in threads and descriptors rather than in time.

#include <filesystem>
#include <system_error>

namespace kavren::test {

inline int entriesIn(const char* folder) {
    std::error_code ec;
    int count = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++count;
    return count;
}

// Threads of this process.
inline int threadCount() { return entriesIn("/proc/self/task"); }
// Open file descriptors of this process (the one used to list them included).
inline int descriptorCount() { return entriesIn("/proc/self/fd"); }

}  // namespace kavren::test
