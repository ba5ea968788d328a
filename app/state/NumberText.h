#pragma once

// The one way the editor reads numbers from typed text and writes them back: always the C locale,
// never the process's (a German desktop must not turn "1.5" into 15 or write "1,50" into a field).

#include <cstdint>
#include <optional>
#include <string_view>

#include <QString>

namespace kavren {

// The whole text as a 64-bit integer: an optional "+" or "-", then one or more ASCII digits, nothing
// else (no blanks, no exponent). None when unreadable or beyond 64 bits.
std::optional<std::int64_t> readInteger(std::string_view text);
std::optional<std::int64_t> readInteger(const QString& text);

// The whole text as one floating-point literal in the C locale: sign, digits, point, exponent and
// the hexadecimal forms ("1e3" is 1000, "0x10" is 16). None for an empty text, a text starting with
// white space, anything left after the literal ("1,5", "2 ") and any result that is not finite
// ("inf", "nan", "1e999"): a non-finite number would make every later save of the project fail.
std::optional<double> readNumber(std::string_view text);
std::optional<double> readNumber(const QString& text);

// As readNumber, for fields that are clamped anyway: the value held to [low, high], an infinite
// literal or overflow taking the bound it passes. NaN stays unreadable.
std::optional<double> readNumberClamped(std::string_view text, double low, double high);
std::optional<double> readNumberClamped(const QString& text, double low, double high);

// The value with `decimals` digits after the point ("%.<decimals>f"), in the C locale whatever the
// process locale is. `decimals` is held to 0…17.
QString formatFixed(double value, int decimals);

}  // namespace kavren
