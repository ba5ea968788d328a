#include "app/settings/KeyEventTranslation.h"

#include <utility>

#include <QChar>
#include <QString>

namespace kavren {

namespace {

struct NamedKey {
    int qtKey;
    std::uint16_t code;
    char32_t character;
};

// Private-use characters of the function keys, as the stored bindings carry them.
constexpr char32_t kUp = 0xF700, kDown = 0xF701, kLeft = 0xF702, kRight = 0xF703, kF1 = 0xF704;
constexpr char32_t kInsertHelp = 0xF746, kForwardDelete = 0xF728, kHome = 0xF729, kEnd = 0xF72B;
constexpr char32_t kPageUp = 0xF72C, kPageDown = 0xF72D, kClear = 0xF739;

constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Escape, 53, 0x1B},
    {Qt::Key_Tab, 48, U'\t'},
    {Qt::Key_Backtab, 48, 0x19},
    {Qt::Key_Backspace, 51, 0x7F},
    {Qt::Key_Return, 36, U'\r'},
    {Qt::Key_Enter, 76, 0x03},
    {Qt::Key_Insert, 114, kInsertHelp},
    {Qt::Key_Help, 114, kInsertHelp},
    {Qt::Key_Delete, 117, kForwardDelete},
    {Qt::Key_Home, 115, kHome},
    {Qt::Key_End, 119, kEnd},
    {Qt::Key_Left, 123, kLeft},
    {Qt::Key_Up, 126, kUp},
    {Qt::Key_Right, 124, kRight},
    {Qt::Key_Down, 125, kDown},
    {Qt::Key_PageUp, 116, kPageUp},
    {Qt::Key_PageDown, 121, kPageDown},
    {Qt::Key_Clear, 71, kClear},
    {Qt::Key_F1, 122, kF1 + 0},
    {Qt::Key_F2, 120, kF1 + 1},
    {Qt::Key_F3, 99, kF1 + 2},
    {Qt::Key_F4, 118, kF1 + 3},
    {Qt::Key_F5, 96, kF1 + 4},
    {Qt::Key_F6, 97, kF1 + 5},
    {Qt::Key_F7, 98, kF1 + 6},
    {Qt::Key_F8, 100, kF1 + 7},
    {Qt::Key_F9, 101, kF1 + 8},
    {Qt::Key_F10, 109, kF1 + 9},
    {Qt::Key_F11, 103, kF1 + 10},
    {Qt::Key_F12, 111, kF1 + 11},
    {Qt::Key_F13, 105, kF1 + 12},
    {Qt::Key_F14, 107, kF1 + 13},
    {Qt::Key_F15, 113, kF1 + 14},
    {Qt::Key_F16, 106, kF1 + 15},
    {Qt::Key_F17, 64, kF1 + 16},
    {Qt::Key_F18, 79, kF1 + 17},
    {Qt::Key_F19, 80, kF1 + 18},
    {Qt::Key_F20, 90, kF1 + 19},
};

// Character keys of the US layout, unshifted and shifted, by the key they sit on.
constexpr std::pair<char, std::uint16_t> kCharacterKeys[] = {
    {'a', 0},   {'s', 1},   {'d', 2},   {'f', 3},   {'h', 4},   {'g', 5},   {'z', 6},   {'x', 7},
    {'c', 8},   {'v', 9},   {'b', 11},  {'q', 12},  {'w', 13},  {'e', 14},  {'r', 15},  {'y', 16},
    {'t', 17},  {'o', 31},  {'u', 32},  {'i', 34},  {'p', 35},  {'l', 37},  {'j', 38},  {'k', 40},
    {'n', 45},  {'m', 46},  {'A', 0},   {'S', 1},   {'D', 2},   {'F', 3},   {'H', 4},   {'G', 5},
    {'Z', 6},   {'X', 7},   {'C', 8},   {'V', 9},   {'B', 11},  {'Q', 12},  {'W', 13},  {'E', 14},
    {'R', 15},  {'Y', 16},  {'T', 17},  {'O', 31},  {'U', 32},  {'I', 34},  {'P', 35},  {'L', 37},
    {'J', 38},  {'K', 40},  {'N', 45},  {'M', 46},  {'1', 18},  {'2', 19},  {'3', 20},  {'4', 21},
    {'6', 22},  {'5', 23},  {'=', 24},  {'9', 25},  {'7', 26},  {'-', 27},  {'8', 28},  {'0', 29},
    {']', 30},  {'[', 33},  {'\'', 39}, {';', 41},  {'\\', 42}, {',', 43},  {'/', 44},  {'.', 47},
    {'`', 50},  {' ', 49},  {'!', 18},  {'@', 19},  {'#', 20},  {'$', 21},  {'^', 22},  {'%', 23},
    {'+', 24},  {'(', 25},  {'&', 26},  {'_', 27},  {'*', 28},  {')', 29},  {'}', 30},  {'{', 33},
    {'"', 39},  {':', 41},  {'|', 42},  {'<', 43},  {'?', 44},  {'>', 47},  {'~', 50},
};

constexpr std::pair<char, std::uint16_t> kKeypadKeys[] = {
    {'0', 82}, {'1', 83}, {'2', 84}, {'3', 85}, {'4', 86}, {'5', 87}, {'6', 88}, {'7', 89},
    {'8', 91}, {'9', 92}, {'.', 65}, {'*', 67}, {'+', 69}, {'/', 75}, {'-', 78}, {'=', 81},
};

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
        case Qt::Key_Mode_switch:
            return true;
        default:
            return false;
    }
}

std::string utf8(char32_t c) {
    const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::uint64_t flagWord(Qt::KeyboardModifiers m) {
    std::uint64_t flags = 0;
    if (m & Qt::ShiftModifier) flags |= modifierBits::shift;
    if (m & Qt::ControlModifier) flags |= modifierBits::command;
    if (m & Qt::AltModifier) flags |= modifierBits::option;
    if (m & Qt::MetaModifier) flags |= modifierBits::control;
    if (m & Qt::KeypadModifier) flags |= modifierBits::numericPad;
    return flags;
}

std::optional<KeyPress> keypadKey(int key, std::uint64_t flags) {
    // Num Lock off: Insert and Delete have no place of their own on the reference keypad.
    if (key == Qt::Key_Insert) return KeyPress{82, "0", flags};
    if (key == Qt::Key_Delete) return KeyPress{65, ".", flags};
    for (const auto& [c, code] : kKeypadKeys)
        if (key == static_cast<unsigned char>(c)) return KeyPress{code, std::string(1, c), flags};
    return std::nullopt;
}

}  // namespace

std::optional<KeyPress> translateKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey <= 0 || qtKey == Qt::Key_unknown || isModifierKey(qtKey)) return std::nullopt;
    const std::uint64_t flags = flagWord(modifiers);

    if (modifiers & Qt::KeypadModifier) {
        if (auto press = keypadKey(qtKey, flags)) return press;
    }
    for (const auto& named : kNamedKeys)
        if (named.qtKey == qtKey) return KeyPress{named.code, utf8(named.character), flags};

    // Below this bound Qt keys are Unicode code points (letters as their upper case); above it
    // they are named keys without a place here (media keys and the like).
    if (qtKey >= Qt::Key_Escape) return std::nullopt;
    const auto codePoint = static_cast<char32_t>(qtKey);
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint < 0x20)
        return std::nullopt;
    const QString upper = QString::fromUcs4(&codePoint, 1);
    const QString typed = (modifiers & Qt::ShiftModifier) ? upper : upper.toLower();
    const QByteArray bytes = typed.toUtf8();
    std::string characters(bytes.constData(), static_cast<std::size_t>(bytes.size()));

    std::uint16_t code = kUnplacedKeyCode;
    if (codePoint < 0x80) {
        const char ascii = static_cast<char>(codePoint);
        for (const auto& [c, k] : kCharacterKeys)
            if (c == ascii) code = k;
    }
    return KeyPress{code, std::move(characters), flags};
}

}  // namespace kavren
