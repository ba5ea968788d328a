#pragma once

#include "app/state/Clock.h"

namespace kavren {

// Seconds on the system's monotonic clock.
class SteadyClock final : public Clock {
public:
    double now() const override;
};

}  // namespace kavren
