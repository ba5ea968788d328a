#pragma once

#include <string>

#include "model/core/Json.h"
#include "model/core/Uuid.h"

namespace kavren {

// A labelled moment (duration 0) or span on a composition's or a layer's timeline. Lists of
// markers keep the order in which they were added.
struct Marker {
    Uuid id;
    double time = 0;      // seconds
    double duration = 0;  // seconds
    std::string comment;

    friend bool operator==(const Marker&, const Marker&) = default;
    // All four keys are required; unknown keys are ignored.
    static Marker fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren
