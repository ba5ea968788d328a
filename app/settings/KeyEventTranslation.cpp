/*
 * Turns a Qt key and its modifiers into the KeyPress form that the shortcut store matches and
 * records. Modifier keys pressed alone and unknown keys are dropped first, and the Qt modifiers
 * become flag bits. The key is then looked up in order: the keypad table when Qt marks the event
 * as keypad, then the named-key table, then treated as a Unicode code point. In that last case the
 * characters are lowercased unless Shift is held, and the code comes from the US-layout character
 * table or is kUnplacedKeyCode.
 */
#include "app/settings/KeyEventTranslation.h"

#include <utility>

#include <QChar>
#include <QString>

#include "app/settings/NamedKeys.h"

namespace kavren {

namespace {

// Character keys of the US layout, unshifted and shifted, by the key they sit on.
constexpr std::pair<char, std::uint16_t> kCharacterKeys[] = {
    {'a', 0},  {'s', 1},  {'d', 2},  {'f', 3},  {'h', 4},  {'g', 5},  {'z', 6},   {'x', 7},  {'c', 8},   {'v', 9},
    {'b', 11}, {'q', 12}, {'w', 13}, {'e', 14}, {'r', 15}, {'y', 16}, {'t', 17},  {'o', 31}, {'u', 32},  {'i', 34},
    {'p', 35}, {'l', 37}, {'j', 38}, {'k', 40}, {'n', 45}, {'m', 46}, {'A', 0},   {'S', 1},  {'D', 2},   {'F', 3},
    {'H', 4},  {'G', 5},  {'Z', 6},  {'X', 7},  {'C', 8},  {'V', 9},  {'B', 11},  {'Q', 12}, {'W', 13},  {'E', 14},
    {'R', 15}, {'Y', 16}, {'T', 17}, {'O', 31}, {'U', 32}, {'I', 34}, {'P', 35},  {'L', 37}, {'J', 38},  {'K', 40},
    {'N', 45}, {'M', 46}, {'1', 18}, {'2', 19}, {'3', 20}, {'4', 21}, {'6', 22},  {'5', 23}, {'=', 24},  {'9', 25},
    {'7', 26}, {'-', 27}, {'8', 28}, {'0', 29}, {']', 30}, {'[', 33}, {'\'', 39}, {';', 41}, {'\\', 42}, {',', 43},
    {'/', 44}, {'.', 47}, {'`', 50}, {' ', 49}, {'!', 18}, {'@', 19}, {'#', 20},  {'$', 21}, {'^', 22},  {'%', 23},
    {'+', 24}, {'(', 25}, {'&', 26}, {'_', 27}, {'*', 28}, {')', 29}, {'}', 30},  {'{', 33}, {'"', 39},  {':', 41},
    {'|', 42}, {'<', 43}, {'?', 44}, {'>', 47}, {'~', 50},
};

// Keypad characters to keypad codes. A Qt key for an ASCII character equals that character's code,
// so the table is searched by character value.
constexpr std::pair<char, std::uint16_t> kKeypadKeys[] = {
    {'0', 82}, {'1', 83}, {'2', 84}, {'3', 85}, {'4', 86}, {'5', 87}, {'6', 88}, {'7', 89},
    {'8', 91}, {'9', 92}, {'.', 65}, {'*', 67}, {'+', 69}, {'/', 75}, {'-', 78}, {'=', 81},
};

// Modifier and lock keys produce no KeyPress when pressed alone; they only contribute to the
// modifier flags of other keys.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch: return true;
    default: return false;
    }
}

// Encodes one code point as UTF-8 through QString.
std::string utf8(char32_t c) {
    const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Ctrl maps to command, Alt to option and Meta to control, matching how KeyChord::display names
// them. The keypad bit is carried but never enters a chord.
std::uint64_t flagWord(Qt::KeyboardModifiers m) {
    std::uint64_t flags = 0;
    if (m & Qt::ShiftModifier) flags |= modifierBits::shift;
    if (m & Qt::ControlModifier) flags |= modifierBits::command;
    if (m & Qt::AltModifier) flags |= modifierBits::option;
    if (m & Qt::MetaModifier) flags |= modifierBits::control;
    if (m & Qt::KeypadModifier) flags |= modifierBits::numericPad;
    return flags;
}

// Keypad 5 arrives as Qt::Key_5 (0x35), matches '5', and gives code 87 with characters "5".
std::optional<KeyPress> keypadKey(int key, std::uint64_t flags) {
    // Num Lock off: Insert and Delete have no place of their own on the reference keypad.
    if (key == Qt::Key_Insert) return KeyPress{82, "0", flags};
    // With Num Lock off, Insert and Delete still get the keypad 0 and keypad point codes rather
    // than their named-key codes.
    if (key == Qt::Key_Delete) return KeyPress{65, ".", flags};
    for (const auto& [c, code] : kKeypadKeys)
        if (key == static_cast<unsigned char>(c)) return KeyPress{code, std::string(1, c), flags};
    return std::nullopt;
}

}  // namespace

std::optional<KeyPress> translateKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey <= 0 || qtKey == Qt::Key_unknown || isModifierKey(qtKey)) return std::nullopt;
    const std::uint64_t flags = flagWord(modifiers);

    // Tried before the named keys so that keypad digits do not become top-row digits. When it
    // finds nothing, such as a keypad arrow with Num Lock off, the key falls through to the
    // named-key table.
    if (modifiers & Qt::KeypadModifier) {
        if (auto press = keypadKey(qtKey, flags)) return press;
    }
    // The first matching row wins; the characters are that row's character encoded as UTF-8.
    for (const auto& named : kNamedKeys)
        if (named.qtKey == qtKey) return KeyPress{named.code, utf8(named.character), flags};

    // Below this bound Qt keys are Unicode code points (letters as their upper case); above it
    // they are named keys without a place here (media keys and the like).
    if (qtKey >= Qt::Key_Escape) return std::nullopt;
    const auto codePoint = static_cast<char32_t>(qtKey);
    // Rejects values beyond Unicode, surrogate halves and control characters below space, none of
    // which can form a character.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint < 0x20) return std::nullopt;
    const QString upper = QString::fromUcs4(&codePoint, 1);
    // Qt reports letters in upper case: A alone gives "a" and Shift+A gives "A". Shift+1 arrives
    // as Key_Exclam, gives "!" and maps to code 18, the "1" key.
    const QString typed = (modifiers & Qt::ShiftModifier) ? upper : upper.toLower();
    const QByteArray bytes = typed.toUtf8();
    std::string characters(bytes.constData(), static_cast<std::size_t>(bytes.size()));

    std::uint16_t code = kUnplacedKeyCode;
    // Only ASCII is looked up; a character missing from the table, such as "é", keeps
    // kUnplacedKeyCode and is matched by its characters.
    if (codePoint < 0x80) {
        const char ascii = static_cast<char>(codePoint);
        for (const auto& [c, k] : kCharacterKeys)
            if (c == ascii) code = k;
    }
    return KeyPress{code, std::move(characters), flags};
}

}  // namespace kavren
