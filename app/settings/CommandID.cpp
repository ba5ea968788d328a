/*
 * Gives each command its display title and checks, while compiling, that the enumeration, its
 * raw-value table and kCommandCount agree on one order. Both title and allCommands depend on a
 * command's numeric value being its position in declaration order.
 */
#include "app/settings/CommandID.h"

namespace kavren {

namespace {

// Indexed by commandIndex, so entry i must be the title of case i: index 60 is save and gives
// "Save", and the last entry, index 62, belongs to keyboardShortcuts.
constexpr std::array<std::string_view, kCommandCount> kTitles{
    "Selection Tool",
    "Hand Tool",
    "Zoom Tool",
    "Rotation Tool",
    "Rectangle Mask Tool",
    "Pen Tool",
    "Horizontal Type Tool",
    "Pan Behind Tool",
    "Camera Tools",
    "Play / Pause",
    "RAM Preview",
    "Previous Keyframe",
    "Next Keyframe",
    "Go to In Point",
    "Go to Out Point",
    "Trim In to Current Time",
    "Trim Out to Current Time",
    "Split Layer",
    "Duplicate",
    "Pre-compose",
    "Delete Layer",
    "New Composition",
    "Composition Settings",
    "New Solid",
    "New Null Object",
    "New Light",
    "New Camera",
    "New Folder",
    "Text",
    "Shape Layer",
    "Adjustment Layer",
    "Particle Layer",
    "Reveal Position",
    "Reveal Scale",
    "Reveal Rotation",
    "Reveal Opacity",
    "Reveal Anchor Point",
    "Reveal Keyframed Properties",
    "Reveal Effects",
    "Reveal Masks",
    "Reveal Mask Feather",
    "Reveal Audio Levels",
    "Add Position Keyframe",
    "Add Scale Keyframe",
    "Add Rotation Keyframe",
    "Add Opacity Keyframe",
    "Add Anchor Keyframe",
    "Easy Ease",
    "Add to Render Queue",
    "Step Backward 1 Frame",
    "Step Forward 1 Frame",
    "Go to Start",
    "Go to End",
    "Set Work Area Start",
    "Set Work Area End",
    "Maximize Panel",
    "Undo",
    "Redo",
    "Add Marker",
    "Import Footage",
    "Save",
    "Open",
    "Keyboard Shortcuts",
};

// The raw-value table and the enumeration must list the cases in the same order.
constexpr bool casesInDeclarationOrder() {
    // Each pair's enumerator, converted to a number, must equal its position in the table. For
    // example, swapping the undo and redo rows makes cases[56].first equal 57, so the check fails.
    const auto& cases = json::EnumTraits<CommandID>::cases;
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (static_cast<std::size_t>(cases[i].first) != i) return false;
    // Also ties the count to the last case: keyboardShortcuts is 62, so kCommandCount must be 63.
    return static_cast<std::size_t>(CommandID::keyboardShortcuts) + 1 == kCommandCount;
}
// A mismatch stops the build instead of letting raw names or titles attach to the wrong command.
static_assert(casesInDeclarationOrder());

}  // namespace

const std::array<CommandID, kCommandCount>& allCommands() {
    // Function-local static, so every caller gets a reference to the same array.
    static constexpr auto all = json::allCases<CommandID>();
    return all;
}

std::string_view title(CommandID id) {
    const auto i = commandIndex(id);
    // An index past the table gives an empty view instead of reading out of bounds.
    return i < kTitles.size() ? kTitles[i] : std::string_view{};
}

}  // namespace kavren
