/*
 * Writes a value into a one-dimensional property: with no keyframes it becomes the static value;
 * otherwise a key is set at the frame-snapped current time, linear or eased per preference.
 */
#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "model/scene/Lens.h"

namespace kavren {

double AppState::snappedTime() const {
    const Composition* comp = activeComposition();
    // Without an active composition, the time snaps to 30 fps frames.
    return snapToFrame(currentTime(), comp ? comp->fps : 30.0);
}

AnimProp1 AppState::write(AnimProp1 prop, double value) const {
    if (prop.keyframes.empty()) {
        prop.value = value;
        return prop;
    }
    const bool linear = seams_.preferences->data().spatialInterpolationLinear;
    prop.upsertKey(snappedTime(), value, linear ? KeyInterpolation::linear : KeyInterpolation::ease);
    return prop;
}

}  // namespace kavren
