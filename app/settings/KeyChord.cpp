#include "app/settings/KeyChord.h"

#include <array>
#include <utility>

#include <QList>
#include <QString>
#include <QTextBoundaryFinder>

#include "app/settings/NamedKeys.h"
#include "model/core/Text.h"

namespace kavren {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string toStdString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

constexpr std::array<std::pair<std::uint16_t, std::string_view>, 13> kNamedCodes{{
    {30, "rightbracket"},
    {33, "leftbracket"},
    {49, "space"},
    {50, "grave"},
    {51, "delete"},
    {82, "numpad0"},
    {101, "f9"},
    {115, "home"},
    {116, "pageup"},
    {119, "end"},
    {121, "pagedown"},
    {123, "left"},
    {124, "right"},
}};

// The names of the stored tokens, as Linux menus show those keys. "delete" is the key above Return,
// Backspace on these keyboards.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kLabels{{
    {"space", "Space"},
    {"left", "Left"},
    {"right", "Right"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "PgUp"},
    {"pagedown", "PgDown"},
    {"f9", "F9"},
    {"numpad0", "Num+0"},
    {"grave", "`"},
    {"delete", "Backspace"},
    {"leftbracket", "["},
    {"rightbracket", "]"},
}};

// The digit keys of the reference layout, by code, with the digit and the symbol Shift types on
// each. A chord recorded with Shift carries the symbol as its token; it is shown by its digit, as
// the menus show their own Shift and digit keys.
struct DigitKey {
    std::uint16_t code;
    char digit;
    char shifted;
};
constexpr std::array<DigitKey, 10> kDigitKeys{{
    {18, '1', '!'},
    {19, '2', '@'},
    {20, '3', '#'},
    {21, '4', '$'},
    {23, '5', '%'},
    {22, '6', '^'},
    {26, '7', '&'},
    {28, '8', '*'},
    {25, '9', '('},
    {29, '0', ')'},
}};

}  // namespace

std::string lowercasedText(std::string_view text) { return toStdString(toQString(text).toLower()); }

std::string uppercasedText(std::string_view text) { return toStdString(toQString(text).toUpper()); }

bool isSingleCharacter(std::string_view text) {
    if (text.empty()) return false;
    const QString q = toQString(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, q);
    return finder.toNextBoundary() == q.size();
}

std::string KeyChord::tokenLabel() const {
    for (const auto& [name, label] : kLabels)
        if (token == name) return std::string(label);
    if (shift && token.size() == 1)
        for (const DigitKey& key : kDigitKeys)
            if (key.code == keyCode && token[0] == key.shifted) return std::string(1, key.digit);
    if (isSingleCharacter(token)) {
        // Recorded named keys carry a private-use or control character: show the key's name.
        const QString q = toQString(token);
        if (const auto label = namedKeyLabelForCharacter(q.toUcs4().value(0))) return std::string(*label);
        return uppercasedText(token);
    }
    // Several characters or none: such chords match by key code, so name the key when it has a name.
    if (const auto label = namedKeyLabelForCode(keyCode)) return std::string(*label);
    return uppercasedText(token);
}

std::string KeyChord::display() const {
    // The order and words of QKeySequence::NativeText on Linux, which the menus of other programs show.
    std::string out;
    if (control) out += "Meta+";
    if (command) out += "Ctrl+";
    if (option) out += "Alt+";
    if (shift) out += "Shift+";
    return out + tokenLabel();
}

std::string KeyChord::tokenFor(std::uint16_t code, std::string_view characters) {
    for (const auto& [c, name] : kNamedCodes)
        if (c == code) return std::string(name);
    const std::string lower = lowercasedText(characters);
    const std::string_view bare = text::trimmed(lower);
    if (isSingleCharacter(bare)) return std::string(bare);
    // Whitespace-only characters (Return, Tab) trim to nothing and are kept as they came.
    if (!characters.empty()) return lower;
    return "key" + std::to_string(code);
}

KeyChord KeyChord::fromJson(const Json& j) {
    KeyChord c;
    c.token = json::required<std::string>(j, "token");
    const auto code = json::required<std::int64_t>(j, "keyCode");
    if (code < 0 || code > 0xFFFF) throw json::ReadError("keyCode", "key code out of range");
    c.keyCode = static_cast<std::uint16_t>(code);
    c.command = json::required<bool>(j, "command");
    c.shift = json::required<bool>(j, "shift");
    c.option = json::required<bool>(j, "option");
    c.control = json::required<bool>(j, "control");
    return c;
}

Json KeyChord::toJson() const {
    Json j = Json::object();
    json::put(j, "token", token);
    json::put(j, "keyCode", static_cast<std::int64_t>(keyCode));
    json::put(j, "command", command);
    json::put(j, "shift", shift);
    json::put(j, "option", option);
    json::put(j, "control", control);
    return j;
}

}  // namespace kavren
