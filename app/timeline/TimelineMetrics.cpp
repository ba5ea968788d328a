#include "app/timeline/TimelineMetrics.h"

#include <algorithm>
#include <cmath>

#include "model/scene/Lens.h"

namespace kavren::timeline {

namespace {

constexpr double kSpanTail = 40;         // room after the composition's end
constexpr double kMinSpanWidth = 400;    // a short composition still gets a usable strip
constexpr double kMinFrameRate = 0.001;  // as snapToFrame counts a lower rate
// Four times the most by which a duration of whole frames, times its rate, falls short of its
// frame count (under 2^-11 frames up to the longest composition).
constexpr double kFrameSlack = 1.0 / 512;

// Whether the span runs to the duration plus its tail rather than to the fixed minimum. Also true
// when the product is too large for a double: the span then only exists in time, never in pixels.
bool spanFollowsDuration(double duration, double pixelsPerSecond) {
    return std::isfinite(duration) && pixelsPerSecond > 0 && duration * pixelsPerSecond + kSpanTail >= kMinSpanWidth;
}

}  // namespace

double columnWidth(double duration, double pixelsPerSecond) {
    return spanFollowsDuration(duration, pixelsPerSecond) ? duration * pixelsPerSecond + kSpanTail : kMinSpanWidth;
}

double TimeAxis::x(double seconds) const { return kTimeMargin + (seconds - start) * pixelsPerSecond; }

double TimeAxis::time(double x) const {
    if (!(pixelsPerSecond > 0)) return start;
    return start + (x - kTimeMargin) / pixelsPerSecond;
}

double TimeAxis::pointerTime(double x) const {
    const double t = time(x);
    return std::isfinite(t) && t > 0 ? t : 0;
}

double TimeAxis::playheadTime(double x, double fps, double duration) const {
    if (!(duration > 0)) return 0;
    const double t = pointerTime(x);
    if (!std::isfinite(fps)) return std::min(t, duration);
    const double rate = std::max(fps, kMinFrameRate);
    // A duration of whole frames ends on its last frame even where its product with the rate falls
    // a hair short of the count; the playhead stops at the frame before an end between frames.
    const double last = std::floor(duration * rate + kFrameSlack);
    return std::min({duration, snapToFrame(t, rate), last / rate});
}

double TimeAxis::spanX(double x) const { return x - kTimeMargin + start * pixelsPerSecond; }

double TimeAxis::spanEnd(double duration) const {
    if (spanFollowsDuration(duration, pixelsPerSecond)) return this->x(duration) + kSpanTail - kTimeMargin;
    return this->x(0) - kTimeMargin + kMinSpanWidth;
}

double TimeScroll::startAt(int step) const { return std::min(maxStart, std::max(0, step) * stepSeconds); }

int TimeScroll::stepAt(double start) const {
    if (!(stepSeconds > 0) || !std::isfinite(start)) return 0;
    return int(std::clamp(std::round(start / stepSeconds), 0.0, double(steps)));
}

int TimeScroll::stepsFor(double pixels, double pixelsPerSecond) const {
    if (!(stepSeconds > 0) || !(pixelsPerSecond > 0)) return 1;
    return int(std::clamp(std::round(pixels / pixelsPerSecond / stepSeconds), 1.0, double(kMaxScrollSteps)));
}

TimeScroll timeScroll(double duration, double pixelsPerSecond, double visibleWidth) {
    if (!(pixelsPerSecond > 0) || !std::isfinite(pixelsPerSecond)) return {};
    TimeScroll out;
    // In seconds throughout: the span of a very long composition does not fit a pixel count.
    out.maxStart = spanFollowsDuration(duration, pixelsPerSecond)
                       ? duration - (visibleWidth - kSpanTail) / pixelsPerSecond
                       : (kMinSpanWidth - visibleWidth) / pixelsPerSecond;
    out.maxStart = std::isfinite(out.maxStart) ? std::max(0.0, out.maxStart) : 0;
    out.stepSeconds = std::max(1 / pixelsPerSecond, out.maxStart / kMaxScrollSteps);
    out.steps = int(std::min<double>(kMaxScrollSteps, std::ceil(out.maxStart / out.stepSeconds)));
    return out;
}

}  // namespace kavren::timeline
