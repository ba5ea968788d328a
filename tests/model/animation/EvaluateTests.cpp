/*
 * Checks keyframe interpolation, Bezier timing, looping past the last key, noise, wiggle, and
 * property and color evaluation against hand-worked numbers. Most cases build small key lists with
 * key() and compare sampled values at chosen times, so a changed curve shape or tie rule shows up
 * as a numeric mismatch at a named time. Later tests build on earlier ones: loopOut results past
 * the keys are compared with plain interpolation, and wiggle is checked against valueNoise
 * directly. Each key gets a fresh random id, so only time, value, mode and eases affect results.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/Evaluate.h"

namespace kavren {
namespace evaluate_tests {

using Keys = std::vector<AnimProp1::Key>;
constexpr auto linear = KeyInterpolation::linear;
constexpr auto ease = KeyInterpolation::ease;
constexpr auto hold = KeyInterpolation::hold;
// inf and nan feed the overflow and NaN-time cases below.
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Interpolation defaults to linear with linear eases both ways, so most cases give only time and
// value. The mode shapes the segment leaving this key: a hold on the first key flattens the
// segment up to the next key.
AnimProp1::Key key(double time, double value, KeyInterpolation mode = linear, TemporalEase in = TemporalEase::linear,
                   TemporalEase out = TemporalEase::linear) {
    return {Uuid::random(), time, value, mode, in, out};
}

struct Sample {
    double time;
    double expected;
};

// SCOPED_TRACE tags each failure with its sample time, so a failing row is easy to find.
// EXPECT_DOUBLE_EQ allows a few ULPs, so the traced values are expected almost exactly.
void expectSamples(const Keys& keys, double fallback, const std::vector<Sample>& samples) {
    for (const auto& s : samples) {
        SCOPED_TRACE(s.time);
        EXPECT_DOUBLE_EQ(interpolateKeyframes(keys, s.time, fallback), s.expected);
    }
}

TEST(InterpolateKeyframes, NoKeysGiveTheFallbackAndOneKeyItsValue) {
    // With no keys the fallback 7 is returned at any time. Once a key exists, the fallback is
    // ignored and that key's value 4 holds on both sides.
    expectSamples({}, 7, {{-1, 7}, {0, 7}, {100, 7}});
    expectSamples({key(3, 4)}, 7, {{-1, 4}, {3, 4}, {100, 4}});
}

TEST(InterpolateKeyframes, LinearAndHoldSegments) {
    // From (0,0) to (2,10), t = 1 gives 0 + (1/2)·10 = 5. Times outside the keys clamp to the
    // first or last value.
    expectSamples({key(0, 0), key(2, 10)}, 0, {{-1, 0}, {0, 0}, {1, 5}, {2, 10}, {3, 10}});
    // A hold keeps 0 until just before 2, then jumps to 10 exactly at the next key's time.
    expectSamples({key(0, 0, hold), key(2, 10)}, 0, {{0, 0}, {1, 0}, {1.999999, 0}, {2, 10}, {5, 10}});
    // Stored order does not matter.
    expectSamples({key(2, 10), key(0, 0)}, 0, {{0.5, 2.5}, {1.5, 7.5}});
}

TEST(InterpolateKeyframes, KeysSharingATime) {
    // The segment that starts at the later-stored key of a pair is the one used; the zero-length one never is.
    const Keys keys{key(0, 0), key(1, 3), key(1, 8), key(2, 10)};
    // Just below 1, the segment from (0,0) to the first-stored key at 1 gives nearly 3. The sample
    // is off the key, so the check is NEAR.
    EXPECT_NEAR(interpolateKeyframes(keys, 1 - 1e-9, 0), 3, 1e-7);
    // At 1 the later-stored key (8) starts the segment to (2,10), so 1.5 gives 8 + 0.5·2 = 9.
    expectSamples(keys, 0, {{1, 8}, {1.5, 9}});
    // Out of stored order, keys with equal times still keep their stored order among themselves.
    expectSamples({keys[1], keys[3], keys[2], keys[0]}, 0, {{0.5, 1.5}, {1, 8}, {1.5, 9}});
    // Here the 8 key is stored before the 3 key, so their roles swap: (0,0)→(1,8) gives 4 at 0.5,
    // and (1,3)→(2,10) gives 3 at 1 and 3 + 0.5·7 = 6.5 at 1.5.
    expectSamples({keys[2], keys[3], keys[1], keys[0]}, 0, {{0.5, 4}, {1, 3}, {1.5, 6.5}});
    // The first-stored of two earliest keys holds at and before their time.
    expectSamples({key(0, 4), key(0, 6), key(1, 10)}, 0, {{-1, 4}, {0, 4}});
}

// A NaN time falls into the first segment. Linear arithmetic there stays NaN, while a hold on that
// segment yields its start value 3.
TEST(InterpolateKeyframes, NaNTimeUsesTheFirstSegment) {
    EXPECT_TRUE(std::isnan(interpolateKeyframes({key(0, 0), key(1, 1), key(2, 5)}, nan, 0)));
    EXPECT_EQ(interpolateKeyframes({key(0, 3, hold), key(1, 1), key(2, 5)}, nan, 0), 3);
}

// With easy eases on both sides the curve is symmetric: half the time gives half the change, 5. A
// quarter of the time gives 1.5625, well below the linear 2.5.
TEST(InterpolateKeyframes, EasyEaseShape) {
    const Keys keys{key(0, 0, ease, TemporalEase::easy, TemporalEase::easy),
                    key(1, 10, linear, TemporalEase::easy, TemporalEase::easy)};
    EXPECT_NEAR(interpolateKeyframes(keys, 0.5, 0), 5, 1e-8);
    EXPECT_NEAR(interpolateKeyframes(keys, 0.25, 0), 1.5625, 1e-5);
    // Flat at both ends.
    EXPECT_LT(interpolateKeyframes(keys, 0.001, 0), 1e-4);
    EXPECT_GT(interpolateKeyframes(keys, 0.999, 0), 10 - 1e-4);
}

// Only the first key's mode, its outgoing ease and the second key's incoming ease shape the
// segment. a and b differ in every other field, yet must give equal values.
TEST(InterpolateKeyframes, EaseUsesOnlyTheOutgoingAndIncomingEases) {
    const TemporalEase steep{80, 0};
    const Keys a{key(0, 0, ease, steep, TemporalEase::easy), key(1, 10, linear, TemporalEase::easy, steep)};
    const Keys b{key(0, 0, ease, TemporalEase::linear, TemporalEase::easy),
                 key(1, 10, hold, TemporalEase::easy, TemporalEase::linear)};
    for (double t : {0.1, 0.3, 0.7}) EXPECT_EQ(interpolateKeyframes(a, t, 0), interpolateKeyframes(b, t, 0)) << t;
}

TEST(InterpolateKeyframes, SpeedEqualToTheAverageSlopeIsLinear) {
    // Handles that lie on the straight line make the curve the line itself.
    const TemporalEase matched{33.3333, 5};
    // Speed 5 equals the average slope 10/2, and each handle sits about a third of the way along,
    // so the curve is expected to follow 5·t within 1e-7.
    const Keys keys{key(0, 0, ease, matched, matched), key(2, 10, linear, matched, matched)};
    for (double t : {0.2, 0.5, 1.0, 1.7}) EXPECT_NEAR(interpolateKeyframes(keys, t, 0), 5 * t, 1e-7) << t;
}

TEST(InterpolateKeyframes, EaseEdgeCasesStayFinite) {
    struct Case {
        const char* name;
        Keys keys;
        double time;
        double expected;
        double tolerance;
    };
    // Each case must return a finite value within its tolerance. For example, 5 ± 5 only requires
    // the value to stay within the 0..10 change.
    const std::vector<Case> cases = {
        // Handles at x 0.0001 on both sides: no division by zero, the value stays within the change.
        {"influence 0 and 100", {key(0, 0, ease, {}, {0, 0}), key(1, 10, linear, {100, 0}, {})}, 0.5, 5, 5},
        {"equal values", {key(0, 4, ease, {}, {50, 30}), key(1, 4, linear, {50, -30}, {})}, 0.3, 4, 0},
        {"NaN influence", {key(0, 0, ease, {}, {nan, 0}), key(1, 10, linear, {nan, 0}, {})}, 0.5, 5, 1e-6},
        // A curve value that overflows falls back to the straight fraction.
        {"infinite handle",
         {key(0, 0, ease, {}, {50, 1e308}), key(1, 1e-7, linear, TemporalEase::easy, {})},
         0.5,
         5e-8,
         1e-20},
        // A result that overflows falls back to the first key.
        {"infinite change", {key(0, 2, ease, TemporalEase::easy, TemporalEase::easy), key(1, inf)}, 0.5, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double v = interpolateKeyframes(c.keys, c.time, 0);
        // ASSERT ends the test at the first non-finite result, before the closeness check runs.
        ASSERT_TRUE(std::isfinite(v));
        EXPECT_NEAR(v, c.expected, c.tolerance);
    }
}

TEST(SolveBezierX, FixedBisection) {
    struct Case {
        double x, x1, x2, expected;
    };
    // Any x outside 0..1 must return parameter 0 or 1 exactly, whatever the handle xs. Handles at
    // 1/3 and 2/3 make the curve's x equal its parameter, so x = 0.5 is an exact root. The result
    // still stops 2^-33 short, which shows the fixed search approaching from below.
    const Case cases[] = {
        {-0.2, 0.3, 0.7, 0},
        {0, 0.9, 0.1, 0},
        {1.5, 0.3, 0.7, 1},
        {1, 0.1, 0.9, 1},
        // Approached from below and stopped after 32 halvings.
        {0.5, 1.0 / 3, 2.0 / 3, 0.5 - std::ldexp(1.0, -33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(solveBezierX(c.x, c.x1, c.x2), c.expected);
    }
    // A NaN x is not clamped to either end, and the fixed search settles at 2^-33.
    EXPECT_EQ(solveBezierX(nan, 0.3, 0.7), std::ldexp(1.0, -33));
}

TEST(LoopOutValue, Modes) {
    const Keys keys{key(0, 0), key(2, 10)};
    struct Case {
        const char* mode;
        std::vector<Sample> samples;
    };
    // Keys 0→10 over 2 s. cycle replays: 3 → t 1 → 5. pingpong runs back down to 0 at 4 and up to
    // 10 at 6. offset reads 5 at 3, 2.5 + 10 at 4.5 and 5 + 20 at 7. continue extends the last
    // slope of 5 per second, so 3 → 15. Mode names ignore case, and bounce behaves like cycle.
    const std::vector<Case> cases = {
        {"cycle", {{3, 5}, {4, 0}, {5, 5}}},
        {"pingpong", {{3, 5}, {4, 0}, {5, 5}, {6, 10}}},
        {"offset", {{3, 5}, {4.5, 12.5}, {6, 20}, {7, 25}}},
        {"continue", {{3, 15}, {6, 30}}},
        {"bounce", {{3, 5}, {4, 0}, {5, 5}}},
        {"Cycle", {{3, 5}, {4, 0}}},
        {"PINGPONG", {{5, 5}, {6, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        for (const auto& s : c.samples) EXPECT_DOUBLE_EQ(loopOutValue(c.mode, keys, s.time, 0), s.expected) << s.time;
        // At or before the last key every mode plays the keys.
        for (double t : {-1.0, 0.5, 2.0}) EXPECT_EQ(loopOutValue(c.mode, keys, t, 0), interpolateKeyframes(keys, t, 0));
    }
}

TEST(LoopOutValue, DegenerateKeys) {
    // With no keys the fallback is returned. One key gives its value in any mode. Two keys at one
    // time give the later-stored value 6.
    EXPECT_EQ(loopOutValue("cycle", {}, 3, 7), 7);
    EXPECT_EQ(loopOutValue("offset", {key(1, 4)}, 9, 7), 4);
    EXPECT_EQ(loopOutValue("cycle", {key(1, 4), key(1, 6)}, 9, 7), 6);
    // The last two keys closer than 1e-8 s give a flat continuation.
    EXPECT_EQ(loopOutValue("continue", {key(0, 0), key(2, 10), key(2.000000001, 12)}, 5, 0), 12);
}

TEST(LoopOutValue, KeysInAnyStoredOrder) {
    const Keys sorted{key(0, 0), key(1, 4), key(2, 10)};
    // The same keys in another stored order must give identical results in every mode and sample
    // time.
    const Keys shuffled{sorted[2], sorted[0], sorted[1]};
    for (const char* mode : {"cycle", "pingpong", "offset", "continue"})
        for (double t : {2.5, 3.7, 9.1})
            EXPECT_EQ(loopOutValue(mode, shuffled, t, 0), loopOutValue(mode, sorted, t, 0));
}

// Mirrors the lattice value the tests expect valueNoise to return at whole numbers. It scales up a
// sine of k and seed, then maps the fractional part from [0, 1) to [-1, 1).
double lattice(double k, double seed) {
    const double v = std::sin(k * 127.1 + seed * 311.7) * 43758.5453;
    return 2 * (v - std::floor(v)) - 1;
}

TEST(ValueNoise, EqualsTheLatticeAtWholeNumbersAndStaysInRange) {
    for (double seed : {0.0, 17.0, 4321.4}) {
        EXPECT_EQ(valueNoise(3, seed), lattice(3, seed));
        EXPECT_EQ(valueNoise(-2, seed), lattice(-2, seed));
        // 801 samples 0.037 apart cover about -14.8 to 14.8 and must stay in [-1, 1).
        for (int i = -400; i <= 400; ++i) {
            const double v = valueNoise(i * 0.037, seed);
            EXPECT_GE(v, -1);
            EXPECT_LT(v, 1);
        }
    }
    // Smooth: no jump across a lattice point.
    EXPECT_NEAR(valueNoise(5 - 1e-9, 3), valueNoise(5, 3), 1e-6);
}

TEST(WiggleValue, ZeroAmountOrFrequencyIsTheBase) {
    // Arguments are frequency, amount, time, seed and base. A zero frequency here, or a zero
    // amount below, returns the base 42 unchanged.
    EXPECT_EQ(wiggleValue(0, 20, 1.3, 7, 42), 42);
    EXPECT_EQ(wiggleValue(2, 0, 1.3, 7, 42), 42);
}

TEST(WiggleValue, RepeatableBoundedAndSeeded) {
    for (double amp : {20.0, -5.0}) {
        for (int i = 0; i < 500; ++i) {
            const double t = i * 0.0137;
            const double v = wiggleValue(2, amp, t, 123, 10);
            EXPECT_EQ(v, wiggleValue(2, amp, t, 123, 10));
            // A negative amount bounds the result by its magnitude, just like a positive one.
            EXPECT_GE(v, 10 - std::abs(amp));
            EXPECT_LE(v, 10 + std::abs(amp));
        }
    }
    EXPECT_NE(wiggleValue(2, 20, 0.7, 1, 0), wiggleValue(2, 20, 0.7, 2, 0));
    // The first octave samples noise at frequency·time with the seed. The second samples 2.07
    // times faster, shifted by 10, with seed + 19, and is weighted by half. Dividing by 1.5 keeps
    // the sum within ±1, so the result stays within base ± amount.
    const double p = valueNoise(2 * 0.7, 5);
    const double q = valueNoise(2 * 0.7 * 2.07 + 10, 5 + 19);
    EXPECT_EQ(wiggleValue(2, 20, 0.7, 5, 1), 1 + 20 * ((q * 0.5 + p) / 1.5));
}

TEST(EvaluateProp, WithoutExpression) {
    EXPECT_EQ(evaluateProp(AnimProp1::constant(5), 3, 0), 5);
    // With keys present the stored 99 is not used. The keyed value at t = 1 is 5, and evaluated()
    // must agree with evaluateProp.
    const AnimProp1 keyed{99, {key(0, 0), key(2, 10)}, std::nullopt};
    EXPECT_EQ(evaluateProp(keyed, 1, 0), 5);
    EXPECT_EQ(keyed.evaluated(1, 0), 5);
}

TEST(EvaluateProp, ExpressionOnTopOfTheKeys) {
    const Keys keys{key(0, 0), key(2, 10)};
    // 400 nines exceed the double range and read as infinity. Multiplying two 200-digit numbers
    // overflows the same way.
    const std::string huge(400, '9');
    struct Case {
        const char* name;
        std::string expression;
        double expected;
    };
    const std::vector<Case> cases = {
        {"doubles the keyed value", "value * 2", 10},
        {"time", "time", 1},
        {"trimmed", "\n  time + 1 \t", 2},
        {"blank keeps the keys", " \n\t ", 5},
        {"unreadable keeps the keys", "value *", 5},
        {"infinite keeps the keys", huge, 5},
        {"overflow keeps the keys", huge.substr(0, 200) + "*" + huge.substr(0, 200), 5},
        {"division by zero is zero", "value / (time - time)", 0},
        {"loops its own keys", "loopOut()", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AnimProp1 p{99, keys, c.expression};
        // loopOut() is sampled at 3, past the last key, where cycle replays t = 1 and gives 5.
        // Every other case runs at t = 1, where the keyed value is 5.
        const double t = c.expression == "loopOut()" ? 3 : 1;
        EXPECT_EQ(evaluateProp(p, t, 4), c.expected);
    }
}

TEST(EvaluateProp, LoopOutSeesTheStoredKeys) {
    const AnimProp1 p{0, {key(2, 10), key(0, 0)}, std::string("loopOut(\"pingpong\")")};
    // The keys are stored in reverse time order, yet pingpong still gives 5 at 3 and 10 at 6, as
    // with ordered keys.
    EXPECT_EQ(evaluateProp(p, 3, 0), 5);
    EXPECT_EQ(evaluateProp(p, 6, 0), 10);
}

TEST(AnimColorEvaluated, ChannelsUseTheirOwnSeeds) {
    AnimProp1 channel = AnimProp1::constant(0.5);
    channel.expression = "wiggle(3, 0.25)";
    // Each channel is evaluated with the seed plus 0.1, 0.2, 0.3 or 0.4. So four identical
    // wiggling channels must come out different.
    const AnimColor color(channel, channel, channel, channel);
    const RGBA c = color.evaluated(1.3, 100);
    EXPECT_EQ(c.r, evaluateProp(channel, 1.3, 100 + 0.1));
    EXPECT_EQ(c.g, evaluateProp(channel, 1.3, 100 + 0.2));
    EXPECT_EQ(c.b, evaluateProp(channel, 1.3, 100 + 0.3));
    EXPECT_EQ(c.a, evaluateProp(channel, 1.3, 100 + 0.4));
    EXPECT_NE(c.r, c.g);
    EXPECT_NE(c.g, c.b);
    EXPECT_NE(c.b, c.a);
}

TEST(AnimColorEvaluated, ChannelsAreNotClamped) {
    // Values outside 0..1 pass through evaluated() unchanged.
    const AnimColor color(RGBA{1.5, -0.25, 0, 2});
    const RGBA c = color.evaluated(0, 0);
    EXPECT_EQ(c.r, 1.5);
    EXPECT_EQ(c.g, -0.25);
    EXPECT_EQ(c.a, 2);
}

}  // namespace evaluate_tests
}  // namespace kavren
