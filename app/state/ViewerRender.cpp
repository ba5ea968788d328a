// The viewer refresh every command ends with: a request to the viewer's worker, and the picture
// published when its frame comes back.

#include <memory>

#include "app/state/AppState.h"
#include "app/state/ViewerFrame.h"
#include "app/state/ViewerRenderWorker.h"

namespace kavren {

void AppState::startViewerWorker() {
    viewerWorker_ = std::make_unique<ViewerRenderWorker>(
        [this](QImage frame) {
            if (frame.isNull()) {
                setStatus(QStringLiteral("The frame didn\u2019t render."));
                return;
            }
            setViewerImage(std::move(frame));
        },
        [this] { return now(); });
}

// Without an active composition the viewer shows no image and the status "No composition is open.".
void AppState::refreshViewer() {
    if (phase_ != AppPhase::workspace) return;
    const Composition* comp = activeComposition();
    if (!comp) {
        // A composition that is gone (deleted, or undone away) takes its frame along, one still on
        // its way included, and its readout: the status says so in the timeline's words.
        viewerWorker_->supersede();
        setViewerImage(QImage());
        setStatus(QStringLiteral("No composition is open."));
        return;
    }
    // A whole copy for now; it is what the thread may read while the editor edits on.
    viewerWorker_->request({std::make_shared<const Project>(project_), comp->id, currentTime_, viewerScale_});
    setStatus(frameReadout(*comp, currentTime_));
}

bool AppState::viewerRenderPending() const { return viewerWorker_->pending(); }

void AppState::onEveryRenderer(const std::function<void(FrameRenderer&)>& step) {
    step(*renderer_);
    viewerWorker_->post(step);
}

}  // namespace kavren
