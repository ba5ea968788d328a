/*
 * Checks the expression engine and its cache of parsed readings. evaluate takes text, time, keyed
 * value, keys and seed, and returns nullopt when the text can't be read; validate returns the user
 * message instead and never runs the expression. The cache tests check several rules: a cached
 * reading must give the same bits as a fresh readExpression plus eval, failures are kept as
 * messages, and entry count and text size stay within the constructor's bounds. Concurrent get and
 * evaluateProp calls must also match single-threaded results.
 */
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/Evaluate.h"
#include "model/animation/ExpressionCache.h"
#include "model/animation/ExpressionEngine.h"
#include "model/animation/ExpressionEval.h"
#include "tests/support/Keys.h"

namespace kavren {
namespace expression_engine_tests {

using Keys = std::vector<AnimProp1::Key>;

using kavren::testing::key;

// Compares bit patterns, so results must agree even in the sign of zero, and a NaN still matches a
// NaN where == would fail.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ExpressionEngine, Evaluate) {
    const Keys keys{key(0, 0), key(2, 10)};
    const double t = 3;
    const double v = 7;
    const double seed = 11;
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Cases run at t = 3 past keys (0,0)→(2,10), with value 7 and seed 11. Blank text returns the
    // value, and a divisor as small as 1e-13 gives 0 like a zero one. Names are case-sensitive, so
    // Time fails. loopOut("offset") reads 5, so adding 1 gives 6.
    const std::vector<Case> cases = {
        {"", v},
        {" \n\t\r\n ", v},
        {"value * 2", 14},
        {"time", 3},
        {"\n time\t", 3},
        {"1/0", 0},
        {"5/(time-time)", 0},
        {"1/0.0000000000001", 0},
        {"--2", 2},
        {"-2*3", -6},
        {"2*-3", -6},
        {"1-2-3", -4},
        {"8/2/2", 2},
        {".5 + 5.", 5.5},
        {"loopOut()", 5},
        {"loopOut(\"PingPong\")", 5},
        {"loopOut(\"bounce\")", 5},
        {"loopOut(\"offset\") + 1", 6},
        {"wiggle(2, 0) + 1", 8},
        {"Time", std::nullopt},
        {"2 3", std::nullopt},
        {"\"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExpressionEngine::evaluate(c.text, t, v, keys, seed), c.expected);
    }
}

TEST(ExpressionEngine, Wiggle) {
    const double v = 7;
    for (double t : {0.0, 0.4, 1.3, 2.9}) {
        const auto w = ExpressionEngine::evaluate("wiggle(2, 20)", t, v, {}, 5);
        ASSERT_TRUE(w);
        // wiggle in an expression equals wiggleValue with the same seed and the value as base. So
        // "value + wiggle" adds the value twice.
        EXPECT_EQ(*w, wiggleValue(2, 20, t, 5, v));
        EXPECT_LE(std::abs(*w - v), 20);
        EXPECT_EQ(ExpressionEngine::evaluate("value + wiggle(2, 20)", t, v, {}, 5), v + *w);
    }
}

TEST(ExpressionEngine, EvaluateDoesNotJudgeFiniteness) {
    // The 400 nines become infinity. evaluate returns it as is; the fallback to the keyed value
    // seen in evaluateProp is not applied here.
    const auto r = ExpressionEngine::evaluate(std::string(400, '9') + " * value", 0, 1, {}, 0);
    ASSERT_TRUE(r);
    EXPECT_TRUE(std::isinf(*r));
}

TEST(ExpressionEngine, ValidateNeverEvaluates) {
    EXPECT_EQ(ExpressionEngine::validate("   \n"), std::nullopt);
    // validate only reads the text. Division by zero and an overflowing number both pass, and the
    // quoted name in the message is trimmed of surrounding spaces.
    EXPECT_EQ(ExpressionEngine::validate("wiggle(1, 1/0)"), std::nullopt);
    EXPECT_EQ(ExpressionEngine::validate(std::string(400, '9')), std::nullopt);
    EXPECT_EQ(
        ExpressionEngine::validate(" Time "),
        std::optional<std::string>("\u201CTime\u201D isn\u2019t available. Use time, value, wiggle, or loopOut."));
}

// A cached reading must give exactly what reading the text afresh gives.
TEST(ExpressionCache, ResultsMatchAFreshReading) {
    const Keys keys{key(0.5, 2), key(1.5, -3), key(3, 8)};
    const std::vector<std::string> texts = {"value * 2 + time",
                                            "wiggle(3, 12.5) - value / 3",
                                            "loopOut(\"pingpong\") * wiggle(0.5, 2)",
                                            "loopOut(\"offset\") + loopOut(\"continue\")",
                                            "8/2/2 - -time",
                                            "nonsense(",
                                            "1/(time-3)"};
    // Round 1 clears the shared cache, so both a warm and a cold cache are compared with fresh
    // readings. Within a round, the repeated evaluation is served from the cache.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) ExpressionCache::shared().clear();
        for (const auto& text : texts) {
            SCOPED_TRACE(text);
            const ParsedExpression fresh = readExpression(text);
            for (double t : {0.0, 0.77, 2.2, 4.9, 11.3}) {
                for (int repeat = 0; repeat < 2; ++repeat) {
                    const auto cached = ExpressionEngine::evaluate(text, t, 1.25, keys, 42.5);
                    // A failing text must fail from the cache exactly when a fresh reading yields
                    // no tree.
                    ASSERT_EQ(cached.has_value(), fresh.tree != nullptr);
                    if (cached) {
                        EXPECT_TRUE(sameBits(*cached, eval(*fresh.tree, t, 1.25, keys, 42.5)));
                    }
                }
            }
        }
    }
}

TEST(ExpressionCache, RemembersFailuresAsMessages) {
    ExpressionCache cache;
    // The failure is cached as its message. The second get returns the same shared entry, not a
    // new reading.
    const auto first = cache.get("wiggle(2)");
    EXPECT_FALSE(first->tree);
    EXPECT_EQ(first->error, "wiggle needs a frequency and an amount.");
    EXPECT_EQ(cache.get("wiggle(2)"), first);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(ExpressionCache, StaysWithinItsBounds) {
    // The first bound caps the number of entries. Below, byText's 200-character bound on 41- and
    // 42-character texts leaves at most 6 entries.
    ExpressionCache byCount(8, 1 << 20);
    for (int i = 0; i < 100; ++i) {
        const auto text = "value + " + std::to_string(i);
        const auto reading = byCount.get(text);
        ASSERT_TRUE(reading->tree);
        EXPECT_LE(byCount.size(), 8u);
    }
    // A recent reading is still found after the older generation is dropped.
    const auto kept = byCount.get("time * 2");
    for (int i = 0; i < 3; ++i) byCount.get("time + " + std::to_string(i));
    EXPECT_EQ(byCount.get("time * 2"), kept);

    ExpressionCache byText(1000, 200);
    for (int i = 0; i < 100; ++i) byText.get(std::string(40, ' ') + std::to_string(i));
    EXPECT_LE(byText.size(), 6u);

    ExpressionCache cache;
    // Text longer than kMaxCachedText is still read and returned, but never stored.
    const std::string longText = "1" + std::string(ExpressionCache::kMaxCachedText, ' ');
    EXPECT_TRUE(cache.get(longText)->tree);
    EXPECT_EQ(cache.size(), 0u);
}

TEST(ExpressionCache, ManyThreadsAgreeWithOneReading) {
    // Small enough that generations turn over while the threads run.
    ExpressionCache cache(16, 1 << 20);
    std::vector<std::string> texts;
    std::vector<double> expected;
    for (int i = 0; i < 64; ++i) {
        texts.push_back("wiggle(" + std::to_string(i % 7 + 1) + ", 3) * " + std::to_string(i) + " + time");
        expected.push_back(eval(*readExpression(texts.back()).tree, 1.5, 2, {}, 9));
    }
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                const std::size_t i = static_cast<std::size_t>(round * 7 + t * 13) % texts.size();
                const auto reading = cache.get(texts[i]);
                if (!reading->tree || !sameBits(eval(*reading->tree, 1.5, 2, {}, 9), expected[i])) ++mismatches;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    // Concurrent inserts must not push the entry count past its bound of 16.
    EXPECT_LE(cache.size(), 16u);
}

TEST(ExpressionCache, EvaluatePropFromManyThreads) {
    // evaluateProp reads its expression through the shared cache. Four threads recompute the same
    // 50 samples 20 times each, and every result must match the single-threaded bits.
    AnimProp1 prop{0, {key(0, 0), key(2, 10)}, std::string("value + wiggle(4, 2) + loopOut(\"offset\")")};
    std::vector<double> expected;
    for (int i = 0; i < 50; ++i) expected.push_back(evaluateProp(prop, i * 0.1, 3));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round)
                for (int i = 0; i < 50; ++i)
                    if (!sameBits(evaluateProp(prop, i * 0.1, 3), expected[static_cast<std::size_t>(i)])) ++mismatches;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace expression_engine_tests
}  // namespace kavren
