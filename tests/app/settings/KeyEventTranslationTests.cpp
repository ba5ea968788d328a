/*
 * Tests translateKeyEvent, which turns a Qt key code and modifier set into a key press holding a
 * code, a character string and raw flag bits, or into no press at all. A table of cases covers
 * letters, digits, punctuation, named keys, keypad keys with and without num lock, and letters
 * outside the reference layout. A second test lists keys that must give no press. The last test
 * sends every default binding through qtKeyFor and translateKeyEvent, then checks that
 * ShortcutStore maps the press to the binding's id and that recording the press gives back the
 * same chord.
 */
#include <string>

#include <gtest/gtest.h>

#include "TestSettings.h"
#include "app/settings/DefaultBindings.h"
#include "app/settings/KeyEventTranslation.h"
#include "app/settings/ShortcutStore.h"

namespace kavren {
namespace key_event_translation_tests {

// Short names for the modifier bits keep each table row on one line. The expected raw flags of a
// press are these bits ORed together.
constexpr auto kShift = modifierBits::shift;
constexpr auto kCommand = modifierBits::command;
constexpr auto kOption = modifierBits::option;
constexpr auto kControl = modifierBits::control;
constexpr auto kPad = modifierBits::numericPad;

// Each row gives the Qt key and modifiers that go in, and the code, characters and flags that must
// come out. The rows fix the mapping: Control gives the command bit, Alt gives option, Meta gives
// control, and Keypad gives the numeric-pad bit. Shift alone decides case, so Key_S gives "S" with
// Shift but "s" with Control.
TEST(KeyEventTranslation, QtKeysToStoredKeyPresses) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        std::uint16_t code;
        std::string characters;
        std::uint64_t flags;
    };
    // Shifted symbols keep the code of the key they share: "~" and "`" both give 50. The
    // num-lock-off keypad rows must equal the num-lock-on ones: Key_Insert with Keypad gives 82
    // and "0", as keypad zero does. Key_Delete gives 117 alone but 65 and "." with Keypad. The
    // last three rows use code points with no place on the layout, so their code is
    // kUnplacedKeyCode and only their characters change with Shift.
    const Case cases[] = {
        {"plain letter", Qt::Key_S, Qt::NoModifier, 1, "s", 0},
        {"letter a is code zero", Qt::Key_A, Qt::NoModifier, 0, "a", 0},
        {"shift keeps the capital", Qt::Key_S, Qt::ShiftModifier, 1, "S", kShift},
        {"ctrl is command, no capital", Qt::Key_S, Qt::ControlModifier, 1, "s", kCommand},
        {"alt is option", Qt::Key_P, Qt::AltModifier | Qt::ShiftModifier, 35, "P", kOption | kShift},
        {"meta is control", Qt::Key_Z, Qt::MetaModifier, 6, "z", kControl},
        {"all four", Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier, 40, "K",
         kCommand | kShift | kOption | kControl},
        {"digit", Qt::Key_8, Qt::ControlModifier, 28, "8", kCommand},
        {"shifted digit sits on its digit key", Qt::Key_Exclam, Qt::ShiftModifier, 18, "!", kShift},
        {"left bracket", Qt::Key_BracketLeft, Qt::AltModifier, 33, "[", kOption},
        {"right brace sits on the bracket key", Qt::Key_BraceRight, Qt::ShiftModifier, 30, "}", kShift},
        {"grave", Qt::Key_QuoteLeft, Qt::NoModifier, 50, "`", 0},
        {"tilde", Qt::Key_AsciiTilde, Qt::ShiftModifier, 50, "~", kShift},
        {"comma", Qt::Key_Comma, Qt::NoModifier, 43, ",", 0},
        {"space", Qt::Key_Space, Qt::NoModifier, 49, " ", 0},
        {"backspace is delete", Qt::Key_Backspace, Qt::NoModifier, 51, "\x7f", 0},
        {"forward delete", Qt::Key_Delete, Qt::NoModifier, 117, "\xEF\x9C\xA8", 0},
        {"escape", Qt::Key_Escape, Qt::NoModifier, 53, "\x1b", 0},
        {"return", Qt::Key_Return, Qt::NoModifier, 36, "\r", 0},
        {"tab", Qt::Key_Tab, Qt::NoModifier, 48, "\t", 0},
        {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, 76, "\x03", kPad},
        {"left arrow", Qt::Key_Left, Qt::NoModifier, 123, "\xEF\x9C\x82", 0},
        {"right arrow with shift", Qt::Key_Right, Qt::ShiftModifier, 124, "\xEF\x9C\x83", kShift},
        {"up arrow", Qt::Key_Up, Qt::NoModifier, 126, "\xEF\x9C\x80", 0},
        {"down arrow", Qt::Key_Down, Qt::NoModifier, 125, "\xEF\x9C\x81", 0},
        {"home", Qt::Key_Home, Qt::NoModifier, 115, "\xEF\x9C\xA9", 0},
        {"end", Qt::Key_End, Qt::NoModifier, 119, "\xEF\x9C\xAB", 0},
        {"page up", Qt::Key_PageUp, Qt::NoModifier, 116, "\xEF\x9C\xAC", 0},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, 121, "\xEF\x9C\xAD", 0},
        {"f1", Qt::Key_F1, Qt::NoModifier, 122, "\xEF\x9C\x84", 0},
        {"f9", Qt::Key_F9, Qt::NoModifier, 101, "\xEF\x9C\x8C", 0},
        {"f12", Qt::Key_F12, Qt::NoModifier, 111, "\xEF\x9C\x8F", 0},
        {"keypad zero", Qt::Key_0, Qt::KeypadModifier, 82, "0", kPad},
        {"keypad nine", Qt::Key_9, Qt::KeypadModifier, 92, "9", kPad},
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 69, "+", kPad},
        {"keypad zero without num lock", Qt::Key_Insert, Qt::KeypadModifier, 82, "0", kPad},
        {"keypad point without num lock", Qt::Key_Delete, Qt::KeypadModifier, 65, ".", kPad},
        {"keypad arrow without num lock", Qt::Key_Left, Qt::KeypadModifier, 123, "\xEF\x9C\x82", kPad},
        {"main-row zero", Qt::Key_0, Qt::NoModifier, 29, "0", 0},
        {"letter off the reference layout", 0x00C9, Qt::NoModifier, kUnplacedKeyCode, "\xC3\xA9", 0},
        {"same letter shifted", 0x00C9, Qt::ShiftModifier, kUnplacedKeyCode, "\xC3\x89", kShift},
        {"cyrillic letter", 0x042B, Qt::ControlModifier, kUnplacedKeyCode, "\xD1\x8B", kCommand},
    };
    // SCOPED_TRACE tags any failure with the row name. ASSERT_TRUE ends the test before an empty
    // result could be dereferenced through press->.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto press = translateKeyEvent(c.key, c.mods);
        ASSERT_TRUE(press.has_value());
        EXPECT_EQ(press->code, c.code);
        EXPECT_EQ(press->characters, c.characters);
        EXPECT_EQ(press->flagsRaw, c.flags);
    }
}

// Bare modifiers, lock keys, Super, Key_unknown, zero, media keys and 0x1F must each give
// std::nullopt, even with Control held. Pressing a modifier on its own therefore yields no press
// to match or record.
TEST(KeyEventTranslation, ModifierKeysAloneAndUnknownKeysAreNotPresses) {
    const int keys[] = {Qt::Key_Shift,
                        Qt::Key_Control,
                        Qt::Key_Alt,
                        Qt::Key_Meta,
                        Qt::Key_AltGr,
                        Qt::Key_CapsLock,
                        Qt::Key_NumLock,
                        Qt::Key_Super_L,
                        Qt::Key_unknown,
                        0,
                        Qt::Key_VolumeUp,
                        Qt::Key_MediaPlay,
                        0x1F};
    for (const int key : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(translateKeyEvent(key, Qt::ControlModifier), std::nullopt);
    }
}

// The Qt key that types each built-in chord's key.
int qtKeyFor(const std::string& token) {
    // Named tokens map to the Qt key that types them. "delete" maps to Key_Backspace because the
    // table above expects Backspace to give the delete key's code. "numpad0" maps to plain Key_0;
    // the caller adds the keypad modifier.
    if (token == "space") return Qt::Key_Space;
    if (token == "numpad0") return Qt::Key_0;
    if (token == "leftbracket") return Qt::Key_BracketLeft;
    if (token == "rightbracket") return Qt::Key_BracketRight;
    if (token == "delete") return Qt::Key_Backspace;
    if (token == "f9") return Qt::Key_F9;
    if (token == "pageup") return Qt::Key_PageUp;
    if (token == "pagedown") return Qt::Key_PageDown;
    if (token == "home") return Qt::Key_Home;
    if (token == "end") return Qt::Key_End;
    if (token == "grave") return Qt::Key_QuoteLeft;
    // Any other token is treated as one character. The Qt key for a letter is its upper-case code
    // point, so "s" gives Qt::Key_S.
    return QChar(token.front()).toUpper().unicode();
}

// For each default binding, this builds Qt modifiers from the chord's flags and translates the
// key. It then checks three things: the code equals chord.keyCode, store.match returns the
// binding's id, and chordForKeyPress rebuilds an identical chord.
TEST(KeyEventTranslation, EveryBuiltInChordIsReachedFromItsQtKey) {
    kavren::testing::TestSettings settings;
    ShortcutStore store(settings.open());
    for (const auto& [id, chord] : defaultBindings()) {
        SCOPED_TRACE(json::rawValue(id));
        Qt::KeyboardModifiers mods;
        // command maps to Control, the reverse of the translation in which Control sets the
        // command bit.
        if (chord.command) mods |= Qt::ControlModifier;
        if (chord.shift) mods |= Qt::ShiftModifier;
        if (chord.option) mods |= Qt::AltModifier;
        // Without the keypad modifier, Key_0 would give the main-row code 29 instead of the keypad
        // code 82 that "numpad0" needs.
        if (chord.token == "numpad0") mods |= Qt::KeypadModifier;
        const auto press = translateKeyEvent(qtKeyFor(chord.token), mods);
        ASSERT_TRUE(press.has_value());
        EXPECT_EQ(press->code, chord.keyCode);
        EXPECT_EQ(store.match(press->code, press->characters, press->flagsRaw), id);
        // Recording that key press gives the built-in chord itself.
        EXPECT_EQ(ShortcutStore::chordForKeyPress(press->code, press->characters, press->flagsRaw), chord);
    }
}

}  // namespace key_event_translation_tests
}  // namespace kavren
