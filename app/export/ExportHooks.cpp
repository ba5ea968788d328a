/*
 * Holds the cancel flag and the progress value of an export, and emits a signal only when either
 * one really changes.
 */
#include "app/export/ExportHooks.h"

#include <algorithm>
#include <cmath>

namespace kavren {

ExportHooks::ExportHooks(QObject* parent) : QObject(parent) {}

void ExportHooks::setCancelled(bool cancelled) {
    if (cancelled == cancelled_) return;
    cancelled_ = cancelled;
    Q_EMIT cancelledChanged(cancelled_);
}

void ExportHooks::setProgress(double progress) {
    // For example, 1.5 is stored as 1 and NaN as 0; if the clamped value equals the stored one,
    // nothing is emitted.
    const double held = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (held == progress_) return;
    progress_ = held;
    Q_EMIT progressChanged(progress_);
}

void ExportHooks::reset() {
    setCancelled(false);
    setProgress(0);
}

}  // namespace kavren
