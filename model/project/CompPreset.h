#pragma once

#include <cstdint>
#include <string>

#include "model/core/Json.h"

namespace kavren {

// A named set of composition settings from which a new or edited composition takes its values.
// Presets live in the preferences (the user's own) or are built in; never in a project file.
struct CompPreset {
    std::string id;    // stable key, e.g. "hd1080-29.97"
    std::string name;  // shown to the user
    std::int64_t width = 0;
    std::int64_t height = 0;
    double fps = 0;
    double pixelAspect = 1;
    double duration = 0;  // seconds

    friend bool operator==(const CompPreset&, const CompPreset&) = default;
    // All seven keys are required; unknown keys are ignored; no value is range-checked.
    static CompPreset fromJson(const Json& j);
    Json toJson() const;
};

}  // namespace kavren
