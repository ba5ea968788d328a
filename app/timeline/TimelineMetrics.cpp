#include "app/timeline/TimelineMetrics.h"

#include <algorithm>
#include <cmath>

namespace kavren::timeline {

double columnWidth(double duration, double pixelsPerSecond) {
    const double width = duration * pixelsPerSecond + 40;
    return std::isfinite(width) ? std::max(width, 400.0) : 400.0;
}

double xAtTime(double seconds, double pixelsPerSecond) { return seconds * pixelsPerSecond; }

double timeAtX(double x, double pixelsPerSecond) {
    if (!(pixelsPerSecond > 0)) return 0;
    const double t = x / pixelsPerSecond;
    return std::isfinite(t) && t > 0 ? t : 0;
}

}  // namespace kavren::timeline
