/*
 * Checks text animators: how a range picks characters by comparing each character's centre with
 * start, end and offset; how position, opacity, scale and typewriter animators combine in order
 * into a CharacterLook; and that evaluateAnimators reads each property with its own seed offset.
 * ranged takes percentages and divides them by 100, because AnimatorValues holds fractions. shown
 * marks each character whose alpha after all animators is above 0.001.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/raster/TextAnimators.h"
#include "model/animation/Evaluate.h"
#include "tests/support/NonFinite.h"

namespace kavren::Raster {
namespace text_animators_tests {

AnimatorValues ranged(TextAnimatorKind kind, double start, double end, double offset = 0) {
    AnimatorValues v;
    v.kind = kind;
    // For example, 50 is stored as 0.5.
    v.start = start / 100, v.end = end / 100, v.offset = offset / 100;
    return v;
}

std::string shown(const std::vector<AnimatorValues>& animators, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += characterLook(animators, i, count).alpha > 0.001 ? 'x' : '.';
    return s;
}

TEST(TextAnimators, RangesCompareCharacterCentres) {
    using K = TextAnimatorKind;
    struct Row {
        std::string name;
        AnimatorValues animator;
        int count;
        std::string expected;  // x: in range
    };
    // Character i has centre i + 0.5, measured against start × count and end × count, with the end
    // excluded. For 5 characters and 0–50, the end is 2.5, so centres 0.5 and 1.5 are in and 2.5
    // is out. Offset 40 moves 0–40 to 40–80, which keeps centres 2.5 and 3.5. A reversed range
    // selects as if sorted. NaN in any value selects nothing.
    const std::vector<Row> rows{
        {"first half of 4", ranged(K::typewriter, 0, 50), 4, "xx.."},
        {"first half of 5: centre 2.5 is not below 2.5", ranged(K::typewriter, 0, 50), 5, "xx..."},
        {"reversed range selects the same", ranged(K::typewriter, 80, 20), 5, ".xxx."},
        {"forward range", ranged(K::typewriter, 20, 80), 5, ".xxx."},
        {"offset shifts the range", ranged(K::typewriter, 0, 40, 40), 5, "..xx."},
        {"negative offset", ranged(K::typewriter, 60, 100, -60), 5, "xx..."},
        {"empty range", ranged(K::typewriter, 30, 30), 5, "....."},
        {"whole line", ranged(K::typewriter, 0, 100), 3, "xxx"},
        {"beyond the line", ranged(K::typewriter, 0, 300), 2, "xx"},
        {"NaN start selects nothing", ranged(K::typewriter, kNaN, 100), 3, "..."},
        {"NaN end selects nothing", ranged(K::typewriter, 0, kNaN), 3, "..."},
        {"NaN offset selects nothing", ranged(K::typewriter, 0, 100, kNaN), 3, "..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string got;
        for (int i = 0; i < row.count; ++i) got += inRange(row.animator, i, row.count) ? 'x' : '.';
        EXPECT_EQ(got, row.expected);
        // A typewriter alone hides exactly the characters outside its range.
        EXPECT_EQ(shown({row.animator}, row.count), row.expected) << "typewriter shows exactly its range";
    }
}

TEST(TextAnimators, EachKindActsOnItsRangeInOrder) {
    using K = TextAnimatorKind;
    AnimatorValues move = ranged(K::position, 0, 50);
    move.x = 10, move.y = -4;
    AnimatorValues fade = ranged(K::opacity, 0, 100);
    fade.opacity = 0.5;
    AnimatorValues grow = ranged(K::scale, 50, 100);
    grow.scale = 2;
    AnimatorValues hide = ranged(K::opacity, 0, 100);
    hide.opacity = 0;
    struct Row {
        std::string name;
        std::vector<AnimatorValues> animators;
        int index;
        CharacterLook expected;
    };
    // With 4 characters, 0–50 covers characters 0 and 1, and 50–100 covers 2 and 3. Offsets add,
    // opacities multiply (0.5 × 0.5 = 0.25) and scales multiply (2 × 2 = 4). A typewriter over
    // 0–25 keeps only character 0, so character 2 is hidden despite the fade. A fade after the
    // typewriter still applies.
    const std::vector<Row> rows{
        {"moved in range", {move}, 0, {10, -4, 1, 1}},
        {"not moved out of range", {move}, 3, {0, 0, 1, 1}},
        {"two moves add", {move, move}, 1, {20, -8, 1, 1}},
        {"two half opacities give a quarter", {fade, fade}, 2, {0, 0, 0.25, 1}},
        {"opacity 0 hides", {hide}, 0, {0, 0, 0, 1}},
        {"scaled in range", {grow}, 3, {0, 0, 1, 2}},
        {"not scaled out of range", {grow}, 0, {0, 0, 1, 1}},
        {"two scales multiply", {grow, grow}, 2, {0, 0, 1, 4}},
        {"typewriter out of range hides after a fade", {fade, ranged(K::typewriter, 0, 25)}, 2, {0, 0, 0, 1}},
        {"typewriter in range keeps the fade", {fade, ranged(K::typewriter, 0, 100)}, 2, {0, 0, 0.5, 1}},
        {"a fade after the typewriter still fades", {ranged(K::typewriter, 0, 100), fade}, 1, {0, 0, 0.5, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CharacterLook got = characterLook(row.animators, row.index, 4);
        EXPECT_DOUBLE_EQ(got.dx, row.expected.dx);
        EXPECT_DOUBLE_EQ(got.dy, row.expected.dy);
        EXPECT_DOUBLE_EQ(got.alpha, row.expected.alpha);
        EXPECT_DOUBLE_EQ(got.scale, row.expected.scale);
    }
}

TEST(TextAnimators, AnOffsetThatIsNotFiniteStaysWithItsRange) {
    AnimatorValues move = ranged(TextAnimatorKind::position, 0, 50);
    move.x = kNaN;
    // The NaN is passed through as it is for a character in range.
    EXPECT_TRUE(std::isnan(characterLook({move}, 0, 4).dx));
    EXPECT_EQ(characterLook({move}, 3, 4).dx, 0) << "characters out of range are not touched";
}

TEST(TextAnimators, ValuesAreReadWithTheirOwnSeedOffsets) {
    // wiggle depends on the seed, so each value shows which seed it was read with.
    const auto wiggly = [] {
        AnimProp1 p = AnimProp1::constant(50);
        p.expression = "wiggle(3, 40)";
        return p;
    };
    TextAnimator a;
    a.positionX = wiggly(), a.positionY = wiggly(), a.opacity = wiggly(), a.scale = wiggly();
    a.rangeStart = wiggly(), a.rangeEnd = wiggly(), a.rangeOffset = wiggly();
    const double seed = 0.37, time = 1.3;
    // A single animator gives a single set of values.
    const AnimatorValues v = evaluateAnimators({a}, time, seed).at(0);
    const auto at = [&](double offset) { return evaluateProp(wiggly(), time, seed + offset); };
    // The expected seed offsets are 1 and 2 for position, 3 for opacity, 4 for scale, and 11–13
    // for start, end and offset. Opacity, scale and the range values are divided by 100.
    EXPECT_DOUBLE_EQ(v.x, at(1));
    EXPECT_DOUBLE_EQ(v.y, at(2));
    EXPECT_DOUBLE_EQ(v.opacity, at(3) / 100);
    EXPECT_DOUBLE_EQ(v.scale, at(4) / 100);
    EXPECT_DOUBLE_EQ(v.start, at(11) / 100);
    EXPECT_DOUBLE_EQ(v.end, at(12) / 100);
    EXPECT_DOUBLE_EQ(v.offset, at(13) / 100);
    // Different values for x and y show that the seed offsets really change the wiggle output.
    EXPECT_NE(v.x, v.y) << "the offsets differ, so do the values";
}

}  // namespace text_animators_tests
}  // namespace kavren::Raster
