#include "app/state/DocumentWorker.h"

#include <utility>

#include <QMetaObject>

namespace kavren {

DocumentWorker::DocumentWorker(std::function<void()> idle) : idle_(std::move(idle)), thread_([this] { run(); }) {}

DocumentWorker::~DocumentWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Outcomes queued through the event loop are dropped with this object by QObject's destructor;
    // those still in `done_` go with the deque.
}

void DocumentWorker::post(Work work) {
    ++posted_;
    {
        std::lock_guard lock(mutex_);
        todo_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void DocumentWorker::dispose(std::shared_ptr<void> garbage) {
    post([garbage = std::move(garbage)]() mutable {
        garbage.reset();
        return Publish{};
    });
}

void DocumentWorker::finish() {
    {
        std::unique_lock lock(mutex_);
        ran_.wait(lock, [this] { return ranCount_ == posted_; });
    }
    publishDone();
}

void DocumentWorker::run() {
    for (;;) {
        Work work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
            // A stop still runs what was posted before it.
            if (todo_.empty()) return;
            work = std::move(todo_.front());
            todo_.pop_front();
        }
        Publish publish = work();
        work = nullptr;
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(publish));
            ++ranCount_;
        }
        ran_.notify_all();
        QMetaObject::invokeMethod(
            this, [this] { publishDone(); }, Qt::QueuedConnection);
    }
}

void DocumentWorker::publishDone() {
    // One at a time: a publish step may post further jobs, or finish them all (a question asked
    // from a view), and so come back in here.
    for (;;) {
        Publish publish;
        {
            std::lock_guard lock(mutex_);
            if (done_.empty()) break;
            publish = std::move(done_.front());
            done_.pop_front();
        }
        ++published_;
        if (publish) publish();
        if (!pending() && idle_) idle_();
    }
}

}  // namespace kavren
