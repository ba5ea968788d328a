#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/animation/ExpressionError.h"

namespace kavren {

// One token of the expression language. Only `number` uses `number` and only `ident` and `string`
// use `text`; the other kinds leave both at their defaults, so equality is kind and payload.
struct Tok {
    enum class Kind { number, ident, string, plus, minus, star, slash, lparen, rparen, comma };

    Kind kind = Kind::number;
    double number = 0;
    std::string text;

    static Tok makeNumber(double v) { return {Kind::number, v, {}}; }
    static Tok makeIdent(std::string name) { return {Kind::ident, 0, std::move(name)}; }
    static Tok makeString(std::string content) { return {Kind::string, 0, std::move(content)}; }
    static Tok make(Kind kind) { return {kind, 0, {}}; }

    friend bool operator==(const Tok&, const Tok&) = default;
};

// Splits expression text into tokens, one user-perceived character (grapheme cluster) at a time;
// letters and numbers are told by the Unicode properties of a character's first code point.
// Throws ExprError with the user-facing message at the first character that starts no token, a
// number run that does not read as a decimal number, or a quote left open. Ill-formed UTF-8 is
// read as U+FFFD. Throws std::runtime_error only when ICU cannot provide a character iterator.
std::vector<Tok> tokenize(std::string_view text);

}  // namespace kavren
