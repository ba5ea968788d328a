#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/Json.h"

namespace kavren {

// One keyboard shortcut: the key's name, its virtual key code and four modifier flags.
//
// Key codes are 16-bit virtual key codes numbering the positions of a US ANSI keyboard ("a" is 0, the
// space bar 49). Stored bindings use this numbering, so it never changes; KeyEventTranslation.h brings
// a Qt key event into it.
struct KeyChord {
    std::string token;  // a named key ("space", "pageup", ...) or the key's character, lowercased
    std::uint16_t keyCode = 0;
    bool command = false;
    bool shift = false;
    bool option = false;
    bool control = false;

    // All six fields; the token as exact text, so "K" and "k" differ.
    friend bool operator==(const KeyChord&, const KeyChord&) = default;

    // The key as shown to the user, in the words Linux menus use: "Space", "Left", "PgUp", "F3",
    // "Backspace" for the key above Return, "`" for the grave key, a digit key held with Shift by
    // its digit ("4" for a token "$"), or the token uppercased.
    std::string tokenLabel() const;
    // The chord as every menu, tooltip and the shortcut editor show it: the set modifiers in the
    // order and words of QKeySequence::NativeText on Linux, each followed by "+", then the label,
    // e.g. "Ctrl+Alt+Shift+K". Command is shown as Ctrl, Option as Alt and Control as Meta (the keys
    // KeyEventTranslation.h reads them from), so the order is Meta, Ctrl, Alt, Shift.
    std::string display() const;

    // The token for a recorded key press: a fixed name for thirteen key codes whatever the characters,
    // else the characters lowercased (trimmed when that leaves exactly one character), else
    // "key" followed by the code.
    static std::string tokenFor(std::uint16_t code, std::string_view characters);

    // All six keys are required; "keyCode" must be an integer from 0 to 65535.
    static KeyChord fromJson(const Json& j);
    Json toJson() const;
};

// Full Unicode case mappings, independent of the locale; UTF-8 in and out.
std::string lowercasedText(std::string_view text);
std::string uppercasedText(std::string_view text);
// True when the text is exactly one user-perceived character (grapheme cluster).
bool isSingleCharacter(std::string_view text);

}  // namespace kavren
