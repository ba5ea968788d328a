#include "app/engine/BufferPool.h"

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/Image.h"

namespace kavren::img {
namespace buffer_pool_tests {

constexpr std::size_t kMB = std::size_t{1} << 20;

std::vector<BufferPool::Block> takeAll(BufferPool& pool, const std::vector<std::size_t>& sizes) {
    std::vector<BufferPool::Block> out;
    for (const std::size_t s : sizes) {
        out.push_back(pool.take(s));
        EXPECT_NE(out.back().data, nullptr);
        EXPECT_GE(out.back().bytes, s);
    }
    return out;
}

void giveAll(BufferPool& pool, const std::vector<BufferPool::Block>& blocks) {
    for (const BufferPool::Block& b : blocks) pool.give(b);
}

// One block taken and given back over and over, as a lighter workload does frame after frame,
// until several epochs have passed.
void runLightly(BufferPool& pool, std::size_t bytes, int rounds) {
    for (int i = 0; i < rounds; ++i) pool.give(pool.take(bytes));
}

TEST(BufferPool, KeepsWhatTheWorkUsedAndReusesIt) {
    struct Row {
        const char* name;
        std::size_t kept, asked;  // a block's size, then the size asked for after it was given back
        bool reused;
    };
    const std::vector<Row> rows{
        {"same size", 8 * kMB, 8 * kMB, true},
        {"a few rows fewer, same huge pages", 8 * kMB, 8 * kMB - 30000, true},
        {"a little smaller, same size class", 10 * kMB, 9 * kMB, true},
        {"far smaller", 32 * kMB, 8 * kMB, false},
        {"larger", 8 * kMB, 10 * kMB, false},
        {"small blocks, same size", 4096, 4096, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BufferPool pool;
        const auto first = takeAll(pool, {r.kept, r.kept, r.kept});
        giveAll(pool, first);
        EXPECT_EQ(pool.stats().liveBytes, 0u);
        EXPECT_EQ(pool.stats().cachedBytes, first[0].bytes * 3);
        const auto second = takeAll(pool, {r.asked, r.asked, r.asked});
        std::set<void*> before, after;
        for (int i = 0; i < 3; ++i) {
            before.insert(first[std::size_t(i)].data);
            after.insert(second[std::size_t(i)].data);
        }
        EXPECT_EQ(before == after, r.reused);
        EXPECT_EQ(pool.stats().allocated, r.reused ? 3u : 6u);
        // Whatever was not reused went back rather than lingering beside the new blocks.
        EXPECT_LE(pool.stats().liveBytes + pool.stats().cachedBytes, pool.stats().boundBytes);
        giveAll(pool, second);
    }
}

TEST(BufferPool, ReleasesBlocksPastWhatTheWorkLatelyNeeded) {
    BufferPool pool;
    // A heavy stretch: five frames' worth of blocks at once.
    giveAll(pool, takeAll(pool, std::vector<std::size_t>(5, 8 * kMB)));
    const BufferPool::Stats heavy = pool.stats();
    EXPECT_EQ(heavy.cachedBytes, 5 * 8 * kMB);
    EXPECT_EQ(heavy.allocated, 5u);
    EXPECT_EQ(heavy.released, 0u);

    // Then lighter work, one block at a time: within a few epochs the rest goes back.
    runLightly(pool, 8 * kMB, 200);
    const BufferPool::Stats light = pool.stats();
    EXPECT_LT(light.boundBytes, 2 * 8 * kMB);
    EXPECT_EQ(light.cachedBytes, 8 * kMB);
    EXPECT_EQ(light.released, 4u);
    // The light work itself was served from the pool all along.
    EXPECT_EQ(light.allocated, 5u);

    // Heavier again: the pool grows back to what is asked for at once, and keeps it.
    giveAll(pool, takeAll(pool, std::vector<std::size_t>(3, 8 * kMB)));
    giveAll(pool, takeAll(pool, std::vector<std::size_t>(3, 8 * kMB)));
    EXPECT_EQ(pool.stats().allocated, 7u);
    EXPECT_EQ(pool.stats().cachedBytes, 3 * 8 * kMB);
}

TEST(BufferPool, AFreshBlockFirstReleasesKeptOnesThatDoNotFit) {
    BufferPool pool;
    // Frames whose layers grow a lot: no block of one frame serves the next.
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        const std::size_t size = std::size_t(4 + 3 * frame) * kMB;
        const auto blocks = takeAll(pool, {size, size});
        const BufferPool::Stats s = pool.stats();
        EXPECT_EQ(s.allocated, 2u * std::size_t(frame + 1));
        EXPECT_LE(s.liveBytes + s.cachedBytes, s.boundBytes);
        // All but the latest frame's blocks and at most one more went back.
        EXPECT_GE(s.released, frame == 0 ? 0u : 2u * std::size_t(frame) - 1);
        giveAll(pool, blocks);
    }
}

TEST(BufferPool, WorkGrowingALittleEachFrameKeepsItsBuffers) {
    BufferPool pool;
    // A layer a few rows taller every frame (2 MB growing to 3.2 MB), over a full frame: the frame
    // keeps its buffer throughout, and the layer needs a fresh one only when it outgrows its size
    // class (an eighth of a doubling).
    void* frameBuffer = nullptr;
    for (int frame = 0; frame < 60; ++frame) {
        const auto blocks = takeAll(pool, {std::size_t(2 * kMB + 20000 * std::size_t(frame)), 33177600});
        if (frame == 0) frameBuffer = blocks[1].data;
        EXPECT_EQ(blocks[1].data, frameBuffer) << "frame " << frame;
        giveAll(pool, blocks);
    }
    EXPECT_LE(pool.stats().allocated, 8u);
}

// The images' own pool, seen from outside as the process's resident memory.
double residentMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

Image filledFrame(int width, int height) {
    ImageWriter w(IRect{0, 0, width, height}, Rect::xywh(0, 0, width, height));
    for (int y = 0; y < height; ++y) std::memset(w.row(y), 0, std::size_t(width) * 4 * sizeof(float));
    return std::move(w).finish();
}

TEST(BufferPool, ImagesFreedPastTheWorkingSetGoBackToTheSystem) {
    // Twelve 1080p frames alive at once (400 MB), then frames one at a time.
    const double before = residentMB();
    {
        std::vector<Image> many;
        for (int i = 0; i < 12; ++i) many.push_back(filledFrame(1920, 1080));
        EXPECT_GT(residentMB() - before, 300);
    }
    for (int i = 0; i < 200; ++i) filledFrame(1920, 1080);
    EXPECT_LT(residentMB() - before, 100);
}

}  // namespace buffer_pool_tests
}  // namespace kavren::img
