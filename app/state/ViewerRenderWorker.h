#pragma once

// The viewer's renderer on a thread of its own, so that an edit or a drag step costs the GUI
// thread a request rather than a frame.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QImage>
#include <QObject>

#include "app/render/pipeline/FrameRenderer.h"
#include "model/core/Uuid.h"
#include "model/project/Project.h"

namespace kavren {

// Lives on the thread that builds it (the GUI thread), which alone calls its methods; its own
// thread renders with a renderer nobody else touches. Only the newest request waiting is rendered:
// a request made while another waits replaces it. Frames come back through the owner's event loop
// in the order they were asked for, so the viewer never goes back to an older picture.
//
// A frame whose request was superseded by a newer one is dropped, with one exception: when the
// viewer has been waiting for a fresh picture for `kStaleSeconds` or more (a drag that asks faster
// than frames render), a superseded frame that did render still arrives, so the picture keeps
// moving instead of freezing until the drag ends.
class ViewerRenderWorker final : public QObject {
public:
    static constexpr double kStaleSeconds = 0.05;

    struct Request {
        // Immutable, so the thread reads it while the editor goes on editing its own project.
        std::shared_ptr<const Project> project;
        Uuid compID;
        double time = 0;
        double viewerScale = 1;
    };
    // On the owner's thread, for each frame that arrives: null when the newest request's bitmap
    // could not be made (a superseded failure is dropped).
    using Arrival = std::function<void(QImage frame)>;
    using Message = std::function<void(FrameRenderer&)>;

    // `now` is the owner's clock in seconds, read on the owner's thread.
    ViewerRenderWorker(Arrival arrival, std::function<double()> now);
    // Stops the thread after the frame it is rendering, if any, and joins it; no frame arrives
    // afterwards, not even one already on its way through the event loop.
    ~ViewerRenderWorker() override;
    ViewerRenderWorker(const ViewerRenderWorker&) = delete;
    ViewerRenderWorker& operator=(const ViewerRenderWorker&) = delete;

    // Asks for a frame; a request still waiting is dropped unrendered.
    void request(Request request);
    // Gives up on every request made so far: a waiting one is dropped and frames on their way
    // arrive as superseded. For a picture the viewer got another way (a RAM-preview frame).
    void supersede();
    // Runs on the thread's renderer before it renders its next frame, messages in the order sent:
    // how a cache emptied on the GUI thread's renderer is emptied here too.
    void post(Message message);
    // A request was made whose frame has not arrived yet (and was not given up on).
    bool pending() const { return pending_; }

private:
    void run();
    void arrive(std::uint64_t generation, QImage frame);

    Arrival arrival_;
    std::function<double()> now_;
    // The owner's thread only.
    std::uint64_t generation_ = 0;  // of the newest request, or of the last `supersede`
    bool pending_ = false;
    // Frames of this generation and older never arrive (the last `supersede`).
    std::uint64_t givenUpTo_ = 0;
    // When the viewer began waiting: the first request after the last frame that arrived.
    double waitingSince_ = 0;

    // Shared with the thread, under the mutex.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> waiting_;
    std::uint64_t waitingGeneration_ = 0;
    std::vector<Message> messages_;
    bool stopping_ = false;

    // The thread's own.
    FrameRenderer renderer_;
    // Last, so that it starts when everything it uses is built.
    std::thread thread_;
};

}  // namespace kavren
