#pragma once

namespace kavren {

// A size in pixels, kept as doubles because sources may be fractional (a solid 0.5 wide).
struct PixelSize {
    double width = 0;
    double height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

}  // namespace kavren
