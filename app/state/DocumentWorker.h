#pragma once

// The project files' thread: saves, autosaves and opens run there, so that encoding or parsing a
// large project costs the GUI thread a request rather than the whole read or write.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QObject>

namespace kavren {

// Lives on the thread that builds it (the GUI thread), which alone calls its methods. Jobs run on
// its own thread one at a time, in the order they were posted, so two writes never meet on one
// file and an open reads what an earlier save wrote. A job's work runs on the thread and hands back
// the step that publishes its outcome, which runs on the owner's thread, in posting order: on a
// later turn of the owner's event loop, or at once inside `finish`.
class DocumentWorker final : public QObject {
public:
    // Runs on the owner's thread; may be empty.
    using Publish = std::function<void()>;
    // Runs on the worker's thread and must not touch anything the owner's thread changes. The work
    // itself (and what it holds) is destroyed there too: how a large project is freed off the GUI
    // thread.
    using Work = std::function<Publish()>;

    // `idle` runs on the owner's thread after a publish step that left no job pending.
    explicit DocumentWorker(std::function<void()> idle);
    // Runs every job already posted (a save asked for before the editor closes still reaches the
    // disk), then joins the thread. No publish step runs any more, not even one already queued.
    ~DocumentWorker() override;
    DocumentWorker(const DocumentWorker&) = delete;
    DocumentWorker& operator=(const DocumentWorker&) = delete;

    void post(Work work);
    // Hands what the pointer holds to the thread to be destroyed there.
    void dispose(std::shared_ptr<void> garbage);
    // Blocks until every job posted so far has run, then publishes their outcomes, in order, before
    // returning. For the few places that need an answer at once (the unsaved-changes question).
    void finish();
    // A job was posted whose outcome is not published yet.
    bool pending() const { return published_ < posted_; }

private:
    void run();
    // Publishes the outcomes that are in, in order.
    void publishDone();

    std::function<void()> idle_;
    // The owner's thread only.
    std::uint64_t posted_ = 0;
    std::uint64_t published_ = 0;

    // Shared with the thread, under the mutex.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ran_;
    std::deque<Work> todo_;
    std::deque<Publish> done_;
    std::uint64_t ranCount_ = 0;
    bool stopping_ = false;

    // Last, so that it starts when everything it uses is built.
    std::thread thread_;
};

}  // namespace kavren
