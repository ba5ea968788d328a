#pragma once

#include "model/core/Values.h"

namespace kavren {

// The four corners of a layer's rectangle in composition image pixels (y down), named for the
// layer's unrotated corners. Never stored.
struct Quad {
    Vec2 topLeft;
    Vec2 topRight;
    Vec2 bottomRight;
    Vec2 bottomLeft;

    friend bool operator==(const Quad&, const Quad&) = default;
};

}  // namespace kavren
