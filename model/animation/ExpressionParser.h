#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/animation/ExpressionTokenizer.h"
#include "model/animation/ExpressionTree.h"

namespace kavren {

// Recursive descent with one token of look-ahead; all binary operators are left-associative.
// Precedence, highest first: unary minus; * and /; + and -. Each parse function reads from `index`
// and advances it past what it consumed; every failure throws ExprError with the user-facing message.
// Parentheses, unary minus and wiggle calls nest at most kMaxExpressionDepth deep, so deep input
// cannot exhaust the stack.
class Parser {
public:
    explicit Parser(std::vector<Tok> tokens) : tokens(std::move(tokens)) {}

    // A whole expression: an additive expression that must use up every token.
    ExprPtr parseExpression();
    // term (("+" | "-") term)*
    ExprPtr parseAdditive();
    // unary (("*" | "/") unary)*
    ExprPtr parseMul();
    // "-" unary | primary
    ExprPtr parseUnary();
    // number | "(" additive ")" | time | value | wiggle(additive, additive) | loopOut([string])
    ExprPtr parsePrimary();
    // Consumes a "+" or "-" and names its operator; otherwise consumes nothing.
    std::optional<Op> matchAdd();

    std::vector<Tok> tokens;
    std::size_t index = 0;

private:
    class Nesting;

    bool next(Tok::Kind kind) const { return index < tokens.size() && tokens[index].kind == kind; }
    ExprPtr parseWiggle();
    ExprPtr parseLoopOut();

    int nesting_ = 0;
};

}  // namespace kavren
