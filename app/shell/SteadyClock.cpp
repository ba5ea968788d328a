/*
 * Reports monotonic time in seconds from the steady clock's own epoch.
 */
#include "app/shell/SteadyClock.h"

#include <chrono>

namespace kavren {

double SteadyClock::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace kavren
