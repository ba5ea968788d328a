/*
 * Builds expression nodes through factories that attach the children and record each node's
 * height, and compares two trees node by node. A leaf has height 1 and a parent one more than its
 * taller child, so the limit is checked once per new parent, in withChildren, without walking the
 * tree.
 */
#include "model/animation/ExpressionTree.h"

#include <algorithm>

#include "model/animation/ExpressionError.h"

namespace kavren {

ExprPtr Expr::withChildren(Kind kind, ExprPtr first, ExprPtr second) {
    // A missing second child counts as height 0, while first is always dereferenced. Children of
    // heights 256 and 3 give below = 256, which throws. This also stops a long flat chain such as
    // 1+1+…+1, which the parser's nesting guard does not count.
    const int below = std::max(first->height_, second ? second->height_ : 0);
    if (below >= kMaxExpressionDepth) throw ExprError(std::string(exprmsg::nestedTooDeeply));
    ExprPtr e = make(kind);
    e->height_ = below + 1;
    e->first_ = std::move(first);
    e->second_ = std::move(second);
    return e;
}

ExprPtr Expr::number(double literal) {
    ExprPtr e = make(Kind::number);
    e->literal_ = literal;
    return e;
}

ExprPtr Expr::binary(Op op, ExprPtr left, ExprPtr right) {
    ExprPtr e = withChildren(Kind::binary, std::move(left), std::move(right));
    e->op_ = op;
    return e;
}

ExprPtr Expr::unaryMinus(ExprPtr operand) { return withChildren(Kind::unaryMinus, std::move(operand), nullptr); }

ExprPtr Expr::wiggle(ExprPtr frequency, ExprPtr amount) {
    return withChildren(Kind::wiggle, std::move(frequency), std::move(amount));
}

ExprPtr Expr::loopOut(std::string mode) {
    ExprPtr e = make(Kind::loopOut);
    e->mode_ = std::move(mode);
    return e;
}

ExprPtr Expr::time() { return make(Kind::time); }

ExprPtr Expr::value() { return make(Kind::value); }

bool operator==(const Expr& a, const Expr& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
    case Expr::Kind::number: return a.literal_ == b.literal_;
    case Expr::Kind::binary: return a.op_ == b.op_ && a.left() == b.left() && a.right() == b.right();
    case Expr::Kind::unaryMinus: return a.operand() == b.operand();
    case Expr::Kind::wiggle: return a.frequency() == b.frequency() && a.amount() == b.amount();
    case Expr::Kind::loopOut: return a.mode_ == b.mode_;
    case Expr::Kind::time:
    case Expr::Kind::value: return true;
    }
    return false;
}

}  // namespace kavren
