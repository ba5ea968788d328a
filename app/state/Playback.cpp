// Playback over the work area and the RAM preview that feeds it.

#include <algorithm>
#include <climits>
#include <cmath>

#include <QMetaObject>

#include "app/state/AppState.h"
#include "app/state/ViewerFrame.h"
#include "app/state/ViewerRenderWorker.h"

namespace kavren {

namespace {

// Frames a RAM preview holds at most; bounds its memory.
constexpr int kRamFrameLimit = 240;
// Times this close below the work area's end count as past it.
constexpr double kEndSlack = 0.0001;

// The frame at `time`: time × fps rounded half away from zero. None when it does not fit an int
// (only a hand-edited project gets there), so no conversion overflows.
std::optional<int> frameKey(double time, double fps) {
    const double key = std::round(time * fps);
    if (!(std::fabs(key) <= double(INT_MAX))) return std::nullopt;
    return int(key);
}

}  // namespace

// One RAM build between two turns of the event loop. The snapshot's rate and range govern the whole
// build; each frame looks the composition up again, so edits show in later frames.
struct AppState::RamBuild {
    Uuid token;
    Uuid compID;
    double fps = 1;
    double start = 0;
    double end = 0;
    double planned = 1;
    double t = 0;
    int i = 0;
    bool begun = false;
};

void AppState::togglePlayback() {
    if (playTimer_.isActive()) {
        stopPlayback();
        return;
    }
    const Composition* comp = activeComposition();
    if (!comp) return;
    setIsPlaying(true);
    // Fixed here: switching compositions while playing keeps this interval.
    const double interval = std::round(1000.0 / std::max(1.0, comp->fps));
    playTimer_.start(int(std::clamp(interval, 1.0, 1000.0)));
}

void AppState::playbackTick() {
    if (!playTimer_.isActive()) return;
    const Composition* comp = activeComposition();
    if (!comp) return;
    double t = currentTime_ + 1.0 / comp->fps;
    if (t >= comp->workAreaEnd - kEndSlack) t = comp->workAreaStart;
    // Straight into the field: no clamp, and typed field texts stay.
    assignCurrentTime(t);

    const auto key = frameKey(currentTime_, comp->fps);
    // The frames belong to the composition they were built for; another one renders live.
    if (key && frameCacheCompID_ == comp->id) {
        if (auto cached = frameCache_.find(*key); cached != frameCache_.end()) {
            // A live frame still on its way would otherwise land over this one.
            viewerWorker_->supersede();
            setViewerImage(cached->second);
            return;
        }
    }
    refreshViewer();
}

void AppState::ramPreview() {
    stopPlayback();
    ramToken_ = Uuid::random();
    RamBuild build;
    build.token = ramToken_;
    QMetaObject::invokeMethod(
        this, [this, build] { buildRAM(build); }, Qt::QueuedConnection);
}

void AppState::buildRAM(RamBuild build) {
    // Replaced by a newer build: stop without the finishing steps, which would move the playhead
    // and toggle the playback the newer build is about to start.
    if (build.token != ramToken_) return;

    if (!build.begun) {
        const Composition* comp = activeComposition();
        if (!comp) {
            // A progress left by a build this one replaced would otherwise read as running for good.
            if (ramProgress_) setRamProgress(std::nullopt);
            return;
        }
        build.begun = true;
        build.compID = comp->id;
        build.fps = comp->fps;
        build.start = comp->workAreaStart;
        build.end = std::max(build.start + 1.0 / build.fps, comp->workAreaEnd);
        // Counted in doubles and capped before anything becomes an integer.
        const double total = std::max(1.0, std::round((build.end - build.start) * build.fps));
        build.planned = std::min(total, double(kRamFrameLimit));
        build.t = build.start;
        clearFrameCache();
        frameCacheCompID_ = build.compID;
    }

    if (!(build.t < build.end - kEndSlack) || build.i >= kRamFrameLimit) {
        finishRAM(build);
        return;
    }

    if (const Composition* live = project_.composition(build.compID)) {
        QImage frame = renderViewerFrame(*renderer_, project_, *live, build.t, viewerScale_);
        const auto key = frameKey(build.t, build.fps);
        if (!frame.isNull() && key) {
            frameCache_[*key] = frame;
            viewerWorker_->supersede();
            setViewerImage(std::move(frame));
        }
    }
    // Summing rounds differently from the planned count now and then; the meter stops at full.
    setRamProgress(std::min(1.0, double(build.i + 1) / build.planned));
    build.t += 1.0 / build.fps;
    build.i += 1;
    QMetaObject::invokeMethod(
        this, [this, build] { buildRAM(build); }, Qt::QueuedConnection);
}

void AppState::finishRAM(const RamBuild& build) {
    setRamProgress(std::nullopt);
    assignCurrentTime(build.start);
    setStatus(QStringLiteral("RAM preview ready \u2014 ") + QString::number(frameCache_.size()) +
              QStringLiteral(" frames"));
    togglePlayback();
}

}  // namespace kavren
