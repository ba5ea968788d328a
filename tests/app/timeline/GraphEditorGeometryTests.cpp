/*
 * Checks the plain geometry the graph editor draws from one animated property: the value band, the
 * sampled curve, the key squares and hit testing by time. graphGeometry takes a property, a
 * duration and either a width and height or a plot rectangle. It returns a GraphGeometry whose yAt
 * maps a value into the band, whose curve holds kGraphSamples points from edge to edge, and whose
 * keys are sorted by time, with nearestKey picking one by x. graphPlotBand, graphDuration,
 * graphTitle and graphAnimatable supply the rectangle, the drawn duration, the heading and the
 * property a track shows.
 */
#include "app/timeline/GraphEditorGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/animation/Evaluate.h"
#include "tests/support/Keys.h"
#include "tests/support/NonFinite.h"

namespace kavren::timeline {
namespace graph_editor_geometry_tests {

using kavren::testing::key;

// Static value 5, keys 10, 20, 30 at 0.5, 1.5 and 3 seconds, stored in that order.
AnimProp1 keyed(std::vector<AnimProp1::Key> keys = {key(0.5, 10), key(1.5, 20), key(3.0, 30)}) {
    // Starting from a constant keeps the static value 5 in the band even after keys are added,
    // which the band cases rely on.
    AnimProp1 anim = AnimProp1::constant(5);
    anim.keyframes = std::move(keys);
    return anim;
}

TEST(GraphEditorGeometry, TheBandSpansTheKeysAndTheStaticValueTenEitherSide) {
    struct Case {
        const char* name;
        AnimProp1 anim;
        double lo, hi;
    };
    // Each band is the least and greatest of the keys and the static value, widened by 10: for the
    // default keys, min(5, 10) - 10 = -5 and max(5, 30) + 10 = 40.
    const std::vector<Case> cases{
        {"no keys: the static value alone", AnimProp1::constant(5), -5, 15},
        {"keys above the static value", keyed(), -5, 40},
        {"the static value below every key still counts", keyed({key(1, 100), key(2, 120)}), -5, 130},
        {"negative keys", keyed({key(1, -50)}), -60, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphGeometry g = graphGeometry(c.anim, 4, 400, 140);
        EXPECT_DOUBLE_EQ(g.lo, c.lo);
        EXPECT_DOUBLE_EQ(g.hi, c.hi);
        // The band fills the area's height with y growing downward, so the low edge lands at 140
        // and the high edge at 0.
        EXPECT_DOUBLE_EQ(g.yAt(c.lo), 140);
        EXPECT_DOUBLE_EQ(g.yAt(c.hi), 0);
    }
}

TEST(GraphEditorGeometry, AFlatTrackIsAHorizontalLineAtMidHeightAcrossTheWholeWidth) {
    const GraphGeometry g = graphGeometry(AnimProp1::constant(5), 4, 400, 140);
    // 81 samples give 80 equal steps, so sample 40 lies at 40/80 of 400, which is x 200, and the
    // end samples sit on both edges.
    ASSERT_EQ(g.curve.size(), std::size_t(kGraphSamples));
    EXPECT_EQ(kGraphSamples, 81);
    // A band of -5 to 15 puts the value 5 at its middle, half of 140.
    for (const QPointF& p : g.curve) EXPECT_DOUBLE_EQ(p.y(), 70);
    EXPECT_DOUBLE_EQ(g.curve.front().x(), 0);
    EXPECT_DOUBLE_EQ(g.curve[40].x(), 200);
    EXPECT_DOUBLE_EQ(g.curve.back().x(), 400);
    EXPECT_TRUE(g.keys.empty());
    // With no keys there is nothing to hit, so nearestKey gives no index wherever the click lands.
    EXPECT_FALSE(g.nearestKey(200).has_value());
}

TEST(GraphEditorGeometry, TheCurveSamplesTheTrackWithSeedZero) {
    AnimProp1 anim = keyed();
    const GraphGeometry g = graphGeometry(anim, 4, 400, 140);
    // Before the first key the first key's value; halfway between 1.5 (20) and 3 (30) at t = 2.25.
    EXPECT_DOUBLE_EQ(g.curve[0].y(), g.yAt(10));
    // Sample 45 is at t = 45 × 4 / 80 = 2.25 seconds.
    EXPECT_NEAR(g.curve[45].y(), g.yAt(25), 1e-9);
    // A wiggle depends on its seed: the samples are the seed-0 ones.
    anim.expression = "wiggle(3, 40)";
    const GraphGeometry w = graphGeometry(anim, 4, 400, 140);
    // Every eighth sample is checked against the property evaluated directly with seed 0 at t = i
    // × 0.05 seconds.
    for (int i = 0; i < kGraphSamples; i += 8) {
        SCOPED_TRACE(i);
        const double t = i * 4.0 / 80;
        EXPECT_DOUBLE_EQ(w.curve[std::size_t(i)].y(), w.yAt(evaluateProp(anim, t, 0)));
    }
    // Seeds 0 and 1 give different values here, so the match above would fail if the curve were
    // drawn with seed 1.
    EXPECT_NE(evaluateProp(anim, 1.3, 0), evaluateProp(anim, 1.3, 1));
}

TEST(GraphEditorGeometry, AnExpressionDrawsOutsideTheBandItDoesNotWiden) {
    AnimProp1 anim = keyed();
    anim.expression = "value + 1000";
    // The band comes from the keys and the static value alone, so it stays -5 to 40 while the
    // curve at t = 2 is over 1000 and plots above the area's top, at a y below 0.
    const GraphGeometry g = graphGeometry(anim, 4, 400, 140);
    EXPECT_DOUBLE_EQ(g.lo, -5);
    EXPECT_DOUBLE_EQ(g.hi, 40);
    EXPECT_LT(g.curve[40].y(), 0);
    // The squares keep the keys' own values.
    EXPECT_NEAR(g.keys[0].centre.y(), (1 - 15.0 / 45) * 140, 1e-9);
}

TEST(GraphEditorGeometry, KeysAreSquaresAtTheirTimeAndValueInTimeOrder) {
    const AnimProp1::Key late = key(3.0, 30), early = key(0.5, 10), same1 = key(1.5, 20), same2 = key(1.5, 25);
    // The keys are passed out of time order, with two at 1.5 s, to check both the sorting and its
    // stability.
    const GraphGeometry g = graphGeometry(keyed({late, same1, early, same2}), 4, 400, 140);
    ASSERT_EQ(g.keys.size(), 4u);
    EXPECT_EQ(g.keys[0].id, early.id);
    EXPECT_EQ(g.keys[1].id, same1.id);  // equal times keep their stored order
    EXPECT_EQ(g.keys[2].id, same2.id);
    EXPECT_EQ(g.keys[3].id, late.id);
    // Band −5 … 40: value 10 lies 15/45 up from the bottom.
    EXPECT_DOUBLE_EQ(g.keys[0].centre.x(), 50);
    EXPECT_NEAR(g.keys[0].centre.y(), (1 - 15.0 / 45) * 140, 1e-9);
    // The square is 8 by 8 and centred on the key, so a key at x 50 starts at 46.
    const QRectF square = g.keys[0].square();
    EXPECT_DOUBLE_EQ(square.left(), 46);
    EXPECT_NEAR(square.top(), g.keys[0].centre.y() - 4, 1e-9);
    EXPECT_DOUBLE_EQ(square.width(), 8);
    EXPECT_DOUBLE_EQ(square.height(), 8);
    // 3 s of 4 across 400 gives x 300.
    EXPECT_DOUBLE_EQ(g.keys[3].centre.x(), 300);
}

TEST(GraphEditorGeometry, KeysAtTheBandsEdgesDrawWholeInsideTheArea) {
    // Keys at the start and the end, at the least and the greatest value: the band's four edges.
    const AnimProp1 anim = keyed({key(0, -1000), key(2, 1000), key(4, 10)});
    for (const QSizeF area : {QSizeF(400, 140), QSizeF(1080, 48), QSizeF(260, 60), QSizeF(20, 12)}) {
        SCOPED_TRACE(std::to_string(area.width()) + "x" + std::to_string(area.height()));
        // graphPlotBand insets the area by 4 on every side, half a square, so a square centred on
        // any edge of the band still fits in the area.
        const QRectF band = graphPlotBand(area);
        EXPECT_EQ(band, QRectF(4, 4, area.width() - 8, area.height() - 8));
        const GraphGeometry g = graphGeometry(anim, 4, band);
        ASSERT_EQ(g.keys.size(), 3u);
        for (const GraphKeyMark& k : g.keys) EXPECT_TRUE(QRectF(QPointF(0, 0), area).contains(k.square()));
        // The first key, at time 0, sits on x 4, so its square's left edge is the area's 0; the
        // last key's square likewise reaches the area's right edge.
        EXPECT_DOUBLE_EQ(g.keys[0].square().left(), 0);
        EXPECT_DOUBLE_EQ(g.keys[2].square().right(), area.width());
        // The band spans -1010 to 1010: its margin of 10 is far less than half a square.
        EXPECT_DOUBLE_EQ(g.yAt(g.hi), 4);
        EXPECT_DOUBLE_EQ(g.yAt(g.lo), area.height() - 4);
        EXPECT_DOUBLE_EQ(g.curve.front().x(), 4);
        EXPECT_DOUBLE_EQ(g.curve.back().x(), area.width() - 4);
        // The nearest key counts from the band's own left edge.
        EXPECT_EQ(g.nearestKey(4), std::optional<std::size_t>(0));
        EXPECT_EQ(g.nearestKey(area.width() - 4), std::optional<std::size_t>(2));
    }
}

TEST(GraphEditorGeometry, AShortCompositionIsDrawnOverATenthOfASecond) {
    struct Case {
        const char* name;
        double duration, drawn;
    };
    // The drawn duration is never less than 0.1 s; zero and NaN fall back to that floor too.
    const std::vector<Case> cases{
        {"four seconds", 4, 4}, {"exactly the floor", 0.1, 0.1}, {"one frame at 25", 0.04, 0.1},
        {"zero", 0, 0.1},       {"not a number", kNaN, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second key, at 0.05 s, lies inside every drawn duration, even the floor.
        const GraphGeometry g = graphGeometry(keyed({key(0, 0), key(0.05, 100)}), c.duration, 400, 140);
        EXPECT_DOUBLE_EQ(g.duration, c.drawn);
        // The curve always spans the full width.
        EXPECT_DOUBLE_EQ(g.curve.back().x(), 400);
    }
    // graphDuration reads the composition's duration with the same floor, and gives 1 s when there
    // is no composition.
    Composition comp = Composition::make("Short", 64, 36, 25, 4);
    EXPECT_DOUBLE_EQ(graphDuration(&comp), 4);
    comp.duration = 0.04;
    EXPECT_DOUBLE_EQ(graphDuration(&comp), 0.1);
    EXPECT_DOUBLE_EQ(graphDuration(nullptr), 1);
}

TEST(GraphEditorGeometry, TheNearestKeyInTimeWinsTiesGoToTheEarlier) {
    // Keys at x 50, 150 and 300 in a 400-wide area over 4 seconds; stored out of time order.
    const AnimProp1::Key a = key(1.5, 20), b = key(0.5, 10), c = key(3.0, 30);
    // The keys are stored a, c, b but hit-tested in time order b, a, c, at x 50, 150 and 300.
    const GraphGeometry g = graphGeometry(keyed({a, c, b}), 4, 400, 140);
    struct Case {
        const char* name;
        double x;
        Uuid expected;
    };
    // The midpoint of x 50 and 150 is 100, which goes to the earlier key. 225 is the midpoint of
    // 150 and 300 and also goes to the earlier key, a. Points left of the first key or right of
    // the last clamp to that key.
    const std::vector<Case> cases{
        {"left of every key", -50, b.id},
        {"on the first key", 50, b.id},
        {"just before halfway", 99, b.id},
        {"halfway: the earlier key", 100, b.id},
        {"just past halfway", 101, a.id},
        {"halfway between the later two", 225, a.id},
        {"far to the right: the last key", 5000, c.id},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        const auto index = g.nearestKey(cs.x);
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(g.keys[*index].id, cs.expected);
    }
}

TEST(GraphEditorGeometry, OfTwoKeysAtOneTimeTheFirstStoredIsNearest) {
    const AnimProp1::Key first = key(2, 10), second = key(2, 40);
    for (double x : {0.0, 200.0, 390.0}) {
        SCOPED_TRACE(x);
        // Both keys sit at x 200, so each x is equally near both, and the stable order keeps the
        // first stored.
        const GraphGeometry g = graphGeometry(keyed({first, second}), 4, 400, 140);
        EXPECT_EQ(g.keys[*g.nearestKey(x)].id, first.id);
    }
}

TEST(GraphEditorGeometry, TitlesAndWhatACameraTrackShowsWithoutACamera) {
    // With the flag set, rotation is titled Z Rotation, while position X keeps its own name.
    EXPECT_EQ(graphTitle(TrackProp::transform(PropID::rotation), false), QStringLiteral("Rotation"));
    EXPECT_EQ(graphTitle(TrackProp::transform(PropID::rotation), true), QStringLiteral("Z Rotation"));
    EXPECT_EQ(graphTitle(TrackProp::transform(PropID::positionX), true), QStringLiteral("Position X"));
    EXPECT_EQ(graphTitle(TrackProp::cameraZoom(), false), QStringLiteral("Zoom"));

    Layer layer;
    layer.setAnim(PropID::positionX, keyed());
    EXPECT_EQ(graphAnimatable(layer, TrackProp::transform(PropID::positionX)), layer.anim(PropID::positionX));
    // Camera zoom on a layer without a camera gives a constant 0 rather than any of the layer's
    // transform properties.
    const AnimProp1 none = graphAnimatable(layer, TrackProp::cameraZoom());
    EXPECT_EQ(none, AnimProp1::constant(0));
    const GraphGeometry g = graphGeometry(none, 4, 400, 140);
    EXPECT_DOUBLE_EQ(g.curve[20].y(), 70);  // flat in the middle of −10 … 10
    EXPECT_TRUE(g.keys.empty());
}

}  // namespace graph_editor_geometry_tests
}  // namespace kavren::timeline
