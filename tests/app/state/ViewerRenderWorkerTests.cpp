#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "app/state/ViewerRenderWorker.h"

namespace kavren::testing {
namespace viewer_render_worker_tests {

constexpr int kWaitMs = 30000;

// An 8 × 8 composition of one opaque colour, without layers.
ViewerRenderWorker::Request plain(const RGBA& colour) {
    Composition comp = Composition::make("Plain", 8, 8, 25, 1);
    comp.background = colour;
    const Uuid id = comp.id;
    return {std::make_shared<const Project>(Project("Plain", {}, {std::move(comp)}, {}, {})), id, 0, 1};
}

// Holds the worker's thread inside a message until released, so that the test decides what
// waits and what renders.
class Gate {
public:
    ViewerRenderWorker::Message message() {
        return [this](FrameRenderer&) {
            entered_ = true;
            while (!released_) std::this_thread::yield();
        };
    }
    bool waitEntered() {
        return QTest::qWaitFor([this] { return entered_.load(); }, kWaitMs);
    }
    // The same without turning the event loop, so that a frame the thread finished before it
    // entered stays on its way, undelivered.
    bool waitEnteredQuietly() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!entered_)
            if (std::chrono::steady_clock::now() > deadline) return false;
        return true;
    }
    void release() { released_ = true; }

private:
    std::atomic<bool> entered_ = false;
    std::atomic<bool> released_ = false;
};

// A worker whose clock the test sets, recording the red of each frame that arrives.
struct Watched {
    double clock = 0;
    std::vector<int> reds;
    int nulls = 0;
    ViewerRenderWorker worker{[this](QImage frame) {
                                  if (frame.isNull()) {
                                      ++nulls;
                                      return;
                                  }
                                  reds.push_back(qRed(frame.pixel(0, 0)));
                              },
                              [this] { return clock; }};
    bool settle() {
        return QTest::qWaitFor([this] { return !worker.pending(); }, kWaitMs);
    }
};

TEST(ViewerRenderWorker, OnlyTheNewestRequestPublishesUnlessTheViewerWaitedTooLong) {
    struct Case {
        const char* name;
        bool firstRenders;  // the first request is rendering when the second is made
        double secondAt;    // the clock when the second is made and the frames arrive
        std::vector<int> reds;
    };
    const RGBA first{1, 0, 0, 1};
    const RGBA second{0, 0, 1, 1};
    const std::vector<Case> cases{
        {"a waiting request is replaced unrendered", false, 0, {0}},
        {"even when the viewer has waited long", false, 1, {0}},
        {"a rendered but superseded frame is dropped", true, 0, {0}},
        {"just under the wait that rescues it", true, ViewerRenderWorker::kStaleSeconds * 0.9, {0}},
        {"after a long wait it shows, before the newest", true, 1, {255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watched w;
        Gate held;
        Gate rendering;
        w.worker.post(held.message());
        ASSERT_TRUE(held.waitEntered());
        w.worker.request(plain(first));
        if (c.firstRenders) {
            // Taken together with the first request, and run just before it renders.
            w.worker.post(rendering.message());
            held.release();
            ASSERT_TRUE(rendering.waitEntered());
        }
        w.clock = c.secondAt;
        w.worker.request(plain(second));
        held.release();
        rendering.release();
        ASSERT_TRUE(w.settle());
        EXPECT_EQ(w.reds, c.reds);
        EXPECT_EQ(w.nulls, 0);
    }
}

TEST(ViewerRenderWorker, AFrameGivenUpOnNeverArrivesAndPendingFollowsTheNewest) {
    Watched w;
    Gate held;
    Gate rendering;
    EXPECT_FALSE(w.worker.pending());
    w.worker.post(held.message());
    ASSERT_TRUE(held.waitEntered());
    w.worker.request(plain({1, 0, 0, 1}));
    EXPECT_TRUE(w.worker.pending());
    w.worker.post(rendering.message());
    held.release();
    ASSERT_TRUE(rendering.waitEntered());
    // A picture shown another way: the frame being rendered may not land over it, even after a
    // long wait for the next one.
    w.worker.supersede();
    EXPECT_FALSE(w.worker.pending());
    w.worker.request(plain({0, 1, 0, 1}));
    EXPECT_TRUE(w.worker.pending());
    w.clock = 10;
    rendering.release();
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.reds, std::vector<int>{0});
}

TEST(ViewerRenderWorker, AFrameOfACompositionNotInTheSnapshotArrivesAsAFailure) {
    Watched w;
    ViewerRenderWorker::Request request = plain({1, 0, 0, 1});
    request.compID = Uuid::random();
    w.worker.request(request);
    ASSERT_TRUE(w.settle());
    EXPECT_TRUE(w.reds.empty());
    EXPECT_EQ(w.nulls, 1);
}

TEST(ViewerRenderWorker, MessagesRunOnTheWorkersThreadInOrder) {
    Watched w;
    std::vector<int> order;
    std::atomic<bool> done = false;
    std::thread::id ranOn;
    for (int i = 0; i < 3; ++i) w.worker.post([&order, i](FrameRenderer&) { order.push_back(i); });
    w.worker.post([&](FrameRenderer&) {
        ranOn = std::this_thread::get_id();
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kWaitMs));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(ViewerRenderWorker, DestroyedWithAFrameInFlightEndsCleanlyAndNothingArrives) {
    int arrivals = 0;
    Gate held;
    std::thread releaser;
    {
        ViewerRenderWorker worker([&](QImage) { ++arrivals; }, [] { return 0.0; });
        worker.request(plain({1, 0, 0, 1}));
        worker.post(held.message());
        // The thread may render the first frame before it takes the message: that frame is then
        // on its way when the worker goes, and must not arrive either.
        ASSERT_TRUE(held.waitEnteredQuietly());
        worker.request(plain({0, 1, 0, 1}));
        // The destructor waits for the thread, which is held until after it has begun.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            held.release();
        });
    }
    releaser.join();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(arrivals, 0);
}

}  // namespace viewer_render_worker_tests
}  // namespace kavren::testing
