#pragma once

#include <string>
#include <string_view>

namespace kavren::text {

// White space and newlines in the full Unicode sense: the space, line and paragraph separators,
// U+0009–U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);

// The text without white space and newlines at either end. Invalid UTF-8 is kept as it is.
std::string_view trimmed(std::string_view text);

inline bool isBlank(std::string_view text) { return trimmed(text).empty(); }

// Formats a double with the shortest text that reads back exactly, independent of the locale.
std::string formatDouble(double v);

}  // namespace kavren::text
