#include "app/state/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <locale.h>
#include <stdlib.h>

namespace kavren {

namespace {

// One "C" locale for the life of the process; strtod_l never consults the global one.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The literal as strtod reads it, finite or not; none when the text is not exactly one literal.
std::optional<double> readLiteral(std::string_view text) {
    if (text.empty() || isCSpace(text.front())) return std::nullopt;
    const std::string copy(text);  // strtod needs a terminator; an embedded NUL is left over below
    char* end = nullptr;
    const double value = strtod_l(copy.c_str(), &end, cLocale());
    if (end != copy.c_str() + copy.size() || end == copy.c_str()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> readInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulated as a negative number so that the minimum of the type reads too.
    std::int64_t value = 0;
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        if (value < (lowest + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == lowest) return std::nullopt;
        return -value;
    }
    return value;
}

std::optional<std::int64_t> readInteger(const QString& text) { return readInteger(text.toStdString()); }

std::optional<double> readNumber(std::string_view text) {
    const auto value = readLiteral(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<double> readNumber(const QString& text) { return readNumber(text.toStdString()); }

std::optional<double> readNumberClamped(std::string_view text, double low, double high) {
    const auto value = readLiteral(text);
    if (!value || std::isnan(*value)) return std::nullopt;
    return std::clamp(*value, low, high);
}

std::optional<double> readNumberClamped(const QString& text, double low, double high) {
    return readNumberClamped(text.toStdString(), low, high);
}

QString formatFixed(double value, int decimals) {
    // to_chars is exact and locale-free, and rounds as printf does.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                      std::clamp(decimals, 0, 17));
    if (result.ec != std::errc()) return {};
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

}  // namespace kavren
