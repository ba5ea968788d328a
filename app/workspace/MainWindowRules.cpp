/*
 * Turns composition time into a timecode and export progress into a step on the render meter's
 * bar.
 */
#include "app/workspace/MainWindowRules.h"

#include <cmath>

#include "model/project/Composition.h"
#include "model/scene/Lens.h"

namespace kavren::MainWindowRules {

QString timecode(const Composition* comp, double time) {
    if (!comp) return QStringLiteral("00:00:00:00");
    return QString::fromStdString(timecodeString(time, comp->fps, false, 0));
}

int barValue(double fraction) {
    // The negated test also sends NaN to 0, not just zero and negative values.
    if (!(fraction > 0)) return 0;
    if (fraction >= 1) return kBarSteps;
    return int(std::lround(fraction * kBarSteps));
}

}  // namespace kavren::MainWindowRules
