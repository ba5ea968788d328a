#pragma once

// Row-parallel loops for pixel kernels. Operations run their rows in parallel; whoever calls an
// operation stays on its own thread and sees a finished image when it returns.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

namespace kavren::img {

// Calls body(ya, yb) on disjoint runs of rows covering [y0, y1), in parallel. `rowCost` is the
// work of one row in pixel-equivalents; runs are sized so that each carries enough work to be
// worth a task.
template <class Body>
void parallelRows(int y0, int y1, std::int64_t rowCost, Body&& body) {
    if (y1 <= y0) return;
    const std::int64_t perTask = 1 << 15;
    const int grain = int(std::clamp<std::int64_t>(perTask / std::max<std::int64_t>(rowCost, 1), 1, y1 - y0));
    if (grain >= y1 - y0) {
        body(y0, y1);
        return;
    }
    tbb::parallel_for(tbb::blocked_range<int>(y0, y1, grain),
                      [&](const tbb::blocked_range<int>& r) { body(r.begin(), r.end()); });
}

// Scratch memory of the calling thread, kept from call to call so that full-frame scratch is not
// mapped and faulted in again for every task. The contents are undefined. A task body may hold one
// buffer per slot; since no task body starts a parallel loop of its own, no other task can run on
// the thread and take the same slot while it is in use.
template <class T, int Slot>
T* threadScratch(std::size_t count) {
    static_assert(std::is_trivially_default_constructible_v<T>);
    thread_local std::unique_ptr<T[]> buffer;
    thread_local std::size_t capacity = 0;
    if (capacity < count) {
        buffer.reset(new T[count]);
        capacity = count;
    }
    return buffer.get();
}

// Scratch rows for one task: `count` runs of `pixels` RGBA pixels each (slot 0 of the thread's
// float scratch).
class RowScratch {
public:
    RowScratch(int count, int pixels)
        : pixels_(std::size_t(std::max(pixels, 0)) * 4),
          data_(threadScratch<float, 0>(std::max<std::size_t>(pixels_ * std::size_t(std::max(count, 0)), 4))) {}
    float* operator[](int i) { return data_ + pixels_ * std::size_t(i); }

private:
    std::size_t pixels_;
    float* data_;
};

}  // namespace kavren::img
