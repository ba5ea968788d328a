#pragma once

namespace kavren {

// A monotonic clock in seconds from an arbitrary origin (which may be 0 in tests). The splash
// progress and the merging of quick edits into one undo step are measured on it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;

protected:
    Clock() = default;
    Clock(const Clock&) = default;
    Clock& operator=(const Clock&) = default;
};

}  // namespace kavren
