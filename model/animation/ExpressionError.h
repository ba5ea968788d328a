/*
 * Defines the one exception type the expression reader throws and every sentence it can carry. The
 * tokenizer, the parser and the tree factories throw ExprError with one of these texts, and
 * ExpressionEngine::validate also returns exprmsg::unreadable directly for any other failure. The
 * three functions build the sentences that quote part of the input, wrapping it in typographic
 * double quotes.
 */
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace kavren {

// The failure of reading an expression; `message` is the sentence shown to the user.
struct ExprError : std::exception {
    // An owned copy, so what() stays valid after the text it quotes is gone.
    std::string message;

    explicit ExprError(std::string message) : message(std::move(message)) {}
    const char* what() const noexcept override { return message.c_str(); }
};

// Every sentence the expression reader can show, in one place so that they stay byte-exact.
namespace exprmsg {

inline constexpr std::string_view quoteNotClosed = "A quote is missing its closing mark.";
inline constexpr std::string_view extraText = "There\u2019s extra text at the end of the expression.";
inline constexpr std::string_view endedEarly = "The expression ended early.";
inline constexpr std::string_view unreadableOperand = "The expression couldn\u2019t be read there.";
inline constexpr std::string_view parenthesisMissing = "A parenthesis is missing.";
inline constexpr std::string_view loopOutNeedsParentheses = "loopOut needs parentheses.";
inline constexpr std::string_view loopOutNotClosed = "loopOut is missing a closing parenthesis.";
inline constexpr std::string_view wiggleNeedsParentheses = "wiggle needs parentheses, like wiggle(2, 20).";
inline constexpr std::string_view wiggleNeedsTwoArguments = "wiggle needs a frequency and an amount.";
inline constexpr std::string_view wiggleNotClosed = "wiggle is missing a closing parenthesis.";
inline constexpr std::string_view nestedTooDeeply = "The expression is nested too deeply.";
inline constexpr std::string_view unreadable = "Could not read that expression.";

// Given one grapheme cluster, for example "#" gives Unexpected “#” in the expression.
inline std::string unexpectedCharacter(std::string_view character) {
    return "Unexpected \u201C" + std::string(character) + "\u201D in the expression.";
}

inline std::string notANumber(std::string_view run) { return "\u201C" + std::string(run) + "\u201D is not a number."; }

// Reached for any identifier other than the four the parser matches, and that match is
// case-sensitive, so "Time" lands here too.
inline std::string unknownName(std::string_view name) {
    return "\u201C" + std::string(name) + "\u201D isn\u2019t available. Use time, value, wiggle, or loopOut.";
}

}  // namespace exprmsg

}  // namespace kavren
