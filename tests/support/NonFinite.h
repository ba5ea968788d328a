#pragma once

// The non-finite numbers the tests feed to every rule that must refuse or hold them.

#include <limits>

namespace kavren {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace kavren
