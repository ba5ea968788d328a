// Any text as an expression: validating and evaluating must end, and must not crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/animation/Evaluate.h"
#include "model/animation/ExpressionEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)kavren::ExpressionEngine::validate(text);
    // Keys at times 0 and 2 with values 1 and 5; the key at 0 is linear, so the one segment
    // between them is linear, while the second key carries the easy eases.
    const std::vector<kavren::AnimProp1::Key> keys{
        {kavren::Uuid(), 0, 1, kavren::KeyInterpolation::linear, kavren::TemporalEase::linear,
         kavren::TemporalEase::linear},
        {kavren::Uuid(), 2, 5, kavren::KeyInterpolation::ease, kavren::TemporalEase::easy, kavren::TemporalEase::easy},
    };
    // The times fall before the first key, inside the segment, and far past the last key.
    for (double time : {0.0, 1.5, -3.0, 1e9}) (void)kavren::ExpressionEngine::evaluate(text, time, 10, keys, 1234);
    // The value 3 goes unused as the base because keys exist: at 0.75 the linear segment gives u =
    // 0.375, so the base is 1 + 0.375 × 4 = 2.5.
    kavren::AnimProp1 prop{3, keys, std::string(text)};
    (void)kavren::evaluateProp(prop, 0.75, 42);
    return 0;
}
