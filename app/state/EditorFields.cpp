#include "app/state/EditorFields.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kavren {

namespace {

// The start of the composition's last frame: the latest k / fps before its end. A duration within a
// millionth of a frame of a whole count is taken as that count, so 2 s at 30 fps ends on frame 59.
double lastFrameStart(const Composition& comp) {
    const double fps = comp.fps >= 1 ? comp.fps : 1;
    const double frames = std::ceil(comp.duration * fps - 1e-6);
    return std::max(0.0, frames - 1) / fps;
}

}  // namespace

void EditorFields::holdPlayheadInActiveComp() {
    if (!activeCompID_) return;
    const Composition* comp = std::as_const(project_).composition(*activeCompID_);
    if (comp && currentTime_ > comp->duration) assignCurrentTime(lastFrameStart(*comp));
}

}  // namespace kavren
