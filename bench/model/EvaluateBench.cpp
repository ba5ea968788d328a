/*
 * Times evaluateProp on one keyframed property over a second of 60 fps frames: bare, with each of
 * several expressions, with two keys out of time order, and with the expression text parsed again
 * on each frame. Each case starts from keyedProperty, and all but the last go through runFrames.
 * Items processed count frames, so the cases compare per frame.
 */
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/animation/Evaluate.h"
#include "model/animation/ExpressionCache.h"
#include "model/animation/ExpressionEval.h"

namespace {

using namespace kavren;

// Five eased keys in time order, as the editor leaves them.
AnimProp1 keyedProperty() {
    AnimProp1 p = AnimProp1::constant(0);
    const double values[] = {0, 120, 80, 300, 150};
    // Keys at t = 0, 1, 2, 3, 4 s with values 0, 120, 80, 300, 150.
    for (int i = 0; i < 5; ++i) p.upsertKey(i * 1.0, values[i], KeyInterpolation::ease);
    return p;
}

// One second of 60 fps frames per iteration, spread over the keys.
void runFrames(benchmark::State& state, const AnimProp1& prop) {
    for (auto _ : state) {
        double sum = 0;
        // t = frame × 0.075 runs from 0 to 4.425 s, so the frames fall between and on the keys.
        // The sum goes to DoNotOptimize so the evaluations cannot be dropped.
        for (int frame = 0; frame < 60; ++frame) sum += evaluateProp(prop, frame * (4.5 / 60), 1234);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 60);
}

void BM_EvaluateKeyframed(benchmark::State& state) { runFrames(state, keyedProperty()); }

void BM_EvaluateKeyframedWithExpression(benchmark::State& state, const char* expression) {
    // A copy per call, so the expression is set on this case's own property.
    AnimProp1 prop = keyedProperty();
    prop.expression = expression;
    runFrames(state, prop);
}

// What every evaluation cost when the text was read again each time.
void BM_EvaluateReadingEveryTime(benchmark::State& state) {
    const AnimProp1 prop = keyedProperty();
    const std::string text = "value + wiggle(2, 20)";
    for (auto _ : state) {
        double sum = 0;
        for (int frame = 0; frame < 60; ++frame) {
            const double t = frame * (4.5 / 60);
            // Done by hand: the keyed value at t becomes the expression's value, and
            // readExpression parses the text anew on each frame, which is the cost this case
            // shows.
            const double base = interpolateKeyframes(prop.keyframes, t, prop.value);
            sum += eval(*readExpression(text).tree, t, base, prop.keyframes, 1234);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 60);
}

void BM_EvaluateUnsortedKeys(benchmark::State& state) {
    AnimProp1 prop = keyedProperty();
    // The keys now run 0, 3, 2, 1, 4 in time.
    std::swap(prop.keyframes[1], prop.keyframes[3]);
    runFrames(state, prop);
}

}  // namespace

BENCHMARK(BM_EvaluateKeyframed);
// With Threads(4), each thread runs the function and builds its own property; UseRealTime reports
// wall time.
BENCHMARK(BM_EvaluateKeyframed)->Threads(4)->UseRealTime();
BENCHMARK(BM_EvaluateUnsortedKeys);
BENCHMARK_CAPTURE(BM_EvaluateKeyframedWithExpression, value_times_2, "value * 2");
BENCHMARK_CAPTURE(BM_EvaluateKeyframedWithExpression, wiggle, "value + wiggle(2, 20)");
BENCHMARK_CAPTURE(BM_EvaluateKeyframedWithExpression, wiggle, "value + wiggle(2, 20)")->Threads(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_EvaluateKeyframedWithExpression, loopOut, "loopOut(\"pingpong\")");
BENCHMARK(BM_EvaluateReadingEveryTime);
