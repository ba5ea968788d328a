#include "app/engine/BufferPool.h"

#include <algorithm>
#include <new>

#include <sys/mman.h>

namespace kavren::img {

namespace {

// Large blocks sit on 2 MB boundaries and ask for huge pages: a frame then spans a few dozen
// address translations instead of thousands, which passes down columns (rows far apart) feel
// most. Only a hint; the kernel may decline.
constexpr std::size_t kHuge = std::size_t{2} << 20, kHugeFrom = std::size_t{4} << 20;
constexpr std::size_t kSmallAlign = 64;
// An epoch ends once this many times its peak has been taken.
constexpr std::size_t kEpochTurns = 8;
// Kept buffers are searched one by one; more than this are not worth keeping.
constexpr std::size_t kMaxKept = 48;

std::size_t roundUp(std::size_t v, std::size_t step) { return (v + step - 1) / step * step; }

// Sizes come in eight classes per doubling (large ones also in whole huge pages), so that a layer
// a few rows taller than in the last frame still finds that frame's buffer.
std::size_t capacityFor(std::size_t bytes) {
    std::size_t step = kSmallAlign;
    while (step * 16 <= bytes) step *= 2;
    return roundUp(std::max<std::size_t>(bytes, 1), bytes >= kHugeFrom ? std::max(step, kHuge) : step);
}

// A kept block serves a request up to an eighth larger than its class: the waste lasts only while
// the picture lives.
bool serves(std::size_t capacity, std::size_t bytes) {
    return capacity >= bytes && capacity <= capacityFor(bytes) + bytes / 8;
}

}  // namespace

BufferPool::~BufferPool() {
    for (const Block& b : free_) release(b);
}

BufferPool& BufferPool::shared() {
    static BufferPool* pool = new BufferPool;
    return *pool;
}

BufferPool::Block BufferPool::allocate(std::size_t bytes) {
    if (bytes < kHugeFrom) return {::operator new (bytes, std::align_val_t{kSmallAlign}, std::nothrow), bytes};
    // Map a huge page more than needed and unmap the ends that miss the 2 MB boundary.
    void* mapped = mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return {};
    auto* start = static_cast<char*>(mapped);
    auto* aligned = reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(start), kHuge));
    if (aligned > start) munmap(start, std::size_t(aligned - start));
    if (const std::size_t tail = std::size_t(start + bytes + kHuge - (aligned + bytes)); tail > 0)
        munmap(aligned + bytes, tail);
    madvise(aligned, bytes, MADV_HUGEPAGE);
    return {aligned, bytes};
}

void BufferPool::release(const Block& block) {
    if (block.bytes < kHugeFrom)
        ::operator delete (block.data, std::align_val_t{kSmallAlign});
    else
        munmap(block.data, block.bytes);
}

BufferPool::Block BufferPool::take(std::size_t bytes) {
    const std::size_t capacity = capacityFor(bytes);
    std::vector<Block> evicted;
    Block block;
    {
        std::lock_guard lock(mutex_);
        std::size_t best = free_.size();
        for (std::size_t i = 0; i < free_.size(); ++i)
            if (serves(free_[i].bytes, bytes) && (best == free_.size() || free_[i].bytes < free_[best].bytes)) best = i;
        if (best < free_.size()) {
            block = free_[best];
            free_.erase(free_.begin() + std::ptrdiff_t(best));
            cached_ -= block.bytes;
        }
        live_ += block.data ? block.bytes : capacity;
        peak_ = std::max(peak_, live_);
        takenThisEpoch_ += block.data ? block.bytes : capacity;
        if (takenThisEpoch_ >= kEpochTurns * peak_) {
            lastPeak_ = peak_;
            peak_ = live_;
            takenThisEpoch_ = 0;
        }
        // A fresh buffer first makes room under the bound from kept ones that did not fit.
        trim(evicted);
    }
    for (const Block& b : evicted) release(b);
    if (block.data) return block;
    block = allocate(capacity);
    std::lock_guard lock(mutex_);
    if (block.data) {
        ++allocated_;
    } else {
        live_ -= capacity;
    }
    return block;
}

void BufferPool::give(Block block) {
    if (!block.data) return;
    std::vector<Block> evicted;
    {
        std::lock_guard lock(mutex_);
        live_ -= block.bytes;
        free_.push_back(block);
        cached_ += block.bytes;
        trim(evicted);
    }
    for (const Block& b : evicted) release(b);
}

void BufferPool::trim(std::vector<Block>& out) {
    std::size_t drop = 0;
    while (drop < free_.size() && (live_ + cached_ > bound() || free_.size() - drop > kMaxKept)) {
        cached_ -= free_[drop].bytes;
        out.push_back(free_[drop++]);
    }
    free_.erase(free_.begin(), free_.begin() + std::ptrdiff_t(drop));
    released_ += drop;
}

BufferPool::Stats BufferPool::stats() const {
    std::lock_guard lock(mutex_);
    return {live_, cached_, bound(), allocated_, released_};
}

}  // namespace kavren::img
