/*
 * Only a drag's first change records currentRatio; later changes reuse that start until end()
 * clears it.
 */
#include "app/workspace/SplitDrag.h"

#include "app/workspace/DockGeometry.h"
#include "app/workspace/WorkspaceStore.h"

namespace kavren {

void SplitDrag::change(WorkspaceStore& store, const Uuid& splitID, double currentRatio, double translation,
                       double length) {
    if (!start_) start_ = currentRatio;
    store.applyLayout(store.current().settingRatio(splitID, dock::dragRatio(*start_, translation, length)));
}

}  // namespace kavren
