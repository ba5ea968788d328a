#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <Qt>

namespace kavren {

// A key that types no printable character: its Qt key, its code in the stored numbering, the
// character recorded bindings carry for it, and its name as Linux menus show it (the words of
// QKeySequence::NativeText).
struct NamedKey {
    int qtKey;
    std::uint16_t code;
    char32_t character;
    std::string_view label;
};

// Private-use characters of the function keys, as the stored bindings carry them.
inline constexpr char32_t kUpCharacter = 0xF700, kDownCharacter = 0xF701, kLeftCharacter = 0xF702,
                          kRightCharacter = 0xF703, kF1Character = 0xF704;
inline constexpr char32_t kInsertHelpCharacter = 0xF746, kForwardDeleteCharacter = 0xF728, kHomeCharacter = 0xF729,
                          kEndCharacter = 0xF72B, kPageUpCharacter = 0xF72C, kPageDownCharacter = 0xF72D,
                          kClearCharacter = 0xF739;

// Where a code or character appears twice, the first row names it.
inline constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Escape, 53, 0x1B, "Esc"},
    {Qt::Key_Tab, 48, U'\t', "Tab"},
    {Qt::Key_Backtab, 48, 0x19, "Tab"},  // Shift+Tab: the chord carries the Shift
    {Qt::Key_Backspace, 51, 0x7F, "Backspace"},
    {Qt::Key_Return, 36, U'\r', "Return"},
    {Qt::Key_Enter, 76, 0x03, "Enter"},
    {Qt::Key_Insert, 114, kInsertHelpCharacter, "Ins"},
    {Qt::Key_Help, 114, kInsertHelpCharacter, "Help"},
    {Qt::Key_Delete, 117, kForwardDeleteCharacter, "Del"},
    {Qt::Key_Home, 115, kHomeCharacter, "Home"},
    {Qt::Key_End, 119, kEndCharacter, "End"},
    {Qt::Key_Left, 123, kLeftCharacter, "Left"},
    {Qt::Key_Up, 126, kUpCharacter, "Up"},
    {Qt::Key_Right, 124, kRightCharacter, "Right"},
    {Qt::Key_Down, 125, kDownCharacter, "Down"},
    {Qt::Key_PageUp, 116, kPageUpCharacter, "PgUp"},
    {Qt::Key_PageDown, 121, kPageDownCharacter, "PgDown"},
    {Qt::Key_Clear, 71, kClearCharacter, "Clear"},
    {Qt::Key_F1, 122, kF1Character + 0, "F1"},
    {Qt::Key_F2, 120, kF1Character + 1, "F2"},
    {Qt::Key_F3, 99, kF1Character + 2, "F3"},
    {Qt::Key_F4, 118, kF1Character + 3, "F4"},
    {Qt::Key_F5, 96, kF1Character + 4, "F5"},
    {Qt::Key_F6, 97, kF1Character + 5, "F6"},
    {Qt::Key_F7, 98, kF1Character + 6, "F7"},
    {Qt::Key_F8, 100, kF1Character + 7, "F8"},
    {Qt::Key_F9, 101, kF1Character + 8, "F9"},
    {Qt::Key_F10, 109, kF1Character + 9, "F10"},
    {Qt::Key_F11, 103, kF1Character + 10, "F11"},
    {Qt::Key_F12, 111, kF1Character + 11, "F12"},
    {Qt::Key_F13, 105, kF1Character + 12, "F13"},
    {Qt::Key_F14, 107, kF1Character + 13, "F14"},
    {Qt::Key_F15, 113, kF1Character + 14, "F15"},
    {Qt::Key_F16, 106, kF1Character + 15, "F16"},
    {Qt::Key_F17, 64, kF1Character + 16, "F17"},
    {Qt::Key_F18, 79, kF1Character + 17, "F18"},
    {Qt::Key_F19, 80, kF1Character + 18, "F19"},
    {Qt::Key_F20, 90, kF1Character + 19, "F20"},
};

inline std::optional<std::string_view> namedKeyLabelForCharacter(char32_t character) {
    for (const auto& k : kNamedKeys)
        if (k.character == character) return k.label;
    return std::nullopt;
}

inline std::optional<std::string_view> namedKeyLabelForCode(std::uint16_t code) {
    for (const auto& k : kNamedKeys)
        if (k.code == code) return k.label;
    return std::nullopt;
}

}  // namespace kavren
