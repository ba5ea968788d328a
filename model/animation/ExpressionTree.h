#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kavren {

enum class Op { add, sub, mul, div };

// No tree may be taller than this (counting the nodes from the root to the deepest leaf), and the
// parser nests no deeper: expression text comes from files, and evaluating, comparing and freeing a
// tree all recurse once per level.
inline constexpr int kMaxExpressionDepth = 256;

class Expr;
using ExprPtr = std::unique_ptr<Expr>;

// The expression tree; children are owned by their parent, and nodes are made only on the heap
// through the factories, which keeps the parser's stack frames small. Every factory that adds a
// level throws ExprError ("The expression is nested too deeply.") when the result would be taller
// than kMaxExpressionDepth, so no tree can exist that is too deep to walk. Factories never take a
// null child.
class Expr {
public:
    enum class Kind : std::uint8_t { number, binary, unaryMinus, wiggle, loopOut, time, value };

    static ExprPtr number(double literal);
    static ExprPtr binary(Op op, ExprPtr left, ExprPtr right);
    static ExprPtr unaryMinus(ExprPtr operand);
    static ExprPtr wiggle(ExprPtr frequency, ExprPtr amount);
    static ExprPtr loopOut(std::string mode);  // mode already lowercased
    static ExprPtr time();
    static ExprPtr value();

    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
    ~Expr() = default;

    Kind kind() const { return kind_; }
    int height() const { return height_; }
    double literal() const { return literal_; }        // number
    Op op() const { return op_; }                      // binary
    const Expr& left() const { return *first_; }       // binary
    const Expr& right() const { return *second_; }     // binary
    const Expr& operand() const { return *first_; }    // unaryMinus
    const Expr& frequency() const { return *first_; }  // wiggle
    const Expr& amount() const { return *second_; }    // wiggle
    const std::string& mode() const { return mode_; }  // loopOut

    friend bool operator==(const Expr& a, const Expr& b);

private:
    explicit Expr(Kind kind) : kind_(kind) {}
    static ExprPtr make(Kind kind) { return ExprPtr(new Expr(kind)); }
    static ExprPtr withChildren(Kind kind, ExprPtr first, ExprPtr second);

    Kind kind_;
    Op op_ = Op::add;
    std::int32_t height_ = 1;
    double literal_ = 0;
    ExprPtr first_;
    ExprPtr second_;
    std::string mode_;
};

}  // namespace kavren
