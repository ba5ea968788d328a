#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/DocumentWorker.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace document_worker_tests {

// Records on which thread each job ran and, in order, which outcomes were published.
struct Log {
    std::vector<int> published;
    std::atomic<int> ran{0};
    int idle = 0;
    std::thread::id workThread;
};

DocumentWorker::Work job(Log& log, int n) {
    return [&log, n]() -> DocumentWorker::Publish {
        log.workThread = std::this_thread::get_id();
        ++log.ran;
        return [&log, n] { log.published.push_back(n); };
    };
}

TEST(DocumentWorker, PublishesInOrderOnTheOwnersThreadThenSaysIdle) {
    Log log;
    DocumentWorker worker([&log] { ++log.idle; });
    for (int n = 1; n <= 3; ++n) worker.post(job(log, n));
    EXPECT_TRUE(worker.pending());
    // Nothing is published outside the owner's event loop.
    EXPECT_TRUE(log.published.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.pending(); }, 60000));
    EXPECT_EQ(log.published, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(log.workThread, std::this_thread::get_id());
    EXPECT_GE(log.idle, 1);
}

TEST(DocumentWorker, FinishPublishesEverythingBeforeReturning) {
    Log log;
    DocumentWorker worker({});
    worker.post(job(log, 1));
    worker.post(job(log, 2));
    worker.finish();
    EXPECT_FALSE(worker.pending());
    EXPECT_EQ(log.published, (std::vector<int>{1, 2}));
}

// What a job holds is freed on the worker's thread, and a worker that goes away still runs every
// job posted (a save asked for before closing) without publishing any.
TEST(DocumentWorker, GoingAwayRunsWhatWasPostedAndPublishesNothing) {
    Log log;
    struct Marker {
        std::thread::id* freedOn;
        ~Marker() { *freedOn = std::this_thread::get_id(); }
    };
    std::thread::id freedOn;
    {
        DocumentWorker worker({});
        for (int n = 1; n <= 3; ++n) worker.post(job(log, n));
        worker.dispose(std::shared_ptr<Marker>(new Marker{&freedOn}));
    }
    EXPECT_EQ(log.ran, 3);
    EXPECT_TRUE(log.published.empty());
    EXPECT_EQ(freedOn, log.workThread);
}

}  // namespace document_worker_tests
}  // namespace kavren::testing
