/*
 * Walks an expression tree recursively, one call per node, passing time, value, keyframes and seed
 * down unchanged to every level, so the tree's height limit also bounds the recursion depth.
 * Leaves give a literal or one of the two inputs, and wiggle and loopOut hand their work to the
 * shared evaluation helpers.
 */
#include "model/animation/ExpressionEval.h"

#include <cmath>

#include "model/animation/Evaluate.h"

namespace kavren {

double eval(const Expr& expr, double time, double value, const std::vector<AnimProp1::Key>& keyframes, double seed) {
    switch (expr.kind()) {
    case Expr::Kind::number: return expr.literal();
    case Expr::Kind::binary: {
        const double l = eval(expr.left(), time, value, keyframes, seed);
        const double r = eval(expr.right(), time, value, keyframes, seed);
        switch (expr.op()) {
        case Op::add: return l + r;
        case Op::sub: return l - r;
        case Op::mul: return l * r;
        // A near-zero divisor gives 0 instead of a huge or infinite quotient: 5 / 1e-13 gives 0,
        // while 5 / 1e-6 gives 5e6.
        case Op::div: return std::abs(r) < 1e-12 ? 0 : l / r;
        }
        return 0;
    }
    case Expr::Kind::unaryMinus: return -eval(expr.operand(), time, value, keyframes, seed);
    case Expr::Kind::wiggle: {
        const double f = eval(expr.frequency(), time, value, keyframes, seed);
        const double a = eval(expr.amount(), time, value, keyframes, seed);
        return wiggleValue(f, a, time, seed, value);
    }
    case Expr::Kind::loopOut: return loopOutValue(expr.mode(), keyframes, time, value);
    case Expr::Kind::time: return time;
    case Expr::Kind::value: return value;
    }
    return 0;
}

}  // namespace kavren
