#include <cmath>
#include <cstdint>

#include "app/state/AppState.h"
#include "app/state/NumberText.h"

namespace kavren {

namespace {

constexpr double kWholeNumberThreshold = 0.001;
// 2^63: the first magnitude a 64-bit signed whole number cannot hold (-2^63 is left out with it, so
// the rule is symmetric).
constexpr double kWholeNumberLimit = 9223372036854775808.0;

}  // namespace

QString AppState::displayNumber(const QString& key, double value) const {
    if (const auto it = fieldText_.find(key); it != fieldText_.end()) return it->second;
    return format(value);
}

QString AppState::format(double value) {
    // Checked before any conversion: llround or a cast out of range is undefined behaviour.
    if (!std::isfinite(value) || std::fabs(value) >= kWholeNumberLimit) return formatFixed(value, 2);
    const double whole = std::round(value);  // halves away from zero
    if (std::fabs(value - whole) < kWholeNumberThreshold)
        return QString::number(static_cast<std::int64_t>(whole));  // -0.0 becomes 0, no sign
    return formatFixed(value, 2);
}

}  // namespace kavren
