#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "model/core/Json.h"

namespace kavren {

// The project panel's sortable columns; the panel starts sorted by `name`. Raw value = case name.
enum class ProjectSort { name, label, type, size, frameRate, duration, path };

template <>
struct json::EnumTraits<ProjectSort> {
    using S = ProjectSort;
    static constexpr std::array<std::pair<ProjectSort, std::string_view>, 7> cases{{
        {S::name, "name"},
        {S::label, "label"},
        {S::type, "type"},
        {S::size, "size"},
        {S::frameRate, "frameRate"},
        {S::duration, "duration"},
        {S::path, "path"},
    }};
};

}  // namespace kavren
