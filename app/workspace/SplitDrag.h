#pragma once

#include <optional>

#include "model/core/Uuid.h"
#include "model/workspace/DockNode.h"

namespace kavren {

class WorkspaceStore;

// The drag of one divider: the split's ratio at the press while a drag lasts. Each change stores
// the ratio computed from the press (never from the previous change), so returning to the start
// restores it; a press alone is a change of translation 0 and stores the ratio again.
class SplitDrag {
public:
    // One change of the drag, `translation` along the split's axis from the press; the first change
    // remembers `currentRatio` as the start. Writes the layout and persists.
    void change(WorkspaceStore& store, const Uuid& splitID, double currentRatio, double translation, double length);
    // The end of the drag writes nothing.
    void end() { start_.reset(); }
    std::optional<double> start() const { return start_; }

private:
    std::optional<double> start_;
};

}  // namespace kavren
