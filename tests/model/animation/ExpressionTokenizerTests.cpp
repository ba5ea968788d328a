/*
 * Checks the expression tokenizer against tables of inputs. Each valid text must yield exactly the
 * listed tokens, and each invalid text must throw ExprError with the expected message in both its
 * message field and what(). The cases fix how numbers are scanned: no sign, no exponent, one point
 * per run, overflow to infinity and underflow to zero. They also fix identifiers in any script,
 * quoted strings that keep every character inside, and which whitespace is skipped. A last test
 * feeds a long flat run of open parentheses and minus signs.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/ExpressionTokenizer.h"

namespace kavren {
namespace expression_tokenizer_tests {

using K = Tok::Kind;

// Shorthand builders, each wrapping one Tok factory, so the tables below read as plain token
// lists.
Tok num(double v) { return Tok::makeNumber(v); }
Tok id(const char* name) { return Tok::makeIdent(name); }
Tok str(const char* content) { return Tok::makeString(content); }
Tok op(K kind) { return Tok::make(kind); }

// Each case pairs a text with its whole expected token list, compared through Tok equality, so
// both kind and payload must match. For example, "1e5" gives the number 1 and then the identifier
// e5, and "2time" splits into the number 2 and the name time.
TEST(Tokenize, Tokens) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Tok> expected;
    };
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"blanks", " \t\r\n", {}},
        {"operators",
         "+-*/(),",
         {op(K::plus), op(K::minus), op(K::star), op(K::slash), op(K::lparen), op(K::rparen), op(K::comma)}},
        {"product", "value * 2", {id("value"), op(K::star), num(2)}},
        {"decimals", ".5 + 5.", {num(0.5), op(K::plus), num(5)}},
        {"leading zeros", "007.250", {num(7.25)}},
        {"no exponent", "1e5", {num(1), id("e5")}},
        {"one point per run", "1.2.3", {num(1.2), num(0.3)}},
        {"no sign in numbers", "-3", {op(K::minus), num(3)}},
        {"names", "x_1 _a wiggle", {id("x_1"), id("_a"), id("wiggle")}},
        {"letters of any script", "\u00E9t\u00E9 \u03B1\u03B2", {id("\u00E9t\u00E9"), id("\u03B1\u03B2")}},
        {"combining mark stays with its letter", "e\u0301x", {id("e\u0301x")}},
        {"string with anything inside",
         "loopOut(\"Ping, Pong\n+\")",
         {id("loopOut"), op(K::lparen), str("Ping, Pong\n+"), op(K::rparen)}},
        {"empty string", "\"\"", {str("")}},
        {"carriage return and line feed are skipped", "1\r\n+2", {num(1), op(K::plus), num(2)}},
        {"digits running into a name", "2time", {num(2), id("time")}},
        {"huge number is infinite", std::string(400, '9'), {num(HUGE_VAL)}},
        {"tiny number is zero", "0." + std::string(400, '0') + "1", {num(0)}},
    };
    for (const auto& c : cases) {
        // Labels any failure with the case name, since every case runs inside the same test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokenize(c.text), c.expected);
    }
}

// Every text here must throw. The quoted part of a message is one whole user-perceived character:
// a letter or operator with its combining mark, or a joined emoji sequence. Ill-formed UTF-8 is
// shown as U+FFFD.
TEST(Tokenize, Errors) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"dollar", "$", "Unexpected \u201C$\u201D in the expression."},
        {"after valid tokens", "1 + #", "Unexpected \u201C#\u201D in the expression."},
        {"no-break space is not skipped", "1\u00A0+ 2", "Unexpected \u201C\u00A0\u201D in the expression."},
        {"operator with a combining mark is one character", "1 +\u0301 2",
         "Unexpected \u201C+\u0301\u201D in the expression."},
        {"emoji sequence is one character", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
         "Unexpected \u201C\U0001F468\u200D\U0001F469\u200D\U0001F467\u201D in the expression."},
        {"ill-formed UTF-8", "1 + \xFF", "Unexpected \u201C\uFFFD\u201D in the expression."},
        {"point alone", ".", "\u201C.\u201D is not a number."},
        {"vulgar fraction", "\u00BD", "\u201C\u00BD\u201D is not a number."},
        {"other digits", "\u0663\u0664", "\u201C\u0663\u0664\u201D is not a number."},
        {"digit then other digit", "1\u0663", "\u201C1\u0663\u201D is not a number."},
        {"digit with a combining mark", "1\u0301", "\u201C1\u0301\u201D is not a number."},
        {"open quote", "\"abc", "A quote is missing its closing mark."},
        {"open quote after a string", "\"a\" \"b", "A quote is missing its closing mark."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            tokenize(c.text);
            // Reached only when tokenize returns normally for a text that should have failed.
            ADD_FAILURE() << "no error";
        } catch (const ExprError& e) {
            EXPECT_EQ(e.message, c.message);
            // what() must carry the same text as the message field.
            EXPECT_STREQ(e.what(), c.message.c_str());
        }
    }
}

// Each of the 50000 "(-" pairs adds a left parenthesis and a minus, so exactly 100000 tokens are
// expected; only the count is checked.
TEST(Tokenize, LongInputIsReadWithoutRecursion) {
    std::string text;
    for (int i = 0; i < 50000; ++i) text += "(-";
    EXPECT_EQ(tokenize(text).size(), 100000u);
}

}  // namespace expression_tokenizer_tests
}  // namespace kavren
