#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <Qt>

namespace kavren {

// Bits of the modifier-flag word that the shortcut store reads; every other bit is ignored.
namespace modifierBits {
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;
inline constexpr std::uint64_t numericPad = 0x200000;  // informative only; never part of a chord
}  // namespace modifierBits

// Both Backspace (51, the stored "delete") and Delete (117, the forward delete) delete here: a
// binding or a rule that names either key answers to both, while each key keeps its own code and
// is recorded as itself.
inline constexpr std::uint16_t kBackspaceKeyCode = 51, kForwardDeleteKeyCode = 117;
constexpr bool sameKey(std::uint16_t boundCode, std::uint16_t pressedCode) {
    const auto deletes = [](std::uint16_t c) { return c == kBackspaceKeyCode || c == kForwardDeleteKeyCode; };
    return boundCode == pressedCode || (deletes(boundCode) && deletes(pressedCode));
}

// A key-down in the form the shortcut store matches and records.
struct KeyPress {
    std::uint16_t code = 0;  // virtual key code in the stored numbering
    std::string characters;  // the key's characters ignoring every modifier but Shift (UTF-8)
    std::uint64_t flagsRaw = 0;

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Key code given to a character key that has no place on the reference (US ANSI) layout. Such a key
// is still matched and recorded by its characters.
inline constexpr std::uint16_t kUnplacedKeyCode = 0xFFFF;

// Turns a Qt key event (QKeyEvent::key() and modifiers()) into a KeyPress.
//
// Ctrl is the command modifier (so Ctrl+S is the stored Command-S), Alt the option modifier and Meta
// the control modifier. Key codes follow what the key types, placed on the US layout, so Shift+1
// (Qt::Key_Exclam) is the "1" key whatever the user's keyboard layout. Keypad digits
// and operators (Qt::KeypadModifier) get the keypad codes; with Num Lock off, keypad Insert is still
// keypad 0 and keypad Delete the keypad point, while the other keypad keys act as the arrows and
// page keys they type. Named keys (arrows, Home, F1…) carry the same private-use characters that
// stored bindings were recorded with.
//
// Returns nothing for modifier keys pressed alone and for keys this program cannot bind.
std::optional<KeyPress> translateKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace kavren
