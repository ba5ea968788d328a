/*
 * Table-driven checks of the pipeline's pure rules: whether a layer takes part in a frame at a
 * time, solo and adjustment switches, draft quality, raster sizing, time inside a precomp, the
 * motion-blur shutter and smear, and depth-of-field blur. Each test lists rows of inputs with the
 * expected result and calls the function once per row. SCOPED_TRACE names the row that fails.
 */
#include "app/render/pipeline/PipelineRules.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PipelineTestSupport.h"
#include "model/project/LayerFactories.h"
#include "tests/support/NonFinite.h"

namespace kavren::pipeline {
namespace pipeline_rules_tests {

TEST(Gate, TolerancesSoloAndMatteRules) {
    const Composition comp = test::smallComp(32, 32);
    // Every row copies this solid, alive from 1 s up to 2 s, and changes only visibility, solo and
    // kind.
    Layer base = LayerFactory::solid("S", comp, RGBA::white, std::nullopt, std::nullopt);
    base.inPoint = 1;
    base.outPoint = 2;
    struct Row {
        std::string name;
        double time;
        bool visible, solo, anySolo, asMatte;
        LayerKind kind;
        bool expected;
    };
    // The rows fix a tolerance between 5e-8 s and 2e-7 s by which a drawn layer both starts and
    // stops early: 1 − 5e-8 is already in, while 2 − 5e-8 is already out. As a matte the window is
    // exact, from the in point up to but not including the out point, and solo is ignored. Hidden
    // layers, nulls, cameras and lights never pass.
    const std::vector<Row> rows{
        {"inside", 1.5, true, false, false, false, LayerKind::solid, true},
        {"at the in point", 1.0, true, false, false, false, LayerKind::solid, true},
        {"in point 5e-8 s later", 1.0 - 5e-8, true, false, false, false, LayerKind::solid, true},
        {"in point 2e-7 s later", 1.0 - 2e-7, true, false, false, false, LayerKind::solid, false},
        {"at the out point", 2.0, true, false, false, false, LayerKind::solid, false},
        {"5e-8 s before the out point", 2.0 - 5e-8, true, false, false, false, LayerKind::solid, false},
        {"2e-7 s before the out point", 2.0 - 2e-7, true, false, false, false, LayerKind::solid, true},
        {"hidden", 1.5, false, false, false, false, LayerKind::solid, false},
        {"not soloed while others are", 1.5, true, false, true, false, LayerKind::solid, false},
        {"soloed", 1.5, true, true, true, false, LayerKind::solid, true},
        {"null object", 1.5, true, true, true, false, LayerKind::nullObject, false},
        {"camera", 1.5, true, false, false, false, LayerKind::camera, false},
        {"light as matte", 1.5, true, false, false, true, LayerKind::light, false},
        {"matte at the in point", 1.0, true, false, false, true, LayerKind::solid, true},
        {"matte 5e-8 s before the in point", 1.0 - 5e-8, true, false, false, true, LayerKind::solid, false},
        {"matte just before the out point", 2.0 - 1e-9, true, false, false, true, LayerKind::solid, true},
        {"matte at the out point", 2.0, true, false, false, true, LayerKind::solid, false},
        {"matte ignores solo", 1.5, true, false, true, true, LayerKind::solid, true},
        {"hidden matte", 1.5, false, false, false, true, LayerKind::solid, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Layer l = base;
        l.visible = row.visible;
        l.solo = row.solo;
        l.kind = row.kind;
        EXPECT_EQ(passesGate(l, row.time, row.anySolo, row.asMatte), row.expected);
    }
}

TEST(Gate, AnySoloCountsVisualLayersOnly) {
    Composition comp = test::smallComp(32, 32);
    // At first only the null is soloed, and nulls are not counted, so no solo is in force yet.
    comp.layers = {LayerFactory::null("N", comp), LayerFactory::solid("S", comp, RGBA::white, 8.0, 8.0)};
    comp.layers[0].solo = true;
    EXPECT_FALSE(anySolo(comp));
    comp.layers[1].solo = true;
    comp.layers[1].visible = false;  // a hidden soloed layer still hides the others
    EXPECT_TRUE(anySolo(comp));
}

TEST(Adjustment, SwitchAndKind) {
    struct Row {
        std::string name;
        LayerKind kind;
        std::optional<bool> flag;
        bool acts, switchedOff;
    };
    // An adjustment layer acts unless its switch is explicitly off; the other kinds here act only
    // with the switch on. Switched off is reported only for the adjustment with the flag false,
    // not for a solid with the same flag.
    const std::vector<Row> rows{
        {"adjustment, switch absent", LayerKind::adjustment, std::nullopt, true, false},
        {"adjustment, switch on", LayerKind::adjustment, true, true, false},
        {"adjustment, switch off", LayerKind::adjustment, false, false, true},
        {"footage, switch on", LayerKind::footage, true, true, false},
        {"solid, switch absent", LayerKind::solid, std::nullopt, false, false},
        {"solid, switch off", LayerKind::solid, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Layer l;
        l.kind = row.kind;
        l.adjustmentOn = row.flag;
        EXPECT_EQ(actsAsAdjustment(l), row.acts);
        EXPECT_EQ(isSwitchedOffAdjustment(l), row.switchedOff);
    }
}

TEST(SourceExact, DraftQualityTurnsExactnessOff) {
    struct Row {
        std::optional<bool> draft;
        bool exact, expected;
    };
    // Exactness survives only when the caller asks for it and draft quality is not true; an absent
    // flag counts as false.
    for (const Row& row : std::vector<Row>{{std::nullopt, true, true},
                                           {false, true, true},
                                           {true, true, false},
                                           {std::nullopt, false, false},
                                           {true, false, false}}) {
        Layer l;
        l.draftQuality = row.draft;
        EXPECT_EQ(sourceExact(l, row.exact), row.expected);
    }
}

TEST(RasterDims, RoundsHalfAwayFromZeroAndRefusesAbsurdSizes) {
    struct Row {
        std::string name;
        PixelSize size;
        std::optional<RasterDims> expected;
    };
    // Halves round away from zero (10.5 to 11), and a positive size under one still gives one
    // pixel (0.2 to 1). The limit 32768 is inclusive: 32768.5 rounds to 32769 and is refused, as
    // are infinite and NaN sizes.
    const std::vector<Row> rows{
        {"whole", {200, 100}, RasterDims{200, 100}},
        {"halves round up", {10.5, 0.5}, RasterDims{11, 1}},
        {"below a half", {10.49, 0.2}, RasterDims{10, 1}},
        {"at the limit", {32768, 1}, RasterDims{32768, 1}},
        {"over the limit", {32768.5, 1}, std::nullopt},
        {"huge", {1e12, 1}, std::nullopt},
        {"infinite", {1, kInf}, std::nullopt},
        {"not a number", {kNaN, 10}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rasterDims(row.size), row.expected);
    }
}

TEST(PrecompTime, StretchClampAndFrameSnapping) {
    struct Row {
        std::string name;
        double stretch, start, time;
        double duration, fps;
        bool preserve;
        double expected;
    };
    // The rows fit local = (time − start) × 100 / stretch: 200 % from 1 s at time 4 gives 3 / 2 =
    // 1.5, and −100 % from 3 s at time 1 gives (1 − 3) / −1 = 2. Results below 0 clamp to 0; past
    // the end they hold 0.0001 s before it. With preserveFrameRate the time snaps to the nested
    // rate: 0.51 × 30 = 15.3 gives frame 15, 0.5 s, and 0.52 gives 15.6, frame 16. At 0.99 s, 29.7
    // rounds to frame 30, which would reach the 1 s end, so frame 29 is used.
    const std::vector<Row> rows{
        {"plain", 100, 0, 1.25, 4, 30, false, 1.25},
        {"stretch 200 % from 1 s", 200, 1, 4, 4, 30, false, 1.5},
        {"stretch 0 holds source time 0", 0, 1, 3, 4, 30, false, 0},
        {"stretch below a millionth", 1e-5, 0, 3, 4, 30, false, 0},
        {"negative stretch plays backwards", -100, 3, 1, 4, 30, false, 2},
        {"before the start clamps to 0", 100, 2, 1, 4, 30, false, 0},
        {"beyond the end shows the last moment", 100, 0, 9, 4, 30, false, 4 - 0.0001},
        {"snapped to the nearest frame", 100, 0, 0.51, 4, 30, true, 0.5},
        {"snapped up to the next frame", 100, 0, 0.52, 4, 30, true, 16.0 / 30},
        {"held at the end: the last frame, never the end", 100, 0, 9, 1, 30, true, 29.0 / 30},
        {"last half frame: the last frame", 100, 0, 0.99, 1, 30, true, 29.0 / 30},
        {"a frame exactly before a longer end", 100, 0, 9, 1.01, 30, true, 1.0},
        {"snapping with a slow rate", 100, 0, 2.6, 4, 1, true, 3},
        {"slow rate held at the end", 100, 0, 9, 4, 1, true, 3},
        {"NaN stretch counts as time 0", kNaN, 0, 2, 4, 30, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Composition nested = test::smallComp(16, 16, RGBA::black, row.duration, row.fps);
        nested.duration = row.duration;
        nested.preserveFrameRate = row.preserve;
        Layer l;
        l.kind = LayerKind::precomp;
        l.timeStretch = row.stretch;
        l.startTime = row.start;
        const double got = precompLocalTime(l, nested, row.time);
        EXPECT_NEAR(got, row.expected, 1e-12);
        // Whatever the row, the result stays strictly below the nested duration.
        EXPECT_LT(got, row.duration);
    }
}

TEST(PrecompTime, DegenerateDurationsGiveTimeZero) {
    Composition nested = test::smallComp(16, 16);
    Layer l;
    // Each of these durations leaves no room above time 0: even 0.00005 s is shorter than the
    // 0.0001 s held back from the end.
    for (const double d : {0.00005, -1.0, kNaN}) {
        SCOPED_TRACE(d);
        nested.duration = d;
        EXPECT_EQ(precompLocalTime(l, nested, 2), 0);
    }
}

TEST(MotionBlur, ShutterInterval) {
    Composition comp = test::smallComp(32, 32, RGBA::black, 4, 25);
    // At 25 fps the shutter spans 0.25 / 25 = 0.01 s either side of the frame time, 0.02 s in all,
    // which is half a frame.
    const Shutter s = shutterInterval(comp, 2);
    EXPECT_DOUBLE_EQ(s.open, 2 - 0.25 / 25);
    EXPECT_DOUBLE_EQ(s.close, 2 + 0.25 / 25);
    comp.fps = 0.5;  // rates below 1 count as 1
    // With the rate raised to 1, the width is 2 × 0.25 / 1 = 0.5 s.
    EXPECT_DOUBLE_EQ(shutterInterval(comp, 0).close - shutterInterval(comp, 0).open, 0.5);
}

TEST(MotionBlur, SmearLengthThresholdCapAndDirection) {
    struct Row {
        std::string name;
        Vec2 p0, p1;
        std::int64_t samples;
        std::optional<double> radius, angle;
    };
    const double pi = std::numbers::pi;
    // The rows fit radius = length × samples / 32, capped at 70: 40 px gives 20 at 16 samples and
    // 10 at 8, and −5 samples counts as 1, so 64 px gives 2. Under 0.6 px at 16 samples there is
    // no smear; 0.6 px gives 0.3. Angles follow the engine's upward y axis, so moving down the
    // screen is −π/2.
    const std::vector<Row> rows{
        {"no motion", {5, 5}, {5, 5}, 16, std::nullopt, std::nullopt},
        {"under 0.6 px with 16 samples", {0, 0}, {0.59, 0}, 16, std::nullopt, std::nullopt},
        {"0.6 px with 16 samples", {0, 0}, {0.6, 0}, 16, 0.3, 0.0},
        {"plain length with 16 samples", {0, 0}, {40, 0}, 16, 20, 0.0},
        {"samples scale the length", {0, 0}, {40, 0}, 8, 10, 0.0},
        {"samples below 1 count as 1", {0, 0}, {64, 0}, -5, 2, 0.0},
        {"capped at 70", {0, 0}, {1000, 0}, 16, 70, 0.0},
        {"infinite motion is capped", {0, 0}, {kInf, 0}, 16, 70, 0.0},
        {"down the screen is down in the engine", {0, 0}, {0, 10}, 16, 5, -pi / 2},
        {"leftwards", {10, 0}, {0, 0}, 16, 5, pi},
        {"not a number", {0, 0}, {kNaN, 0}, 16, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto smear = smearBetween(row.p0, row.p1, row.samples);
        // A missing smear must match a missing expected radius; such rows stop here.
        ASSERT_EQ(smear.has_value(), row.radius.has_value());
        if (!smear) continue;
        EXPECT_NEAR(smear->radius, *row.radius, 1e-9);
        // Compared as a direction: −π and π are the same one.
        EXPECT_NEAR(std::cos(smear->angle), std::cos(*row.angle), 1e-12);
        EXPECT_NEAR(std::sin(smear->angle), std::sin(*row.angle), 1e-12);
    }
}

TEST(MotionBlur, MovingLayerSmearsAlongItsPath) {
    Composition comp = test::smallComp(200, 100, RGBA::black, 4, 25);
    Layer l = LayerFactory::solid("S", comp, RGBA::white, 10.0, 10.0);
    l.positionX.upsertKey(0, 0, KeyInterpolation::linear);
    l.positionX.upsertKey(4, 400, KeyInterpolation::linear);  // 100 px/s
    comp.layers = {l};
    const CameraFrame cam = cameraFrame(comp, 1);
    const auto smear = motionSmear(l, comp, 1, cam);
    ASSERT_TRUE(smear);
    // 180° at 25 fps: open 0.02 s, 2 px of travel, half of it.
    EXPECT_NEAR(smear->radius, 1.0, 1e-9);
    EXPECT_NEAR(smear->angle, 0.0, 1e-12);

    Layer still = LayerFactory::solid("S", comp, RGBA::white, 10.0, 10.0);
    // A solid without position keys does not move, so it gets no smear.
    EXPECT_FALSE(motionSmear(still, comp, 1, cam));
}

TEST(DepthOfField, BlurGrowsAwayFromFocusAndIsCapped) {
    struct Row {
        std::string name;
        double depth, focus, aperture, expected;
    };
    // The rows fit blur = 36 × |depth − focus| / max(focus, 1) / aperture, capped at 28. For
    // example, 500 against a focus of 1000 at 3.6 gives 36 × 0.5 / 3.6 = 5, and a focus of 0.25
    // counts as 1, giving 36 × 0.25 / 36 = 0.25. A NaN depth gives no blur.
    const std::vector<Row> rows{
        {"at the focus distance", 1000, 1000, 5.6, 0}, {"behind the focus", 1500, 1000, 3.6, 5},
        {"in front of the focus", 500, 1000, 3.6, 5},  {"small focus distances count as 1", 0.5, 0.25, 36, 0.25},
        {"capped at 28", 100000, 1000, 1, 28},         {"not a number", kNaN, 1000, 5.6, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(depthOfFieldBlur(row.depth, row.focus, row.aperture), row.expected, 1e-12);
    }
}

}  // namespace pipeline_rules_tests
}  // namespace kavren::pipeline
