/*
 * Checks KeyChord. It covers how tokenFor turns a key press's code and typed characters into a
 * stored token, and how tokenLabel and display write a chord for menus in agreement with
 * QKeySequence's native text. It also checks that each named key passed through translateKeyEvent
 * and ShortcutStore::chordForKeyPress displays as Qt shows it, that equality compares the fields
 * exactly, and that fromJson rejects malformed input while ignoring unknown keys.
 */
#include <optional>
#include <string>

#include <QKeySequence>

#include <gtest/gtest.h>

#include "app/settings/KeyChord.h"
#include "app/settings/KeyEventTranslation.h"
#include "app/settings/NamedKeys.h"
#include "app/settings/ShortcutStore.h"

namespace kavren {
namespace key_chord_tests {

TEST(KeyChord, TokenForKeyPress) {
    struct Case {
        const char* name;
        std::uint16_t code;
        std::string characters;
        std::string token;
    };
    // Rules these cases pin: a code that names a key beats the typed characters, and a single
    // letter is trimmed and lower-cased. Return and tab keep their control character. With no
    // characters the token is "key" plus the code. Several characters are lower-cased but not
    // trimmed, and a combining sequence stays one token.
    const Case cases[] = {
        {"named code wins over characters", 49, "x", "space"},
        {"right bracket", 30, "]", "rightbracket"},
        {"left bracket", 33, "{", "leftbracket"},
        {"grave", 50, "`", "grave"},
        {"delete", 51, "\x7f", "delete"},
        {"keypad zero", 82, "0", "numpad0"},
        {"f9", 101, "\xEF\x9C\x8C", "f9"},
        {"home", 115, "", "home"},
        {"page up", 116, "", "pageup"},
        {"end", 119, "", "end"},
        {"page down", 121, "", "pagedown"},
        {"left", 123, "\xEF\x9C\x82", "left"},
        {"right", 124, "\xEF\x9C\x83", "right"},
        {"uppercase letter", 0, "A", "a"},
        {"digit", 28, "8", "8"},
        {"punctuation", 43, ",", ","},
        {"letter with spaces around", 0, " a\n", "a"},
        {"return keeps its character", 36, "\r", "\r"},
        {"tab keeps its character", 48, "\t", "\t"},
        {"no characters", 122, "", "key122"},
        {"no characters, code zero", 0, "", "key0"},
        {"input-method text", 0, "AB", "ab"},
        {"several characters untrimmed", 0, " Ab ", " ab "},
        {"non-latin letter", 0xFFFF, "\xD0\xAB", "\xD1\x8B"},
        {"combining sequence is one character", 0xFFFF, "e\xCC\x81", "e\xCC\x81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyChord::tokenFor(c.code, c.characters), c.token);
    }
}

// The chord as Linux menus show it. Where Qt has the same key, `qt` is the key sequence it stands for
// and Qt's own native text must agree (Command is Ctrl, Option Alt, Control Meta).
TEST(KeyChord, LabelsAndDisplay) {
    // Short names for the Qt modifiers, combined with keys to build the expected key sequences.
    const auto C = Qt::ControlModifier, A = Qt::AltModifier, S = Qt::ShiftModifier, M = Qt::MetaModifier;
    struct Case {
        const char* name;
        KeyChord chord;
        std::string label;
        std::string display;
        // Empty where Qt has no key sequence with the same text, so only the label and display are
        // checked.
        std::optional<QKeyCombination> qt;
    };
    const Case cases[] = {
        {"all but control", {"k", 40, true, true, true, false}, "K", "Ctrl+Alt+Shift+K", C | A | S | Qt::Key_K},
        {"all four", {"z", 6, true, true, true, true}, "Z", "Meta+Ctrl+Alt+Shift+Z", M | C | A | S | Qt::Key_Z},
        {"control alone is Meta", {"a", 0, false, false, false, true}, "A", "Meta+A", M | Qt::Key_A},
        {"control and shift", {"a", 0, false, true, false, true}, "A", "Meta+Shift+A", M | S | Qt::Key_A},
        {"command and shift", {"d", 2, true, true}, "D", "Ctrl+Shift+D", C | S | Qt::Key_D},
        {"left bracket", {"leftbracket", 33, false, false, true, false}, "[", "Alt+[", A | Qt::Key_BracketLeft},
        {"right bracket", {"rightbracket", 30, false, false, true, false}, "]", "Alt+]", A | Qt::Key_BracketRight},
        {"keypad zero", {"numpad0", 82}, "Num+0", "Num+0", Qt::KeypadModifier | Qt::Key_0},
        {"space", {"space", 49}, "Space", "Space", Qt::Key_Space},
        {"left", {"left", 123}, "Left", "Left", Qt::Key_Left},
        {"shift right", {"right", 124, false, true}, "Right", "Shift+Right", S | Qt::Key_Right},
        {"home", {"home", 115}, "Home", "Home", Qt::Key_Home},
        {"end", {"end", 119}, "End", "End", Qt::Key_End},
        {"page up", {"pageup", 116}, "PgUp", "PgUp", Qt::Key_PageUp},
        {"page down", {"pagedown", 121}, "PgDown", "PgDown", Qt::Key_PageDown},
        {"f9", {"f9", 101}, "F9", "F9", Qt::Key_F9},
        {"grave", {"grave", 50}, "`", "`", Qt::Key_QuoteLeft},
        {"the key above Return", {"delete", 51}, "Backspace", "Backspace", Qt::Key_Backspace},
        {"comma", {",", 43, true}, ",", "Ctrl+,", C | Qt::Key_Comma},
        {"digit", {"8", 28, true}, "8", "Ctrl+8", C | Qt::Key_8},
        {"plus", {"+", 24, true, true}, "+", "Ctrl+Shift++", C | S | Qt::Key_Plus},
        // A digit key held with Shift carries the symbol Shift types and is written by its digit.
        {"shift and 3, stored by its symbol", {"#", 20, true, true}, "3", "Ctrl+Shift+3", C | S | Qt::Key_3},
        {"shift and 4, stored by its symbol", {"$", 21, false, true}, "4", "Shift+4", S | Qt::Key_4},
        {"shift and 0, stored by its digit", {"0", 29, true, true}, "0", "Ctrl+Shift+0", C | S | Qt::Key_0},
        {"the symbol without Shift", {"$", 21, true}, "$", "Ctrl+$", C | Qt::Key_Dollar},
        {"the symbol on another key", {"$", 20, true, true}, "$", "Ctrl+Shift+$", C | S | Qt::Key_Dollar},
        {"upper-case token", {"K", 40}, "K", "K", Qt::Key_K},
        // Named keys recorded with the private-use and control characters they type.
        {"recorded up arrow", {"\xEF\x9C\x80", 126, true}, "Up", "Ctrl+Up", C | Qt::Key_Up},
        {"recorded down arrow", {"\xEF\x9C\x81", 125}, "Down", "Down", Qt::Key_Down},
        {"recorded f3", {"\xEF\x9C\x86", 99}, "F3", "F3", Qt::Key_F3},
        {"recorded f20", {"\xEF\x9C\x97", 90, false, false, true}, "F20", "Alt+F20", A | Qt::Key_F20},
        {"recorded forward delete", {"\xEF\x9C\xA8", 117, true}, "Del", "Ctrl+Del", C | Qt::Key_Delete},
        {"recorded insert", {"\xEF\x9D\x86", 114}, "Ins", "Ins", Qt::Key_Insert},
        {"recorded escape", {"\x1B", 53, false, true}, "Esc", "Shift+Esc", S | Qt::Key_Escape},
        {"recorded tab", {"\t", 48, true}, "Tab", "Ctrl+Tab", C | Qt::Key_Tab},
        {"recorded shift tab", {"\x19", 48, false, true}, "Tab", "Shift+Tab", S | Qt::Key_Tab},
        {"recorded return", {"\r", 36}, "Return", "Return", Qt::Key_Return},
        {"recorded enter", {"\x03", 76}, "Enter", "Enter", Qt::Key_Enter},
        {"recorded clear", {"\xEF\x9C\xB9", 71}, "Clear", "Clear", Qt::Key_Clear},
        // No character: named by its code when the code names a key.
        {"f1 without characters", {"key122", 122, true}, "F1", "Ctrl+F1", C | Qt::Key_F1},
        {"unnamed code without characters", {"key10", 10}, "KEY10", "KEY10", std::nullopt},
        // Letters outside ASCII take the full upper-case mapping, where Qt keeps one character.
        {"sharp s", {"\xC3\x9F", 0xFFFF}, "SS", "SS", std::nullopt},
        {"cyrillic", {"\xD1\x8B", 0xFFFF, true}, "\xD0\xAB", "Ctrl+\xD0\xAB", C | Qt::Key(0x42B)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The label is the key alone, while display prefixes the modifiers in the order Meta,
        // Ctrl, Alt, Shift.
        EXPECT_EQ(c.chord.tokenLabel(), c.label);
        EXPECT_EQ(c.chord.display(), c.display);
        if (c.qt) {
            // Qt's native text for the paired key sequence must read exactly as display() does.
            EXPECT_EQ(QKeySequence(*c.qt).toString(QKeySequence::NativeText).toStdString(), c.display);
        }
        // Nothing of the original platform's glyphs and no private-use character reaches the screen.
        for (const char* glyph : {"\u2318", "\u2325", "\u2303", "\u21E7", "\xEF\x9C", "\xEF\x9D"})
            EXPECT_EQ(c.chord.display().find(glyph), std::string::npos) << glyph;
    }
}

// Every named key that a key event can record shows as Qt shows that key.
TEST(KeyChord, EveryRecordableNamedKeyShowsAsQtShowsIt) {
    for (const auto& key : kNamedKeys) {
        if (key.qtKey == Qt::Key_Backtab) continue;  // arrives with Shift, shown as Shift+Tab above
        if (key.qtKey == Qt::Key_Help) continue;     // recorded as the Insert key it shares a place with
        // Turns a Qt key held with Ctrl into the code, characters and flags that a key press
        // records.
        const auto press = translateKeyEvent(key.qtKey, Qt::ControlModifier);
        ASSERT_TRUE(press.has_value()) << key.label;
        // Builds the chord the way the shortcut store does when it records a press.
        const KeyChord chord = ShortcutStore::chordForKeyPress(press->code, press->characters, press->flagsRaw);
        const auto qtKey = static_cast<Qt::Key>(key.qtKey);
        EXPECT_EQ(chord.display(),
                  QKeySequence(Qt::ControlModifier | qtKey).toString(QKeySequence::NativeText).toStdString())
            << key.label;
    }
}

TEST(KeyChord, EqualityComparesTheTokenExactly) {
    // The trailing flags left out of the braces are false, so this chord is command+K only.
    const KeyChord lower{"k", 40, true};
    KeyChord upper = lower;
    upper.token = "K";
    // "k" and "K" are unequal chords, even though they display the same; the key code and control
    // flag are compared as well.
    EXPECT_NE(lower, upper);
    EXPECT_EQ(lower.display(), upper.display());
    KeyChord other = lower;
    other.keyCode = 41;
    EXPECT_NE(lower, other);
    other = lower;
    other.control = true;
    EXPECT_NE(lower, other);
}

TEST(KeyChord, JsonRoundTripAndStrictReading) {
    // A token with a quote and a backslash, and the largest 16-bit key code, must survive a round
    // trip through JSON.
    const KeyChord chord{"\"q\\", 65535, true, false, true, false};
    EXPECT_EQ(KeyChord::fromJson(chord.toJson()), chord);
    // The JSON object holds six fields: the token, the key code and four modifier flags.
    EXPECT_EQ(chord.toJson().size(), 6u);

    struct Case {
        const char* name;
        const char* text;
    };
    // Each of these must throw json::ReadError: a missing field, a key code outside 0 to 65535 or
    // not an integer, a code or flag of the wrong type, a null token, or an array instead of an
    // object.
    const Case bad[] = {
        {"missing control", R"({"token":"a","keyCode":0,"command":true,"shift":false,"option":false})"},
        {"missing token", R"({"keyCode":0,"command":true,"shift":false,"option":false,"control":false})"},
        {"key code too large",
         R"({"token":"a","keyCode":65536,"command":true,"shift":false,"option":false,"control":false})"},
        {"negative key code",
         R"({"token":"a","keyCode":-1,"command":true,"shift":false,"option":false,"control":false})"},
        {"fractional key code",
         R"({"token":"a","keyCode":1.5,"command":true,"shift":false,"option":false,"control":false})"},
        {"key code as text",
         R"({"token":"a","keyCode":"0","command":true,"shift":false,"option":false,"control":false})"},
        {"flag as number", R"({"token":"a","keyCode":0,"command":1,"shift":false,"option":false,"control":false})"},
        {"null token", R"({"token":null,"keyCode":0,"command":true,"shift":false,"option":false,"control":false})"},
        {"not an object", R"(["a",0,true,false,false,false])"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(KeyChord::fromJson(json::parse(c.text)), json::ReadError);
    }
    // An unknown extra field is ignored, and the chord reads as if the field were absent.
    const auto extra = KeyChord::fromJson(
        json::parse(R"({"token":"a","keyCode":0,"command":true,"shift":false,"option":false,"control":false,"x":1})"));
    EXPECT_EQ(extra, (KeyChord{"a", 0, true}));
}

}  // namespace key_chord_tests
}  // namespace kavren
