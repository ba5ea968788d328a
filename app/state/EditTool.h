#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "model/core/Json.h"

namespace kavren {

// The viewer's tools, in the order of the tool row; `selection` is the one the editor starts with.
// The raw value is the case name: `json::enumFromRaw<EditTool>` accepts exactly those ten texts.
enum class EditTool { selection, hand, zoom, rotate, mask, ellipse, pen, type, panBehind, camera };

template <>
struct json::EnumTraits<EditTool> {
    using T = EditTool;
    static constexpr std::array<std::pair<EditTool, std::string_view>, 10> cases{{
        {T::selection, "selection"},
        {T::hand, "hand"},
        {T::zoom, "zoom"},
        {T::rotate, "rotate"},
        {T::mask, "mask"},
        {T::ellipse, "ellipse"},
        {T::pen, "pen"},
        {T::type, "type"},
        {T::panBehind, "panBehind"},
        {T::camera, "camera"},
    }};
};

// The tool's name in the tool row; the mask tool draws rectangles, hence "Rectangle".
constexpr std::string_view title(EditTool tool) {
    switch (tool) {
    case EditTool::selection: return "Selection";
    case EditTool::hand: return "Hand";
    case EditTool::zoom: return "Zoom";
    case EditTool::rotate: return "Rotate";
    case EditTool::mask: return "Rectangle";
    case EditTool::ellipse: return "Ellipse";
    case EditTool::pen: return "Pen";
    case EditTool::type: return "Type";
    case EditTool::panBehind: return "Pan Behind";
    case EditTool::camera: return "Camera";
    }
    return {};
}

}  // namespace kavren
