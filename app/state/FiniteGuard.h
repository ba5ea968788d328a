#pragma once

#include <cmath>

namespace kavren {

// Commands never store a NaN or infinite number: the project file cannot hold one, so a single one
// would make every later save fail. A setter or command given one does nothing.
template <class... D>
constexpr bool allFinite(D... values) {
    return (std::isfinite(static_cast<double>(values)) && ...);
}

}  // namespace kavren
