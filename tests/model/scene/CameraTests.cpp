/*
 * Checks how a composition's camera is chosen and built, and how points and layers are projected
 * through it. cameraFrame takes the first visible camera layer whose in and out points cover the
 * time. It floors its lens values and evaluates each with its own seed offset. A two-node camera
 * aims at its point of interest, and a one-node camera follows its orientation and rotations.
 * Otherwise cameraFrame falls back to defaultCamera. projectPoint maps a world point to image
 * pixels through that frame, and layerQuad, layerDepth, layerNormal and layerLocalPoint are
 * checked against it.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "model/animation/Evaluate.h"
#include "model/scene/Camera.h"
#include "model/scene/LayerTransform.h"
#include "model/scene/SeedOffsets.h"
#include "tests/support/NonFinite.h"

namespace kavren {
namespace camera_tests {

using namespace scenetest;

// One component of a unit vector lying at 45° between two axes, as in the off-axis aims below.
const double kHalfRoot2 = std::sqrt(0.5);

// A 3D camera layer at `position` (anchor 0) aiming at `poi`, with every lens value constant.
Layer cameraLayer(CameraNodeType type, Vec3 position, Vec3 poi = {0, 0, 0}, double zoom = 1000) {
    Layer layer = sceneLayer(LayerKind::camera, true, "camera");
    setPosition(layer, position.x, position.y, position.z);
    CameraSettings settings(type, zoom, 50, zoom, 0, 0);
    settings.pointOfInterestX = c(poi.x);
    settings.pointOfInterestY = c(poi.y);
    settings.pointOfInterestZ = c(poi.z);
    layer.camera = settings;
    return layer;
}

// Keeps everything the fixture composition sets and swaps in the given layers.
Composition compWith(std::vector<Layer> layers) {
    Composition comp = sceneComp();
    comp.layers = std::move(layers);
    return comp;
}

::testing::AssertionResult axesNear(const CameraFrame& f, Vec3 right, Vec3 down, Vec3 forward) {
    // Compares each axis within 1e-12 and names the first one that misses, so a failure says
    // whether right, down or forward is off.
    for (const auto& [name, actual, expected] : {std::tuple{"right", f.right, right}, std::tuple{"down", f.down, down},
                                                 std::tuple{"forward", f.forward, forward}}) {
        if (auto r = near(actual, expected, 1e-12); !r) return r << " for " << name;
    }
    return ::testing::AssertionSuccess();
}

TEST(DefaultCamera, FiftyMillimetreLensCentredOnTheComposition) {
    const CameraFrame f = defaultCamera(sceneComp(1920, 1080));
    // 1920 × 1.3888… ≈ 2666.67 is the eye's distance from the layer plane. With zoom equal to that
    // distance, a point at z = 0 projects onto its own pixel position.
    const double z = 1920 * 1.3888888888888888;
    EXPECT_NEAR(z, 2666.6666666666665, 1e-9);
    // The eye sits over the frame centre, z in front of the plane at negative z, with unrotated
    // axes, lens values z, z and 16, and depth of field off.
    EXPECT_EQ(f, (CameraFrame{{960, 540, -z}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, z, z, 16, false}));
}

TEST(CameraFrame, FallsBackToTheDefaultCamera) {
    struct Case {
        const char* name;
        std::function<void(Layer&)> change;
    };
    // Each change makes the layer unusable at time 2. An out point equal to the time already
    // counts as outside.
    const std::vector<Case> cases = {
        {"hidden", [](Layer& l) { l.visible = false; }},
        {"out point equals the time", [](Layer& l) { l.outPoint = 2; }},
        {"in point after the time", [](Layer& l) { l.inPoint = 2.5; }},
        {"not a camera layer", [](Layer& l) { l.kind = LayerKind::nullObject; }},
        {"no settings", [](Layer& l) { l.camera.reset(); }},
    };
    const Composition empty = sceneComp();
    // A composition with no layers also gets the default camera.
    EXPECT_EQ(cameraFrame(empty, 2), defaultCamera(empty));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Layer cam = cameraLayer(CameraNodeType::oneNode, {1, 2, 3}, {}, 700);
        row.change(cam);
        const Composition comp = compWith({cam});
        EXPECT_EQ(cameraFrame(comp, 2), defaultCamera(comp));
    }
}

TEST(CameraFrame, FirstActiveCameraWinsEvenWithoutSettings) {
    Layer upper = cameraLayer(CameraNodeType::oneNode, {0, 0, -500}, {}, 500);
    Layer lower = cameraLayer(CameraNodeType::oneNode, {0, 0, -900}, {}, 900);
    // The upper layer in the list wins, and hiding it lets the lower camera through.
    EXPECT_EQ(cameraFrame(compWith({upper, lower}), 0).zoom, 500);
    upper.visible = false;
    EXPECT_EQ(cameraFrame(compWith({upper, lower}), 0).zoom, 900);
    upper.visible = true;
    upper.camera.reset();
    const Composition comp = compWith({upper, lower});
    // A visible camera layer without settings still ends the search: the result is the default
    // camera, not the lower camera's zoom of 900.
    EXPECT_EQ(cameraFrame(comp, 0), defaultCamera(comp));
}

TEST(CameraFrame, LensValuesAreFloored) {
    struct Case {
        const char* name;
        double zoom, focus, aperture;
        double expectZoom, expectFocus, expectAperture;
    };
    // Zoom and focus distance are floored at 1 and aperture at 0.1. Zero, negative and NaN inputs
    // all land on the floor, and depth of field is carried over unchanged.
    const std::vector<Case> cases = {
        {"in range", 800, 1200, 2.8, 800, 1200, 2.8},
        {"zeros", 0, 0, 0, 1, 1, 0.1},
        {"negative", -50, -1, -3, 1, 1, 0.1},
        {"NaN", kNaN, kNaN, kNaN, 1, 1, 0.1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Layer cam = cameraLayer(CameraNodeType::oneNode, {0, 0, -100});
        cam.camera->zoom = c(row.zoom);
        cam.camera->focusDistance = c(row.focus);
        cam.camera->aperture = c(row.aperture);
        cam.camera->depthOfField = true;
        const CameraFrame f = cameraFrame(compWith({cam}), 0);
        EXPECT_EQ(f.zoom, row.expectZoom);
        EXPECT_EQ(f.focusDistance, row.expectFocus);
        EXPECT_EQ(f.aperture, row.expectAperture);
        EXPECT_TRUE(f.depthOfField);
    }
}

TEST(CameraFrame, AnimatedZoomToZeroReportsOne) {
    Layer cam = cameraLayer(CameraNodeType::twoNode, {0, 0, -100});
    cam.camera->zoom.upsertKey(0, 1000, KeyInterpolation::linear);
    cam.camera->zoom.upsertKey(1, 0, KeyInterpolation::linear);
    // Linear keys from 1000 at time 0 to 0 at time 1 give 500 halfway. At time 1 the raw 0 is
    // floored to 1.
    EXPECT_EQ(cameraFrame(compWith({cam}), 0.5).zoom, 500);
    EXPECT_EQ(cameraFrame(compWith({cam}), 1).zoom, 1);
}

TEST(CameraFrame, EachValueUsesItsOwnSeedOffset) {
    // Each camera value is paired with the seed offset it must be evaluated with. Roll uses the
    // layer's rotation offset 10, not a camera one.
    const std::vector<SeedOffsetCase> cases = {
        {"zoom", 21, 1000, [](Layer& l) -> AnimProp1& { return l.camera->zoom; }},
        {"focus distance", 22, 1000, [](Layer& l) -> AnimProp1& { return l.camera->focusDistance; }},
        {"aperture", 23, 50, [](Layer& l) -> AnimProp1& { return l.camera->aperture; }},
        {"point of interest X", 24, 300, [](Layer& l) -> AnimProp1& { return l.camera->pointOfInterestX; }},
        {"point of interest Y", 25, 300, [](Layer& l) -> AnimProp1& { return l.camera->pointOfInterestY; }},
        {"point of interest Z", 26, 300, [](Layer& l) -> AnimProp1& { return l.camera->pointOfInterestZ; }},
        {"roll", 10, 0, [](Layer& l) -> AnimProp1& { return l.rotation; }},
    };
    expectOwnSeedOffsets(
        cases,
        [] {
            return cameraLayer(CameraNodeType::twoNode, {0, 0, -1000}, {100, 50, 0});
        },
        2, 30, 0.83, [](const Layer& l) { return cameraFrame(compWith({l}), 0.83); });
    // Checking the first and last camera offsets ties the named constants to the table above.
    EXPECT_EQ(seedOffset::cameraZoom, 21);
    EXPECT_EQ(seedOffset::cameraPointOfInterestZ, 26);
}

TEST(CameraFrame, TwoNodeAimsAtAnOffAxisPointOfInterest) {
    // Aiming from (0, 0, −1000) at (1000, 0, 0) makes forward (√½, 0, √½). Right stays horizontal
    // at (√½, 0, −√½), and down stays +y.
    const Layer cam = cameraLayer(CameraNodeType::twoNode, {0, 0, -1000}, {1000, 0, 0}, 800);
    const CameraFrame f = cameraFrame(compWith({cam}), 0);
    EXPECT_EQ(f.position, (Vec3{0, 0, -1000}));
    EXPECT_TRUE(axesNear(f, {kHalfRoot2, 0, -kHalfRoot2}, {0, 1, 0}, {kHalfRoot2, 0, kHalfRoot2}));

    // The point of interest lands on the image centre; an offset along right and down lands
    // zoom ÷ depth times as far from it.
    const double depth = 1000 * std::sqrt(2.0);
    const Vec3 poi{1000, 0, 0};
    EXPECT_TRUE(near(*projectPoint(poi, f, 1920, 1080, true), {960, 540}));
    const Vec3 offset = poi + f.right * 100 + f.down * -50;
    // 100 along right and 50 up at depth 1000√2 ≈ 1414.2 land at 960 + 800 × 100 / 1414.2 ≈
    // 1016.57 and 540 − 28.28 ≈ 511.72.
    EXPECT_TRUE(near(*projectPoint(offset, f, 1920, 1080, true), {960 + 800 * 100 / depth, 540 - 800 * 50 / depth}));
}

TEST(CameraFrame, TwoNodeLookingDownAndAcrossKeepsScreenUp) {
    const Vec3 eye{960, 540, -2000}, poi{1460, 40, 300};
    const CameraFrame f = cameraFrame(compWith({cameraLayer(CameraNodeType::twoNode, eye, poi)}), 0);
    const Vec3 forward = (poi - eye).normalized({0, 0, 1});
    EXPECT_TRUE(near(f.forward, forward, 1e-12));
    // The three axes must stay perpendicular and of unit length even when the camera aims down and
    // sideways at once.
    EXPECT_NEAR(f.right.dot(f.down), 0, 1e-12);
    EXPECT_NEAR(f.right.dot(f.forward), 0, 1e-12);
    EXPECT_NEAR(f.right.length(), 1, 1e-12);
    EXPECT_NEAR(f.down.length(), 1, 1e-12);
    EXPECT_NEAR(f.right.y, 0, 1e-12);  // no roll: the horizon stays level
    // A positive down.y keeps world +y pointing down the screen, so the image is not upside down.
    EXPECT_GT(f.down.y, 0);
    EXPECT_TRUE(near(*projectPoint(poi, f, 1920, 1080, true), {960, 540}));
}

TEST(CameraFrame, TwoNodeDegenerateAims) {
    struct Case {
        const char* name;
        Vec3 poi;
        Vec3 right, down, forward;
    };
    // When the aim has no horizontal part, right stays +x: looking up, down becomes +z, and
    // looking down it becomes −z. Aiming at its own position keeps the unrotated axes.
    const std::vector<Case> cases = {
        {"at its own position", {0, 0, -1000}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"straight up", {0, -500, -1000}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"straight down", {0, 500, -1000}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const Layer cam = cameraLayer(CameraNodeType::twoNode, {0, 0, -1000}, row.poi);
        EXPECT_TRUE(axesNear(cameraFrame(compWith({cam}), 0), row.right, row.down, row.forward));
    }
}

TEST(CameraFrame, TwoNodeRollTurnsTheImage) {
    // Zoom 1000 at distance 1000 draws the plane z = 0 at scale 1.
    Layer cam = cameraLayer(CameraNodeType::twoNode, {960, 540, -1000}, {960, 540, 0}, 1000);
    cam.rotation = c(90);
    cam.orientationY = c(40);  // a two-node camera ignores these
    cam.rotationX = c(25);
    const CameraFrame f = cameraFrame(compWith({cam}), 0);
    // Z rotation 90 turns right from +x to +y and down from +y to −x. The point 100 along +x is
    // therefore −100 along down and lands 100 pixels above the centre.
    EXPECT_TRUE(axesNear(f, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
    // Rolled a quarter turn clockwise, the world's +x shows above the centre.
    EXPECT_TRUE(near(*projectPoint({1060, 540, 0}, f, 1920, 1080, true), {960, 440}));
}

TEST(CameraFrame, TwoNodeParentCarriesPositionAndPointOfInterest) {
    struct Case {
        const char* name;
        Vec3 parentPosition;
        double parentRotationY;
        Vec3 position, forward;
    };
    // The parent carries both the camera and its point of interest. Moved 500 along x, the camera
    // still looks along +z. Turned 90° about Y, (0, 0, −1000) becomes (−1000, 0, 0), and the
    // camera looks along +x at the parent's origin.
    const std::vector<Case> cases = {
        {"moved", {500, 0, 0}, 0, {500, 0, -1000}, {0, 0, 1}},
        {"turned", {0, 0, 0}, 90, {-1000, 0, 0}, {1, 0, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Layer parent = sceneLayer(LayerKind::nullObject, true, "rig");
        setPosition(parent, row.parentPosition.x, row.parentPosition.y, row.parentPosition.z);
        parent.rotationY = c(row.parentRotationY);
        Layer cam = cameraLayer(CameraNodeType::twoNode, {0, 0, -1000}, {0, 0, 0});
        cam.parentID = parent.id;
        // The child comes before its parent in the list, so parent lookup cannot rely on layer
        // order.
        const CameraFrame f = cameraFrame(compWith({cam, parent}), 0);
        EXPECT_TRUE(near(f.position, row.position, 1e-9));
        EXPECT_TRUE(near(f.forward, row.forward, 1e-12));
    }
}

TEST(CameraFrame, OneNodeFollowsOrientationAndRotations) {
    struct Case {
        const char* name;
        double oX, oY, oZ, rX, rY, rZ, scale;
        Vec3 right, down, forward;
    };
    // c30 and s30 are cos 30° and sin 30°, the axis components for the roll row.
    const double c30 = std::cos(std::numbers::pi / 6), s30 = 0.5;
    const std::vector<Case> cases = {
        {"unrotated", 0, 0, 0, 0, 0, 0, 100, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"orientation Y 90 looks along +x", 0, 90, 0, 0, 0, 0, 100, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {"orientation Y then roll 90", 0, 90, 0, 0, 0, 90, 100, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {"X rotation 90 looks up", 0, 0, 0, 90, 0, 0, 100, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"roll 30", 0, 0, 0, 0, 0, 30, 100, {c30, s30, 0}, {-s30, c30, 0}, {0, 0, 1}},
        {"orientation X then Y rotation", 90, 0, 0, 0, 90, 0, 100, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
        {"scale does not stretch the axes", 0, 0, 0, 0, 0, 0, 250, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The point of interest is off axis: a one-node camera must not look at it.
        Layer cam = cameraLayer(CameraNodeType::oneNode, {100, 200, -700}, {5000, -3000, 0});
        setRotations(cam, row);
        cam.scaleX = cam.scaleY = cam.scaleZ = c(row.scale);
        const CameraFrame f = cameraFrame(compWith({cam}), 0);
        // A one-node camera keeps its own position and ignores the off-axis point of interest.
        EXPECT_EQ(f.position, (Vec3{100, 200, -700}));
        EXPECT_TRUE(axesNear(f, row.right, row.down, row.forward));
    }
}

TEST(CameraFrame, OneNodeTurnsWithItsParent) {
    Layer parent = sceneLayer(LayerKind::nullObject, true, "rig");
    parent.rotationY = c(90);
    Layer cam = cameraLayer(CameraNodeType::oneNode, {0, 0, -1000});
    cam.parentID = parent.id;
    const CameraFrame f = cameraFrame(compWith({cam, parent}), 0);
    // The parent's 90° Y turn moves (0, 0, −1000) to (−1000, 0, 0) and swings the view from +z to
    // +x.
    EXPECT_TRUE(near(f.position, {-1000, 0, 0}, 1e-9));
    EXPECT_TRUE(axesNear(f, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}));
}

TEST(ProjectPoint, DefaultCameraMapsTheLayerPlaneOneToOne) {
    const CameraFrame f = defaultCamera(sceneComp());
    // Points outside the frame, and beyond it, map one to one as well.
    for (const Vec2 p : {Vec2{0, 0}, Vec2{960, 540}, Vec2{1920, 1080}, Vec2{-300, 2000}}) {
        const auto projected = projectPoint({p.x, p.y, 0}, f, 1920, 1080, true);
        ASSERT_TRUE(projected);
        EXPECT_TRUE(near(*projected, p));
    }
}

TEST(ProjectPoint, PresentOnlyAtOrBeyondTheMinimumDepth) {
    // The eye is at the origin looking along +z with zoom 100 into a 200 × 200 image. The centre
    // is (100, 100), and a point at depth 100 is drawn at scale 1.
    const CameraFrame eye{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 100, 100, 16, false};
    struct Case {
        const char* name;
        Vec3 point;
        bool is3D;
        std::optional<Vec2> expected;
    };
    // The minimum depth of 0.05 is inclusive, and (10, −20, 100) lands at (110, 80). Any NaN or
    // infinite coordinate gives no point. 2D content comes back as its own x and y, even behind
    // the eye.
    const std::vector<Case> cases = {
        {"exactly 0.05 in front", {0, 0, 0.05}, true, Vec2{100, 100}},
        {"farther, off centre", {10, -20, 100}, true, Vec2{110, 80}},
        {"0.049 in front", {0, 0, 0.049}, true, std::nullopt},
        {"at the eye", {0, 0, 0}, true, std::nullopt},
        {"behind", {5, 5, -10}, true, std::nullopt},
        {"NaN depth", {0, 0, kNaN}, true, std::nullopt},
        {"NaN across", {kNaN, 0, 10}, true, std::nullopt},
        {"infinitely far", {0, 0, kInf}, true, std::nullopt},
        {"2D content is not projected", {5, 6, -10}, false, Vec2{5, 6}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(projectPoint(row.point, eye, 200, 200, row.is3D), row.expected);
    }
    CameraFrame endless = eye;
    // An infinite zoom also gives no point.
    endless.zoom = kInf;
    EXPECT_EQ(projectPoint({0, 0, 10}, endless, 200, 200, true), std::nullopt);
}

TEST(LayerQuad, TwoDimensionalPaddedCorners) {
    const Layer layer = sceneLayer(LayerKind::solid, false);
    const Composition comp = compWith({layer});
    // Any camera: 2D layers are not projected.
    const CameraFrame odd{{5, 5, 5}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 3, 3, 1, false};
    // Padding 10 pushes each corner of the 100 × 50 rectangle 10 outward on both axes.
    EXPECT_EQ(layerQuad(layer, 100, 50, comp, 0, odd, 10), (Quad{{-10, -10}, {110, -10}, {110, 60}, {-10, 60}}));
}

TEST(LayerQuad, ThreeDimensionalLayerAtZeroMatchesItsFlatPlacement) {
    Layer layer = sceneLayer(LayerKind::solid, true);
    setAnchor(layer, 50, 25);
    setPosition(layer, 960, 540);
    const Composition comp = compWith({layer});
    // Under the default camera, a 3D layer at z = 0 lands where its flat placement would. Anchor
    // (50, 25) at (960, 540) puts the corners at 910 to 1010 across and 515 to 565 down.
    const auto quad = layerQuad(layer, 100, 50, comp, 0, cameraFrame(comp, 0), 0);
    ASSERT_TRUE(quad);
    EXPECT_TRUE(near(quad->topLeft, {910, 515}));
    EXPECT_TRUE(near(quad->topRight, {1010, 515}));
    EXPECT_TRUE(near(quad->bottomRight, {1010, 565}));
    EXPECT_TRUE(near(quad->bottomLeft, {910, 565}));
}

// A 100 × 50 layer turned to face an off-axis two-node camera from exactly zoom away shows at
// its pixel size around the image centre, whether it is turned itself or through a parent.
TEST(LayerQuad, FacingAnOffAxisCameraAtZoomDistance) {
    const double depth = 1000 * std::sqrt(2.0);
    // Zoom equals the distance to the point of interest, so content there is drawn at scale 1.
    const Layer cam = cameraLayer(CameraNodeType::twoNode, {0, 0, -1000}, {1000, 0, 0}, depth);

    Layer turned = sceneLayer(LayerKind::solid, true, "turned");
    setAnchor(turned, 50, 25);
    setPosition(turned, 1000, 0, 0);
    turned.rotationY = c(45);

    Layer rig = sceneLayer(LayerKind::nullObject, true, "rig");
    setPosition(rig, 1000, 0, 0);
    // The rig puts the carried layer at the same place and turn through its orientation instead of
    // the layer's own rotation.
    rig.orientationY = c(45);
    Layer carried = sceneLayer(LayerKind::solid, true, "carried");
    setAnchor(carried, 50, 25);
    carried.parentID = rig.id;

    const Composition comp = compWith({cam, turned, carried, rig});
    const CameraFrame f = cameraFrame(comp, 0);
    for (const Layer* layer : {&turned, &carried}) {
        SCOPED_TRACE(layer->name);
        const auto quad = layerQuad(*layer, 100, 50, comp, 0, f, 0);
        ASSERT_TRUE(quad);
        EXPECT_TRUE(near(quad->topLeft, {910, 515}));
        EXPECT_TRUE(near(quad->topRight, {1010, 515}));
        EXPECT_TRUE(near(quad->bottomRight, {1010, 565}));
        EXPECT_TRUE(near(quad->bottomLeft, {910, 565}));
        // Both layers report depth 1000√2, and their normals are the reversed view direction, so
        // they squarely face the camera.
        EXPECT_NEAR(layerDepth(*layer, comp, 0, f), depth, 1e-9);
        EXPECT_TRUE(near(layerNormal(*layer, comp, 0), f.forward * -1.0, 1e-12));
    }
}

TEST(LayerQuad, AbsentWhenAnyCornerIsTooNear) {
    Layer layer = sceneLayer(LayerKind::solid, true);
    const Composition comp = compWith({layer});
    const Vec3 corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
    const Vec3 centre{50, 25, 0};
    for (int i = 0; i < 4; ++i) {
        // Looking from just behind corner i toward the centre: only corner i is nearer than 0.05.
        const Vec3 forward = (centre - corners[i]).normalized({0, 0, 1});
        // Right is forward turned a quarter in the xy plane, and down is +z, giving three
        // perpendicular axes for a hand-built frame.
        const Vec3 right{-forward.y, forward.x, 0};
        // At 0.03 behind the corner, that corner is under the 0.05 minimum depth and the whole
        // quad is absent. At 0.06 the quad is present.
        for (const auto& [back, present] : {std::pair{0.03, false}, std::pair{0.06, true}}) {
            SCOPED_TRACE("corner " + std::to_string(i) + " at depth " + std::to_string(back));
            const CameraFrame eye{corners[i] - forward * back, right, {0, 0, 1}, forward, 500, 500, 16, false};
            EXPECT_EQ(layerQuad(layer, 100, 50, comp, 0, eye, 0).has_value(), present);
        }
    }
}

TEST(LayerQuad, ThreeDimensionalLayerPartlyBehindTheCameraHasNoQuad) {
    Layer layer = sceneLayer(LayerKind::solid, true);
    layer.rotationY = c(90);  // spans z from 0 to −100 around its position
    const CameraFrame f = defaultCamera(sceneComp());
    // The default camera sits at z ≈ −2666.67. At z = −2600 the layer reaches −2700, behind the
    // eye, so there is no quad. At −2500 it spans −2500 to −2600, all in front.
    for (const auto& [z, present] : {std::pair{-2600.0, false}, std::pair{-2500.0, true}, std::pair{0.0, true}}) {
        SCOPED_TRACE(z);
        setPosition(layer, 960, 540, z);
        EXPECT_EQ(layerQuad(layer, 100, 50, compWith({layer}), 0, f, 0).has_value(), present);
    }
}

TEST(LayerQuad, NonFiniteCornersGiveNoQuad) {
    for (const bool is3D : {false, true}) {
        SCOPED_TRACE(is3D);
        Layer layer = sceneLayer(LayerKind::solid, is3D);
        layer.positionX = c(kInf);
        const Composition comp = compWith({layer});
        // An infinite x position gives no quad whether the layer is 2D or 3D.
        EXPECT_FALSE(layerQuad(layer, 100, 50, comp, 0, defaultCamera(comp), 0));
    }
}

TEST(LayerNormal, FacesAlongMinusLocalZ) {
    struct Case {
        const char* name;
        bool is3D;
        double rotationX, rotationY, scaleZ;
        Vec3 expected;
    };
    // The normal is local −z carried by the layer's transform, so rotations turn it and a 2D layer
    // keeps (0, 0, −1). A zero z scale falls back to (0, 0, −1), and a negative one flips it to
    // +z.
    const std::vector<Case> cases = {
        {"unrotated faces the default camera", true, 0, 0, 100, {0, 0, -1}},
        {"Y rotation 90", true, 0, 90, 100, {-1, 0, 0}},
        {"X rotation 90", true, 90, 0, 100, {0, 1, 0}},
        {"2D ignores X and Y rotation", false, 90, 90, 100, {0, 0, -1}},
        {"flat in z falls back", true, 0, 0, 0, {0, 0, -1}},
        {"mirrored in z faces away", true, 0, 0, -100, {0, 0, 1}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Layer layer = sceneLayer(LayerKind::solid, row.is3D);
        layer.rotationX = c(row.rotationX);
        layer.rotationY = c(row.rotationY);
        layer.scaleZ = c(row.scaleZ);
        EXPECT_TRUE(near(layerNormal(layer, compWith({layer}), 0), row.expected, 1e-12));
    }
}

TEST(LayerLocalPoint, InvertsTheWorldMatrix) {
    Layer layer = sceneLayer(LayerKind::solid, false, "layer");
    setAnchor(layer, 50, 50);
    setPosition(layer, 100, 100);
    layer.scaleX = layer.scaleY = c(200);
    // With anchor 50, position 100 and scale 200%, world x 120 is 20 past the position, which is
    // 10 local units. The local point is therefore (60, 50).
    EXPECT_TRUE(near(*layerLocalPoint({120, 100}, layer, compWith({layer}), 0), {60, 50}));

    Layer parent = sceneLayer(LayerKind::nullObject, false, "parent");
    setPosition(parent, 10, 0);
    Layer child = sceneLayer(LayerKind::solid, false, "child");
    setPosition(child, 5, 0);
    child.parentID = parent.id;
    // The parent's 10 plus the child's 5 put world x 15 at the child's local origin.
    EXPECT_TRUE(near(*layerLocalPoint({15, 0}, child, compWith({child, parent}), 0), {0, 0}));

    layer.scaleX = c(0);
    // A zero x scale cannot be inverted, so no local point is returned.
    EXPECT_FALSE(layerLocalPoint({120, 100}, layer, compWith({layer}), 0));
}

}  // namespace camera_tests
}  // namespace kavren
