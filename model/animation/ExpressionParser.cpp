/*
 * Turns a token list into an expression tree by recursive descent, one function per precedence
 * level, each calling the next tighter one and all sharing the `index` cursor into `tokens`.
 * Parentheses, unary minus and wiggle arguments open a Nesting guard, which counts levels in
 * `nesting_` and throws once the limit is reached. Long chains of binary operators are bounded
 * instead by the height check in the tree factories. Errors are thrown as ExprError at the first
 * token that does not fit.
 */
#include "model/animation/ExpressionParser.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kavren {

namespace {

[[noreturn]] void fail(std::string_view message) { throw ExprError(std::string(message)); }

// Lowercases with the root locale, so the result does not depend on the user's language setting.
std::string lowercased(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

}  // namespace

// One level of parser recursion, refused beyond the depth limit.
class Parser::Nesting {
public:
    explicit Nesting(Parser& parser) : parser_(parser) {
        // The check comes before the increment, so a refused level needs no undoing. The
        // destructor also runs during unwinding, which keeps the count right when an inner parse
        // throws.
        if (parser_.nesting_ >= kMaxExpressionDepth) fail(exprmsg::nestedTooDeeply);
        ++parser_.nesting_;
    }
    ~Nesting() { --parser_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    Parser& parser_;
};

ExprPtr Parser::parseExpression() {
    ExprPtr e = parseAdditive();
    if (index != tokens.size()) fail(exprmsg::extraText);
    return e;
}

ExprPtr Parser::parseAdditive() {
    ExprPtr e = parseMul();
    // The loop folds to the left: 1 - 2 - 3 builds (1 - 2) - 3, which gives -4.
    while (const auto op = matchAdd()) {
        ExprPtr right = parseMul();
        e = Expr::binary(*op, std::move(e), std::move(right));
    }
    return e;
}

std::optional<Op> Parser::matchAdd() {
    if (next(Tok::Kind::plus)) {
        ++index;
        return Op::add;
    }
    if (next(Tok::Kind::minus)) {
        ++index;
        return Op::sub;
    }
    return std::nullopt;
}

ExprPtr Parser::parseMul() {
    ExprPtr e = parseUnary();
    while (next(Tok::Kind::star) || next(Tok::Kind::slash)) {
        const Op op = tokens[index].kind == Tok::Kind::star ? Op::mul : Op::div;
        ++index;
        ExprPtr right = parseUnary();
        e = Expr::binary(op, std::move(e), std::move(right));
    }
    return e;
}

ExprPtr Parser::parseUnary() {
    if (!next(Tok::Kind::minus)) return parsePrimary();
    ++index;
    Nesting level(*this);
    // Recursing here lets a run of minus signs stack, so - - 2 becomes -(-(2)).
    return Expr::unaryMinus(parseUnary());
}

ExprPtr Parser::parsePrimary() {
    if (index >= tokens.size()) fail(exprmsg::endedEarly);
    // The token is consumed before the switch, so on an unknown name or a stray ")" the index
    // already points past it.
    const Tok& tok = tokens[index++];
    switch (tok.kind) {
    case Tok::Kind::number: return Expr::number(tok.number);
    case Tok::Kind::lparen: {
        Nesting level(*this);
        ExprPtr inner = parseAdditive();
        if (!next(Tok::Kind::rparen)) fail(exprmsg::parenthesisMissing);
        ++index;
        return inner;
    }
    case Tok::Kind::ident:
        if (tok.text == "time") return Expr::time();
        if (tok.text == "value") return Expr::value();
        if (tok.text == "wiggle") return parseWiggle();
        if (tok.text == "loopOut") return parseLoopOut();
        throw ExprError(exprmsg::unknownName(tok.text));
    default: fail(exprmsg::unreadableOperand);
    }
}

ExprPtr Parser::parseWiggle() {
    if (!next(Tok::Kind::lparen)) fail(exprmsg::wiggleNeedsParentheses);
    ++index;
    Nesting level(*this);
    ExprPtr frequency = parseAdditive();
    if (!next(Tok::Kind::comma)) fail(exprmsg::wiggleNeedsTwoArguments);
    ++index;
    ExprPtr amount = parseAdditive();
    if (!next(Tok::Kind::rparen)) fail(exprmsg::wiggleNotClosed);
    ++index;
    return Expr::wiggle(std::move(frequency), std::move(amount));
}

ExprPtr Parser::parseLoopOut() {
    if (!next(Tok::Kind::lparen)) fail(exprmsg::loopOutNeedsParentheses);
    ++index;
    std::string mode = "cycle";
    // The string is optional and loopOut() takes "cycle". The stored mode is lowercased, so
    // "Cycle" and "cycle" build equal trees.
    if (next(Tok::Kind::string)) mode = tokens[index++].text;
    if (!next(Tok::Kind::rparen)) fail(exprmsg::loopOutNotClosed);
    ++index;
    return Expr::loopOut(lowercased(mode));
}

}  // namespace kavren
