// Timeline drags: sliding and trimming a layer's bar, moving the playhead and the work-area ends.
// One undo step covers a whole drag; the movements write the project directly.

#include <algorithm>

#include "app/state/AppState.h"

namespace kavren {

namespace {

// The shortest a dragged layer or work area may become.
constexpr double kMinSpan = 0.05;

}  // namespace

std::optional<Uuid> AppState::scrubbedLayerID(const Scrub& kind) {
    switch (kind.kind()) {
    case Scrub::Kind::slide:
    case Scrub::Kind::trimIn:
    case Scrub::Kind::trimOut:
    case Scrub::Kind::moveLayer: return kind.id();
    default: return std::nullopt;
    }
}

void AppState::beginScrub(const Scrub& kind, double time) {
    if (scrub_ == kind) return;
    // A NaN origin would poison every slide offset of the drag, and the project could not be saved.
    if (!allFinite(time)) return;
    const Composition* comp = activeComposition();
    const Layer* layer = nullptr;
    if (const auto layerID = scrubbedLayerID(kind); layerID && comp) layer = comp->layer(*layerID);
    if (layer && layer->locked) {
        setStatus(QStringLiteral("Unlock ") + QString::fromStdString(layer->name) +
                  QStringLiteral(" to move it. The lock switch still turns it off."));
        return;
    }
    pushUndo(QStringLiteral("scrub"));
    setScrub(kind);
    scrubOrigin_ = time;
    if (!layer) return;
    switch (kind.kind()) {
    case Scrub::Kind::slide:
        scrubIn_ = layer->inPoint;
        scrubOut_ = layer->outPoint;
        scrubStart_ = layer->startTime;
        break;
    case Scrub::Kind::trimIn: scrubIn_ = layer->inPoint; break;
    case Scrub::Kind::trimOut: scrubOut_ = layer->outPoint; break;
    default: break;
    }
}

void AppState::updateScrub(double time) {
    if (!scrub_ || !activeCompID_) return;
    const auto compIt = std::find_if(project().compositions.begin(), project().compositions.end(),
                                     [&](const Composition& c) { return c.id == *activeCompID_; });
    if (compIt == project().compositions.end()) return;
    const Scrub::Kind kind = scrub_->kind();
    if (kind == Scrub::Kind::playhead) {
        setCurrentTime(time);
        return;
    }
    if (kind == Scrub::Kind::moveLayer || kind == Scrub::Kind::maskPoint) return;  // the viewer drives these
    if (!allFinite(time)) return;
    const auto compIndex = std::size_t(compIt - project().compositions.begin());

    if (kind == Scrub::Kind::workStart || kind == Scrub::Kind::workEnd) {
        Project project = project_;
        Composition& c = project.compositions[compIndex];
        // Where the bounds cross, the outer one wins: the work area never becomes shorter than kMinSpan.
        if (kind == Scrub::Kind::workStart)
            c.workAreaStart = std::min(std::max(time, 0.0), c.workAreaEnd - kMinSpan);
        else
            c.workAreaEnd = std::max(c.workAreaStart + kMinSpan, std::min(time, c.duration));
        setProject(std::move(project));
        return;
    }

    const Layer* found = compIt->layer(scrub_->id());
    if (!found) return;
    const auto layerIndex = compIt->layers.indexOf(found);
    Project project = project_;
    Layer& layer = project.compositions[compIndex].layers[layerIndex];
    const double d = time - scrubOrigin_;
    switch (kind) {
    case Scrub::Kind::slide:
        // The in point stops at 0 while the out point and the start time keep moving.
        layer.inPoint = std::max(0.0, scrubIn_ + d);
        layer.outPoint = std::max(layer.inPoint + kMinSpan, scrubOut_ + d);
        layer.startTime = scrubStart_ + d;
        break;
    case Scrub::Kind::trimIn:
        // The pointer's own time, not the offset; the out-point bound wins over 0.
        layer.inPoint = std::min(std::max(time, 0.0), layer.outPoint - kMinSpan);
        break;
    case Scrub::Kind::trimOut:
        // No upper bound: an out point may run past the composition's end.
        layer.outPoint = std::max(layer.inPoint + kMinSpan, time);
        break;
    default: return;
    }
    setProject(std::move(project));
    compositionContentChanged();
    refreshViewer();
}

}  // namespace kavren
