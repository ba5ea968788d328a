// Composition markers, the work-area bounds and stepping the playhead by frames. None of these
// changes what a frame shows, so the RAM-preview frames stay.

#include <algorithm>
#include <cmath>

#include "app/state/AppState.h"
#include "model/scene/Lens.h"

namespace kavren {

namespace {

constexpr double kMinWorkArea = 0.05;

// The index of the composition with the id, or none.
std::optional<std::size_t> compositionIndex(const Project& project, const std::optional<Uuid>& id) {
    if (!id) return std::nullopt;
    for (std::size_t i = 0; i < project.compositions.size(); ++i)
        if (project.compositions[i].id == *id) return i;
    return std::nullopt;
}

}  // namespace

void AppState::addMarker() {
    const auto index = compositionIndex(project_, activeCompID_);
    if (!index) return;
    const double time = snappedTime();
    const double fps = project().compositions[*index].fps;
    pushUndo(QStringLiteral("marker"));
    Project project = project_;
    // Appended, not sorted: the list keeps the order markers were added in.
    project.compositions[*index].markers.push_back(Marker{Uuid::random(), time, 0, "Marker"});
    setProject(std::move(project));
    // The composition's own drop-frame and start settings are not used for this readout.
    setStatus(QStringLiteral("Marker at ") + QString::fromStdString(timecodeString(time, fps, false, 0)));
}

void AppState::setWork(std::optional<double> start, std::optional<double> end) {
    const auto index = compositionIndex(project_, activeCompID_);
    if (!index) return;
    // A NaN bound would pass through min and max and make the project unsaveable.
    if (start && allFinite(*start)) {
        Project project = project_;
        Composition& comp = project.compositions[*index];
        comp.workAreaStart = std::min(*start, comp.workAreaEnd - kMinWorkArea);
        setProject(std::move(project));
    }
    if (end && allFinite(*end)) {
        Project project = project_;
        Composition& comp = project.compositions[*index];
        comp.workAreaEnd = std::max(*end, comp.workAreaStart + kMinWorkArea);
        setProject(std::move(project));
    }
}

void AppState::step(int frames) {
    const Composition* comp = activeComposition();
    if (!comp) return;
    const double fps = comp->fps;
    const double frame = std::round(currentTime_ * fps);  // halves away from zero
    setCurrentTime((frame + frames) / fps);
}

}  // namespace kavren
