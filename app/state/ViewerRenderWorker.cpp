#include "app/state/ViewerRenderWorker.h"

#include <utility>

#include <QMetaObject>

#include "app/state/ViewerFrame.h"

namespace kavren {

ViewerRenderWorker::ViewerRenderWorker(Arrival arrival, std::function<double()> now)
    : arrival_(std::move(arrival)), now_(std::move(now)), thread_([this] { run(); }) {}

ViewerRenderWorker::~ViewerRenderWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Frames posted before the join are still queued for this object; QObject's destructor drops
    // them, so none reaches `arrival_`.
}

void ViewerRenderWorker::request(Request request) {
    ++generation_;
    if (!pending_) waitingSince_ = now_();
    pending_ = true;
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(request);
        waitingGeneration_ = generation_;
    }
    wake_.notify_one();
}

void ViewerRenderWorker::supersede() {
    ++generation_;
    givenUpTo_ = generation_;
    pending_ = false;
    std::lock_guard lock(mutex_);
    waiting_.reset();
}

void ViewerRenderWorker::post(Message message) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
    }
    wake_.notify_one();
}

void ViewerRenderWorker::run() {
    for (;;) {
        std::vector<Message> messages;
        std::optional<Request> request;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_ || !messages_.empty(); });
            if (stopping_) return;
            messages.swap(messages_);
            request.swap(waiting_);
            generation = waitingGeneration_;
        }
        for (const Message& message : messages) message(renderer_);
        if (!request) continue;
        {
            // A stop that came during the messages need not wait for a frame nobody will see.
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        QImage frame;
        if (const Composition* comp = request->project->composition(request->compID))
            frame = renderViewerFrame(renderer_, *request->project, *comp, request->time, request->viewerScale);
        // Posted even when a newer request already waits: the owner decides whether an older frame
        // is still worth showing.
        QMetaObject::invokeMethod(
            this, [this, generation, frame = std::move(frame)]() mutable { arrive(generation, std::move(frame)); },
            Qt::QueuedConnection);
    }
}

void ViewerRenderWorker::arrive(std::uint64_t generation, QImage frame) {
    if (generation != generation_) {
        // Superseded: only a drawn frame rescues a viewer that has waited too long, and a frame
        // older than a picture `supersede` made way for never does.
        if (generation <= givenUpTo_ || frame.isNull() || now_() - waitingSince_ < kStaleSeconds) return;
        waitingSince_ = now_();
    } else {
        pending_ = false;
    }
    arrival_(std::move(frame));
}

}  // namespace kavren
