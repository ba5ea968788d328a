/*
 * Front door of the expression language: both functions trim the text, look up its parse in
 * ExpressionCache, and then either report the parse's outcome or walk its tree with eval.
 * Exceptions thrown during the cache lookup or the evaluation are caught by catch(...) and turned
 * into a message or into none.
 */
#include "model/animation/ExpressionEngine.h"

#include "model/animation/ExpressionCache.h"
#include "model/animation/ExpressionError.h"
#include "model/animation/ExpressionEval.h"
#include "model/core/Text.h"

namespace kavren {

std::optional<std::string> ExpressionEngine::validate(std::string_view text) {
    const std::string_view trimmed = text::trimmed(text);
    if (trimmed.empty()) return std::nullopt;
    try {
        const auto parsed = ExpressionCache::shared().get(trimmed);
        if (parsed->tree) return std::nullopt;
        return parsed->error;
    } catch (...) {
        return std::string(exprmsg::unreadable);
    }
}

std::optional<double> ExpressionEngine::evaluate(std::string_view text, double time, double value,
                                                 const std::vector<AnimProp1::Key>& keyframes, double seed) {
    const std::string_view trimmed = text::trimmed(text);
    if (trimmed.empty()) return value;
    try {
        const ParsedExpression& parsed = ExpressionCache::sharedReading(trimmed);
        // A text that did not parse is cached without a tree, and evaluate reports that as none
        // rather than as a message.
        if (!parsed.tree) return std::nullopt;
        return eval(*parsed.tree, time, value, keyframes, seed);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace kavren
