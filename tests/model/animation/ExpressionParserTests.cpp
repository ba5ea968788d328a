/*
 * Checks the tokenizer and parser behind expressions, every user-facing error message, and the
 * limit on nesting depth. Tree shapes are compared, using Expr's equality, with trees built by the
 * helpers n, bin and neg. Messages are checked byte for byte through ExpressionEngine::validate.
 * The depth tests pin the limit at a tree height of kMaxExpressionDepth, which the chain test
 * shows is 256. Very deep input must fail with the same message from both validate and evaluate.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/ExpressionEngine.h"
#include "model/animation/ExpressionEval.h"
#include "model/animation/ExpressionParser.h"

namespace kavren {
namespace expression_parser_tests {

// Goes straight through tokenize and Parser, bypassing the engine and cache, so callers get the
// raw tree.
ExprPtr parse(const std::string& text) {
    Parser parser(tokenize(text));
    return parser.parseExpression();
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

ExprPtr n(double v) { return Expr::number(v); }
ExprPtr bin(Op op, ExprPtr l, ExprPtr r) { return Expr::binary(op, std::move(l), std::move(r)); }
ExprPtr neg(ExprPtr e) { return Expr::unaryMinus(std::move(e)); }

TEST(Parser, TreeShapes) {
    struct Case {
        const char* text;
        ExprPtr expected;
    };
    // Unary minus binds tighter than * on either side, - and / group to the left, and * binds
    // tighter than +. loopOut names are lowercased, a missing name becomes cycle, and an unknown
    // name like bounce is kept.
    std::vector<Case> cases;
    cases.push_back({"-2*3", bin(Op::mul, neg(n(2)), n(3))});
    cases.push_back({"2*-3", bin(Op::mul, n(2), neg(n(3)))});
    cases.push_back({"--2", neg(neg(n(2)))});
    cases.push_back({"1-2-3", bin(Op::sub, bin(Op::sub, n(1), n(2)), n(3))});
    cases.push_back({"8/2/2", bin(Op::div, bin(Op::div, n(8), n(2)), n(2))});
    cases.push_back({"1+2*3", bin(Op::add, n(1), bin(Op::mul, n(2), n(3)))});
    cases.push_back({"(1+2)*3", bin(Op::mul, bin(Op::add, n(1), n(2)), n(3))});
    cases.push_back({"value*2", bin(Op::mul, Expr::value(), n(2))});
    cases.push_back({"time", Expr::time()});
    cases.push_back({"wiggle(2, time*3)", Expr::wiggle(n(2), bin(Op::mul, Expr::time(), n(3)))});
    cases.push_back({"wiggle(wiggle(1,2), loopOut())", Expr::wiggle(Expr::wiggle(n(1), n(2)), Expr::loopOut("cycle"))});
    cases.push_back({"loopOut()", Expr::loopOut("cycle")});
    cases.push_back({"loopOut(\"PingPong\")", Expr::loopOut("pingpong")});
    cases.push_back({"loopOut(\"bounce\")", Expr::loopOut("bounce")});
    // Lowercasing also covers non-ASCII letters, as É to é shows.
    cases.push_back({"loopOut(\"\u00C9CHO\")", Expr::loopOut("\u00E9cho")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(*parse(c.text) == *c.expected);
    }
    // Equality looks at operators and loopOut modes, not only at the shape of the tree.
    EXPECT_FALSE(*parse("1-2") == *parse("1+2"));
    EXPECT_FALSE(*parse("loopOut()") == *parse("loopOut(\"offset\")"));
}

TEST(Parser, MatchAddConsumesOnlyAnAdditiveOperator) {
    Parser parser(tokenize("+ - *"));
    EXPECT_EQ(parser.matchAdd(), Op::add);
    EXPECT_EQ(parser.matchAdd(), Op::sub);
    EXPECT_EQ(parser.matchAdd(), std::nullopt);
    // matchAdd consumed + and -, then left * in place, so the index stops at 2.
    EXPECT_EQ(parser.index, 2u);
}

// Every message a user can see, byte for byte, with an input that raises it.
TEST(ExpressionMessages, EveryMessage) {
    struct Case {
        std::string text;
        const char* message;
    };
    // 1e5 and 1.2.3 stop after the first number and leave the rest as extra text. A leading + and
    // a bare quoted string cannot start an expression.
    const std::vector<Case> cases = {
        {"$", "Unexpected \u201C$\u201D in the expression."},
        {".", "\u201C.\u201D is not a number."},
        {"\"abc", "A quote is missing its closing mark."},
        {"2 3", "There\u2019s extra text at the end of the expression."},
        {"1e5", "There\u2019s extra text at the end of the expression."},
        {"1.2.3", "There\u2019s extra text at the end of the expression."},
        {"(1))", "There\u2019s extra text at the end of the expression."},
        {"5 +", "The expression ended early."},
        {"(", "The expression ended early."},
        {"-", "The expression ended early."},
        {"+5", "The expression couldn\u2019t be read there."},
        {"\"cycle\"", "The expression couldn\u2019t be read there."},
        {"2 * )", "The expression couldn\u2019t be read there."},
        {"wiggle(,2)", "The expression couldn\u2019t be read there."},
        {"(1 + 2", "A parenthesis is missing."},
        {"(1 2)", "A parenthesis is missing."},
        {"Time", "\u201CTime\u201D isn\u2019t available. Use time, value, wiggle, or loopOut."},
        {"x_1", "\u201Cx_1\u201D isn\u2019t available. Use time, value, wiggle, or loopOut."},
        {"loopOut", "loopOut needs parentheses."},
        {"loopOut \"cycle\"", "loopOut needs parentheses."},
        {"loopOut(cycle)", "loopOut is missing a closing parenthesis."},
        {"loopOut(\"cycle\"", "loopOut is missing a closing parenthesis."},
        {"loopOut(\"a\" \"b\")", "loopOut is missing a closing parenthesis."},
        {"wiggle", "wiggle needs parentheses, like wiggle(2, 20)."},
        {"wiggle(2)", "wiggle needs a frequency and an amount."},
        {"wiggle(2, 20", "wiggle is missing a closing parenthesis."},
        {"wiggle(2, 20, 3)", "wiggle is missing a closing parenthesis."},
        {repeat("(", 300) + "1" + repeat(")", 300), "The expression is nested too deeply."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExpressionEngine::validate(c.text), std::optional<std::string>(c.message));
    }
    // Only a failure that is not a reading error (such as ICU being unavailable) shows this one.
    EXPECT_EQ(exprmsg::unreadable, "Could not read that expression.");
}

TEST(ExpressionDepth, LimitsAtTheBoundary) {
    struct Case {
        const char* name;
        std::string text;
        bool reads;
    };
    // A bare number has height 1. 255 negations over it make 256 levels, and 256 terms joined by +
    // chain left to 256. Parentheses count toward the limit though they add no node: 257 pairs
    // fail, and so do 200 pairs mixed with 200 signs. The wide case chains about 5000 * operators
    // to the left, so it is deep too.
    const std::vector<Case> cases = {
        {"256 parentheses", repeat("(", 256) + "1" + repeat(")", 256), true},
        {"257 parentheses", repeat("(", 257) + "1" + repeat(")", 257), false},
        // 255 negations over a number make a tree 256 nodes tall.
        {"255 minus signs", repeat("-", 255) + "2", true},
        {"256 minus signs", repeat("-", 256) + "2", false},
        {"256 terms", "1" + repeat("+1", 255), true},
        {"257 terms", "1" + repeat("+1", 256), false},
        {"257 factors", "2" + repeat("*1", 256), false},
        {"wide and shallow", repeat("(1+1)*", 5000) + "1", false},
        {"nested wiggles", repeat("wiggle(1, ", 300) + "1" + repeat(")", 300), false},
        {"parentheses and signs together", repeat("(-", 200) + "1" + repeat(")", 200), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = ExpressionEngine::validate(c.text);
        if (c.reads)
            EXPECT_EQ(message, std::nullopt);
        else
            EXPECT_EQ(message, std::optional<std::string>("The expression is nested too deeply."));
    }
}

TEST(ExpressionDepth, DeepInputFailsWithoutExhaustingTheStack) {
    // Balanced and unbalanced parentheses, long sign runs, long sums and unclosed wiggles must all
    // give the depth message and a nullopt evaluation.
    const std::vector<std::string> texts = {
        repeat("(", 50000),       repeat("(", 50000) + "1" + repeat(")", 50000),
        repeat("-", 50000) + "2", "1" + repeat("+1", 50000),
        repeat("wiggle(", 30000),
    };
    for (const auto& text : texts) {
        EXPECT_EQ(ExpressionEngine::validate(text), std::optional<std::string>("The expression is nested too deeply."));
        EXPECT_EQ(ExpressionEngine::evaluate(text, 0, 3, {}, 0), std::nullopt);
    }
}

TEST(ExpressionDepth, TallestTreeEvaluates) {
    const ExprPtr chain = parse("1" + repeat("+1", 255));
    // A 256-term chain is exactly as tall as the limit and still evaluates, to 256.
    EXPECT_EQ(chain->height(), kMaxExpressionDepth);
    EXPECT_EQ(eval(*chain, 0, 0, {}, 0), 256);
    // 255 negations are an odd count, so the result is -2.
    EXPECT_EQ(eval(*parse(repeat("-", 255) + "2"), 0, 0, {}, 0), -2);
    // One more unaryMinus over the tallest allowed tree throws ExprError, so building trees
    // directly is held to the same limit.
    EXPECT_THROW(Expr::unaryMinus(parse(repeat("-", 255) + "2")), ExprError);
}

}  // namespace expression_parser_tests
}  // namespace kavren
