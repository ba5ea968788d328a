#pragma once

// The pool behind every image buffer. A 1080p float frame is 33 MB; a fresh one is mapped and
// faulted in page by page, which costs about as much as a pass over it, so buffers freed by one
// frame are kept for the next.
//
// What is kept is bounded by what the running work itself has needed: the pool never holds more,
// in buffers handed out and buffers kept together, than an eighth over the most that was handed
// out at once lately. An export holds the frame being rendered or converted for the encoder
// (ExportJob renders the next one only once the last is converted), and a frame's render needs
// its accumulated picture, the pictures of the layers being blended into it and the renderer's
// kept layer pictures; whatever that comes to, the buffers kept are those the next frame takes
// again, and a buffer freed past the bound goes back to the system at once. "Lately" is the
// current and the previous epoch, where an epoch ends once buffers worth eight times its peak
// have been taken (a few frames of any workload), so the bound follows the work down a few frames
// after it shrinks, without a clock. Buffers keep their size class (eight per doubling), and a
// kept one serves a request up to an eighth smaller than its class, so that pictures growing or
// shrinking a little from frame to frame still reuse them.
//
// Large buffers are mapped directly (on 2 MB boundaries, asking for huge pages), so releasing one
// returns its memory at once rather than leaving it in the allocator's heap. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kavren::img {

class BufferPool {
public:
    // A buffer and the bytes it holds (its capacity, at least what was asked for).
    struct Block {
        void* data = nullptr;
        std::size_t bytes = 0;
    };
    struct Stats {
        std::size_t liveBytes = 0;    // handed out and not yet given back
        std::size_t cachedBytes = 0;  // kept for reuse
        std::size_t boundBytes = 0;   // the most live + cached may come to now
        std::uint64_t allocated = 0;  // buffers made fresh, over the pool's life
        std::uint64_t released = 0;   // buffers returned to the system, likewise
    };

    BufferPool() = default;
    ~BufferPool();  // releases the kept buffers; every block must have been given back
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // The one the images use; never destroyed, since images may outlive static teardown.
    static BufferPool& shared();

    // A buffer of at least `bytes` (64-byte aligned; large ones on 2 MB boundaries) holding stale
    // data: a kept one of nearly that size, or a fresh one. Null data when memory runs out.
    Block take(std::size_t bytes);
    // Gives back a block from `take` of this pool.
    void give(Block block);

    Stats stats() const;

private:
    static Block allocate(std::size_t bytes);
    static void release(const Block& block);
    // An eighth over the peak, so that work growing a little from frame to frame does not
    // release, frame after frame, the very buffers it is about to take again.
    std::size_t bound() const {
        const std::size_t peak = peak_ > lastPeak_ ? peak_ : lastPeak_;
        return peak + peak / 8;
    }
    // Moves kept buffers out, oldest first, until live + kept fits the bound and few enough are
    // kept; the caller releases them outside the lock.
    void trim(std::vector<Block>& out);

    mutable std::mutex mutex_;
    std::vector<Block> free_;  // oldest first
    std::size_t live_ = 0, cached_ = 0;
    std::size_t peak_ = 0, lastPeak_ = 0;  // most live at once, this epoch and the one before
    std::size_t takenThisEpoch_ = 0;
    std::uint64_t allocated_ = 0, released_ = 0;
};

}  // namespace kavren::img
