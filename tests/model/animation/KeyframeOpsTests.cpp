/*
 * Exercises the KeyframeOps functions on single-value animated properties (AnimProp1): the
 * stopwatch, single-key toggling and setting values at a time. It also covers moving, duplicating,
 * deleting and re-easing chosen keys, and finding keys by time range or pixel position. Properties
 * are built from the key() helper, often with keys stored out of time order, to show where an
 * operation keeps stored order and where it sorts by time. One test feeds NaN and both infinities
 * into every editing call and requires the property to come back identical.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/KeyframeOps.h"
#include "tests/support/Keys.h"
#include "tests/support/NonFinite.h"

namespace kavren {
namespace keyframe_ops_tests {

namespace ops = KeyframeOps;

using kavren::testing::key;

// Keys are kept in the order passed, not sorted, and no expression is set.
AnimProp1 keyed(std::vector<AnimProp1::Key> keys, double value = 0) { return {value, std::move(keys), std::nullopt}; }

// Equality that also holds for a NaN static value left in place.
bool identical(const AnimProp1& a, const AnimProp1& b) {
    // NaN never equals itself, so two NaN static values count as the same here.
    const bool sameValue = a.value == b.value || (std::isnan(a.value) && std::isnan(b.value));
    return sameValue && a.keyframes == b.keyframes && a.expression == b.expression;
}

// Key times in stored order, used to check both which keys remain and how they are ordered.
std::vector<double> times(const AnimProp1& p) {
    std::vector<double> out;
    for (const auto& k : p.keyframes) out.push_back(k.time);
    return out;
}

// Turning the stopwatch on for a constant stores one linear key at the given time holding the
// constant, 42. The third argument, 7, ends up in neither the key nor the static value.
TEST(KeyframeOps, StopwatchAddsOneKeyHoldingTheShownValue) {
    auto p = AnimProp1::constant(42);
    ops::toggleStopwatch(p, 1.5, 7);
    ASSERT_EQ(p.keyframes.size(), 1u);
    EXPECT_EQ(p.keyframes[0].time, 1.5);
    EXPECT_EQ(p.keyframes[0].value, 42);
    EXPECT_EQ(p.keyframes[0].interpolation, KeyInterpolation::linear);
    EXPECT_EQ(p.keyframes[0].easeIn, TemporalEase::linear);
    EXPECT_EQ(p.value, 42);
}

// Turning it off drops every key and keeps, as the static value, the value of the key with the
// latest time (9 at time 2), even though that key is stored first. The expression survives.
TEST(KeyframeOps, StopwatchOffKeepsTheLatestKeysValueAndTheExpression) {
    auto p = keyed({key(2, 9), key(0, 5)});
    p.expression = "value";
    ops::toggleStopwatch(p, 0.5, 0);
    EXPECT_TRUE(p.keyframes.empty());
    EXPECT_EQ(p.value, 9);
    EXPECT_EQ(p.expression, "value");
}

// With keys (0,0) and (2,10) and none near time 1, a linear key is inserted at 1 holding the
// interpolated 5. It is placed in time order and its id is returned.
TEST(KeyframeOps, ToggleKeyAddsAKeyHoldingTheInterpolatedValue) {
    auto p = keyed({key(0, 0), key(2, 10)});
    const auto id = ops::toggleKey(p, 1, 0, 0.01);
    ASSERT_TRUE(id);
    EXPECT_EQ(times(p), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(p.keyframes[1].id, *id);
    EXPECT_DOUBLE_EQ(p.keyframes[1].value, 5);
    EXPECT_EQ(p.keyframes[1].interpolation, KeyInterpolation::linear);
}

// 1.004 is within 0.01 of the key at 1, so the toggle removes it. The removal goes by id, which
// takes the twin at time 5 as well; nullopt signals a removal.
TEST(KeyframeOps, ToggleKeyRemovesTheKeyWithinTheTolerance) {
    auto p = keyed({key(0, 0), key(1, 4), key(2, 10)});
    const Uuid middle = p.keyframes[1].id;
    // A second key sharing the id (a hand-edited file) goes too.
    auto twin = key(5, 1);
    twin.id = middle;
    p.keyframes.push_back(twin);
    EXPECT_EQ(ops::toggleKey(p, 1.004, 0, 0.01), std::nullopt);
    EXPECT_EQ(times(p), (std::vector<double>{0, 2}));
}

// With zero tolerance, the call at exactly 1 removes nothing. Both keys remain, and the key at 1
// keeps its id, value 4 and hold interpolation; that id is returned.
TEST(KeyframeOps, ToggleKeyWithZeroToleranceFindsTheUpdatedKeyAgain) {
    auto p = keyed({key(0, 3), key(1, 4, KeyInterpolation::hold)});
    const Uuid existing = p.keyframes[1].id;
    const auto id = ops::toggleKey(p, 1, 0, 0);
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, existing);
    ASSERT_EQ(p.keyframes.size(), 2u);
    EXPECT_EQ(p.keyframes[1].value, 4);
    EXPECT_EQ(p.keyframes[1].interpolation, KeyInterpolation::hold);
}

// A constant gets its first key at the given time, holding the constant's value of -3.
TEST(KeyframeOps, ToggleKeyOnAConstantKeysItsValue) {
    auto p = AnimProp1::constant(-3);
    const auto id = ops::toggleKey(p, 0.25, 0, 0.01);
    ASSERT_TRUE(id);
    ASSERT_EQ(p.keyframes.size(), 1u);
    EXPECT_EQ(p.keyframes[0].value, -3);
    EXPECT_EQ(p.keyframes[0].time, 0.25);
}

// Without keys, setValue replaces the static value and ignores the time argument.
TEST(KeyframeOps, SetValue) {
    auto plain = AnimProp1::constant(1);
    ops::setValue(plain, 8, 3);
    EXPECT_EQ(plain, AnimProp1::constant(8));

    auto p = keyed({key(0, 0), key(2, 2)});
    const Uuid first = p.keyframes[0].id;
    // 5e-8 from the key at 0 counts as that key, so its value changes in place and its id stays.
    ops::setValue(p, 6, 0.00000005);
    ASSERT_EQ(p.keyframes.size(), 2u);
    EXPECT_EQ(p.keyframes[0].id, first);
    EXPECT_EQ(p.keyframes[0].value, 6);
    // Time 1 matches neither key, so a new linear key is inserted and sorted between 0 and 2.
    ops::setValue(p, 7, 1);
    EXPECT_EQ(times(p), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(p.keyframes[1].value, 7);
    EXPECT_EQ(p.keyframes[1].interpolation, KeyInterpolation::linear);
}

// Each edit runs on a fresh copy of its start state with NaN, +inf or -inf in the time or value
// slot. The result is compared with identical(), because one start state holds a non-finite static
// value.
TEST(KeyframeOps, NonFiniteInputsLeaveThePropertyUnchanged) {
    const auto base = keyed({key(0, 0), key(2, 10)});
    const auto plain = AnimProp1::constant(4);
    for (double bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        struct Case {
            std::string name;
            AnimProp1 start;
            std::function<void(AnimProp1&)> edit;
        };
        const std::vector<Case> cases = {
            {"stopwatch on, time", plain, [&](AnimProp1& p) { ops::toggleStopwatch(p, bad, 0); }},
            {"stopwatch off, time", base, [&](AnimProp1& p) { ops::toggleStopwatch(p, bad, 0); }},
            {"stopwatch on, shown value", AnimProp1::constant(bad),
             [&](AnimProp1& p) { ops::toggleStopwatch(p, 1, 0); }},
            {"toggle key, time", base, [&](AnimProp1& p) { EXPECT_FALSE(ops::toggleKey(p, bad, 0, 0.01)); }},
            {"toggle key, shown value", AnimProp1::constant(bad),
             [&](AnimProp1& p) { EXPECT_FALSE(ops::toggleKey(p, 1, 0, 0.01)); }},
            {"set value, value, keyed", base, [&](AnimProp1& p) { ops::setValue(p, bad, 1); }},
            {"set value, value, static", plain, [&](AnimProp1& p) { ops::setValue(p, bad, 1); }},
            {"set value, time", base, [&](AnimProp1& p) { ops::setValue(p, 3, bad); }},
            {"key value", base, [&](AnimProp1& p) { ops::setKeyValue(p, p.keyframes[0].id, bad); }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto p = c.start;
            c.edit(p);
            EXPECT_TRUE(identical(p, c.start));
        }
        // placingKeys returns a new property; with a non-finite delta or duration it must equal
        // its input.
        const ops::KeyIDs all{base.keyframes[0].id, base.keyframes[1].id};
        EXPECT_EQ(ops::placingKeys(base, all, bad, 10, {}, false, 0.1), base);
        EXPECT_EQ(ops::placingKeys(base, all, 1, bad, {}, false, 0.1), base);
    }
}

// Keys are stored as 3, 1, 2, but the search goes by time. A key closer than 1e-7 to the start
// time is passed over rather than returned. Only the sign of direction matters and zero goes
// forward. A NaN time, or a property without keys, gives nullopt.
TEST(KeyframeOps, NeighborTime) {
    const auto p = keyed({key(3, 0), key(1, 0), key(2, 0)});
    struct Case {
        const char* name;
        double time;
        int direction;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"forward from a key", 2, 1, 3},
        {"backward from a key", 2, -1, 1},
        {"direction zero goes forward", 2, 0, 3},
        {"only the sign counts", 2, -40, 1},
        {"a key within 1e-7 is passed over", 1.99999995, 1, 3},
        {"a key within 1e-7 is passed over backward", 2.00000005, -1, 1},
        {"nothing after the last", 3, 1, std::nullopt},
        {"nothing before the first", 1, -1, std::nullopt},
        {"between keys", 2.5, 1, 3},
        {"not a number", kNaN, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ops::neighborTime(p, c.time, c.direction), c.expected);
    }
    EXPECT_EQ(ops::neighborTime(AnimProp1::constant(0), 0, 1), std::nullopt);
}

// The key at time 1 is stored second. Its copy has the same time and value but a fresh id, and the
// list ends up ordered by time with the copy right after its original.
TEST(KeyframeOps, DuplicatePlacesEachCopyAfterItsOriginal) {
    auto p = keyed({key(2, 20), key(1, 10)});
    const auto original = p.keyframes[1];
    const auto added = ops::duplicateKeys(p, {original.id});
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(p.keyframes.size(), 3u);
    EXPECT_EQ(p.keyframes[0], original);
    EXPECT_EQ(p.keyframes[1].id, *added.begin());
    EXPECT_NE(p.keyframes[1].id, original.id);
    EXPECT_EQ(p.keyframes[1].time, 1);
    EXPECT_EQ(p.keyframes[1].value, 10);
    EXPECT_EQ(p.keyframes[2].time, 2);
}

// Both chosen keys sit at time 1, and the unchosen (0,0) is stored last, so after duplication it
// moves to the front.
TEST(KeyframeOps, DuplicateKeepsEveryFieldButTheIdAndWalksTheStartingList) {
    auto eased = key(1, 1, KeyInterpolation::ease);
    eased.easeIn = {40, 2};
    eased.easeOut = {10, -1};
    auto p = keyed({eased, key(1, 5), key(0, 0)});
    const auto added = ops::duplicateKeys(p, {p.keyframes[0].id, p.keyframes[1].id});
    EXPECT_EQ(added.size(), 2u);
    ASSERT_EQ(p.keyframes.size(), 5u);
    // Time 1 peers: both originals, then both copies in the order they were appended.
    EXPECT_EQ(p.keyframes[1], eased);
    EXPECT_EQ(p.keyframes[2].value, 5);
    auto copy = p.keyframes[3];
    EXPECT_TRUE(added.contains(copy.id));
    // Restoring the original's id shows the copy differs in nothing else, including both ease
    // settings.
    copy.id = eased.id;
    EXPECT_EQ(copy, eased);
    EXPECT_EQ(p.keyframes[4].value, 5);

    auto none = keyed({key(0, 0)});
    const auto before = none;
    // An id that matches no key adds nothing and leaves the property untouched.
    EXPECT_TRUE(ops::duplicateKeys(none, {Uuid::random()}).empty());
    EXPECT_EQ(none, before);
}

// Deleting the middle two of four keys leaves the rest in stored order (3, then 0), not sorted. An
// unknown id in the set is ignored.
TEST(KeyframeOps, DeleteKeepsTheOrderOfTheRest) {
    auto p = keyed({key(3, 0), key(1, 1), key(2, 2), key(0, 3)});
    const auto kept = std::vector<Uuid>{p.keyframes[0].id, p.keyframes[3].id};
    ops::deleteKeys(p, {p.keyframes[1].id, p.keyframes[2].id, Uuid::random()});
    ASSERT_EQ(p.keyframes.size(), 2u);
    EXPECT_EQ(p.keyframes[0].id, kept[0]);
    EXPECT_EQ(p.keyframes[1].id, kept[1]);
}

// The twin shares the id of the key at 1, and only the first stored match takes the new value. An
// id matching nothing changes nothing.
TEST(KeyframeOps, SetKeyValueChangesTheFirstMatchOnly) {
    auto p = keyed({key(0, 0), key(1, 1)});
    auto twin = p.keyframes[1];
    twin.time = 2;
    p.keyframes.push_back(twin);
    ops::setKeyValue(p, twin.id, 9);
    EXPECT_EQ(p.keyframes[1].value, 9);
    EXPECT_EQ(p.keyframes[2].value, 1);
    const auto before = p;
    ops::setKeyValue(p, Uuid::random(), 5);
    EXPECT_EQ(p, before);
}

// setInterpolation on a set of ids must equal calling applyInterpolation on each chosen key in
// turn, including for an empty set.
TEST(KeyframeOps, SetInterpolationAppliesToEveryChosenKey) {
    const auto start = keyed({key(0, 0), key(1, 1), key(2, 2), key(3, 3)});
    struct Case {
        const char* name;
        KeyInterpolation mode;
        std::vector<std::size_t> chosen;
    };
    const Case cases[] = {
        {"ease on two", KeyInterpolation::ease, {1, 3}},
        {"hold on three", KeyInterpolation::hold, {0, 1, 2}},
        {"linear on one", KeyInterpolation::linear, {2}},
        {"none", KeyInterpolation::ease, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto viaOps = start;
        auto oneByOne = start;
        ops::KeyIDs ids;
        for (auto i : c.chosen) {
            ids.insert(start.keyframes[i].id);
            oneByOne.applyInterpolation(c.mode, start.keyframes[i].id);
        }
        ops::setInterpolation(viaOps, ids, c.mode);
        EXPECT_EQ(viaOps, oneByOne);
    }
    // Easing keys 1 and 2 switches key 0's interpolation to ease, even though key 0 is not chosen.
    // It also sets key 1's incoming and key 2's outgoing ease to easy, and leaves key 3 exactly as
    // it was.
    auto p = start;
    ops::setInterpolation(p, {start.keyframes[1].id, start.keyframes[2].id}, KeyInterpolation::ease);
    EXPECT_EQ(p.keyframes[0].interpolation, KeyInterpolation::ease);
    EXPECT_EQ(p.keyframes[1].easeIn, TemporalEase::easy);
    EXPECT_EQ(p.keyframes[2].easeOut, TemporalEase::easy);
    EXPECT_EQ(p.keyframes[3], start.keyframes[3]);
}

// On the second key, each chosen side gets easy and the other side linear. Choosing either side
// turns hold into ease, while choosing neither leaves hold. The first key must not change in any
// case.
TEST(KeyframeOps, SetEase) {
    const auto start = keyed({key(0, 0), key(1, 1, KeyInterpolation::hold)});
    const ops::KeyIDs second{start.keyframes[1].id};
    struct Case {
        const char* name;
        bool incoming, outgoing;
        TemporalEase in, out;
        KeyInterpolation mode;
    };
    const Case cases[] = {
        {"both", true, true, TemporalEase::easy, TemporalEase::easy, KeyInterpolation::ease},
        {"incoming", true, false, TemporalEase::easy, TemporalEase::linear, KeyInterpolation::ease},
        {"outgoing", false, true, TemporalEase::linear, TemporalEase::easy, KeyInterpolation::ease},
        {"neither", false, false, TemporalEase::linear, TemporalEase::linear, KeyInterpolation::hold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = start;
        ops::setEase(p, second, c.incoming, c.outgoing);
        EXPECT_EQ(p.keyframes[0], start.keyframes[0]);
        EXPECT_EQ(p.keyframes[1].easeIn, c.in);
        EXPECT_EQ(p.keyframes[1].easeOut, c.out);
        EXPECT_EQ(p.keyframes[1].interpolation, c.mode);
    }
}

TEST(KeyframeOps, PlacingKeys) {
    struct Case {
        const char* name;
        std::vector<double> keyTimes;
        std::vector<std::size_t> chosen;
        double delta, duration;
        std::vector<double> snapTargets;
        bool snap;
        double tolerance;
        std::vector<double> expected;  // times in the returned stored order
    };
    const std::vector<Case> cases = {
        {"clamped at 0", {1, 2}, {0, 1}, -1.5, 10, {}, false, 0.1, {0, 0.5}},
        {"earliest snaps, the rest follow", {1, 2}, {0, 1}, 3, 10, {4.05}, true, 0.1, {4.05, 5.05}},
        {"snap off ignores targets", {1, 2}, {0, 1}, 3, 10, {4.05}, false, 0.1, {4, 5}},
        {"too far to snap", {1, 2}, {0, 1}, 3, 10, {4.5}, true, 0.1, {4, 5}},
        {"snaps to an unselected key", {1, 5}, {0}, 3.96, 10, {}, true, 0.1, {5, 5}},
        {"tolerance is inclusive", {0, 10}, {0}, 1, 20, {1.5}, true, 0.5, {1.5, 10}},
        {"tie goes to the earlier candidate", {0, 3}, {0}, 2, 10, {1}, true, 1, {3, 3}},
        {"clamped each on its own at the end", {1, 2, 3}, {0, 2}, 8.5, 10, {}, false, 0, {2, 9.5, 10}},
        {"negative duration lands on 0", {1, 2}, {0, 1}, 1, -5, {}, false, 0, {0, 0}},
        {"sorted after the move", {1, 2, 3}, {0}, 1.5, 10, {}, false, 0, {2, 2.5, 3}},
        {"non-finite snap targets are skipped", {1}, {0}, 1, 10, {kNaN, kInf, 2.05}, true, 0.1, {2.05}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Static value 3 and the expression must pass through untouched; each key's value equals
        // its starting time.
        AnimProp1 original{3, {}, std::string("value")};
        for (double t : c.keyTimes) original.keyframes.push_back(key(t, t));
        ops::KeyIDs ids;
        for (auto i : c.chosen) ids.insert(original.keyframes[i].id);
        const auto placed = ops::placingKeys(original, ids, c.delta, c.duration, c.snapTargets, c.snap, c.tolerance);
        EXPECT_EQ(times(placed), c.expected);
        EXPECT_EQ(placed.value, 3);
        EXPECT_EQ(placed.expression, "value");
    }
}

TEST(KeyframeOps, PlacingKeysStartsFromTheAnchorAndKeepsIdsAndValues) {
    // The anchor is the selected key with the smallest time, not the first stored.
    AnimProp1 original = keyed({key(3, 30), key(1, 10), key(6, 60)});
    const ops::KeyIDs ids{original.keyframes[0].id, original.keyframes[1].id};
    // The anchor at 1 moves by 0.9 to 1.9 and snaps to 2 within 0.2, so the key at 3 follows by
    // the same 1.0 to 4. The result is sorted by time and carries ids and values along.
    const auto placed = ops::placingKeys(original, ids, 0.9, 10, {2}, true, 0.2);
    EXPECT_EQ(times(placed), (std::vector<double>{2, 4, 6}));
    EXPECT_EQ(placed.keyframes[0].id, original.keyframes[1].id);
    EXPECT_EQ(placed.keyframes[0].value, 10);
    EXPECT_EQ(placed.keyframes[1].id, original.keyframes[0].id);

    // Keys that meet keep their stored order.
    AnimProp1 meet = keyed({key(2, 0), key(1, 1)});
    // The key at 1 moved by 1 lands on 2 beside the unmoved key, and the two keep their stored
    // order.
    const auto together = ops::placingKeys(meet, {meet.keyframes[1].id}, 1, 10, {}, false, 0);
    EXPECT_EQ(together.keyframes[0].id, meet.keyframes[0].id);
    EXPECT_EQ(together.keyframes[1].id, meet.keyframes[1].id);

    // An unknown id or an empty selection returns the property unchanged.
    EXPECT_EQ(ops::placingKeys(original, {Uuid::random()}, 1, 10, {}, false, 0), original);
    EXPECT_EQ(ops::placingKeys(original, {}, 1, 10, {}, false, 0), original);
}

// The two ends form a closed interval in either order, so 3..1 takes the keys at 1, 2 and 3. A NaN
// end gives no keys.
TEST(KeyframeOps, KeysInRange) {
    const auto p = keyed({key(1, 0), key(2, 0), key(3, 0), key(4, 0)});
    const auto id = [&](std::size_t i) { return p.keyframes[i].id; };
    struct Case {
        const char* name;
        double start, end;
        ops::KeyIDs expected;
    };
    const std::vector<Case> cases = {
        {"reversed, ends included", 3, 1, {id(0), id(1), id(2)}},
        {"forward", 1.5, 4, {id(1), id(2), id(3)}},
        {"one point", 2, 2, {id(1)}},
        {"empty", 4.5, 9, {}},
        {"not a number", kNaN, 9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ops::keysInRange(p, c.start, c.end), c.expected);
    }
}

// At 100 px/s, keys at 1 and 1.5 seconds sit at 100 and 150 pixels. x=125 is 25 from both, so a
// radius of 25 still hits and the tie goes to the first stored key, while x=140 is nearer the
// second. A zero or negative scale, a NaN x or an empty key list gives nullopt.
TEST(KeyframeOps, KeyHitTest) {
    const std::vector<AnimProp1::Key> keys{key(1, 0), key(1.5, 0)};
    struct Case {
        const char* name;
        double x, pixelsPerSecond, radius;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"tie goes to the first", 125, 100, 30, 0},    {"out of reach", 125, 100, 20, std::nullopt},
        {"radius is inclusive", 125, 100, 25, 0},      {"nearest wins", 140, 100, 30, 1},
        {"no scale", 100, 0, 30, std::nullopt},        {"negative scale", -100, -100, 30, std::nullopt},
        {"not a number", kNaN, 100, 30, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = ops::keyID(c.x, keys, c.pixelsPerSecond, c.radius);
        if (c.expected)
            EXPECT_EQ(hit, keys[*c.expected].id);
        else
            EXPECT_EQ(hit, std::nullopt);
    }
    EXPECT_EQ(ops::keyID(0, {}, 100, 30), std::nullopt);
}

}  // namespace keyframe_ops_tests
}  // namespace kavren
