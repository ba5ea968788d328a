#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/animation/AnimProp.h"

namespace kavren {

// The two entry points of the expression language. Both trim white space and newlines from both
// ends of the text first, and both may be called from any thread.
struct ExpressionEngine {
    ExpressionEngine() = delete;

    // None when the text is blank or reads as an expression; otherwise the message to show: the
    // ExprError's, or "Could not read that expression." for any other failure. Never evaluates.
    static std::optional<std::string> validate(std::string_view text);

    // The value argument itself when the text is blank; none when it does not read; otherwise the
    // evaluated number, which may be NaN or infinite.
    static std::optional<double> evaluate(std::string_view text, double time, double value,
                                          const std::vector<AnimProp1::Key>& keyframes, double seed);
};

}  // namespace kavren
