/*
 * Checks localMatrix, which turns a layer's anchor, position, scale, orientation and rotations at
 * a given time into a matrix. Also checks worldMatrix and anchorWorld, which chain those matrices
 * through parent links. The world matrix must be multiplied parent first. A self-parent, a missing
 * parent or a layer met again along the chain adds an identity factor. Matrices are compared
 * exactly, so even the grouping of the products is fixed. Layers are often listed before their
 * parents, so lookup cannot depend on list order.
 */
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "model/animation/Evaluate.h"
#include "model/scene/LayerTransform.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {
namespace layer_transform_tests {

using namespace scenetest;

TEST(LocalMatrix, TwoDimensionalAnchorPositionScale) {
    Layer layer = sceneLayer(LayerKind::solid, false);
    setAnchor(layer, 50, 50);
    setPosition(layer, 100, 100);
    layer.scaleX = c(200);
    layer.scaleY = c(200);
    const Mat4 m = localMatrix(layer, 0);
    // The anchor maps onto the position. (60, 50) is 10 past the anchor, doubled by the 200% scale
    // to 20, which gives 120.
    EXPECT_EQ(m.transformPoint({50, 50, 0}), (Vec3{100, 100, 0}));
    EXPECT_EQ(m.transformPoint({60, 50, 0}), (Vec3{120, 100, 0}));
}

TEST(LocalMatrix, ThreeDimensionalDepthProperties) {
    Layer layer = sceneLayer(LayerKind::solid, true);
    setAnchor(layer, 0, 0, 10);
    setPosition(layer, 0, 0, 100);
    layer.scaleZ = c(300);
    // (0 − 10) × 3 + 100
    EXPECT_EQ(localMatrix(layer, 0).transformPoint({0, 0, 0}), (Vec3{0, 0, 70}));
}

TEST(LocalMatrix, TwoDimensionalLayerIgnoresEveryDepthProperty) {
    Layer plain = sceneLayer(LayerKind::solid, false);
    setAnchor(plain, 20, 30);
    setPosition(plain, 400, 300);
    plain.scaleX = c(150);
    plain.scaleY = c(50);
    plain.rotation = c(30);

    // The copy sets every depth property, yet as a 2D layer it must give the same matrix as the
    // plain one.
    Layer loaded = plain;
    loaded.anchorZ = c(7);
    loaded.positionZ = c(9);
    loaded.scaleZ = c(300);
    loaded.orientationX = c(30);
    loaded.orientationY = c(40);
    loaded.orientationZ = c(50);
    loaded.rotationX = c(60);
    loaded.rotationY = c(70);

    EXPECT_EQ(localMatrix(loaded, 0), localMatrix(plain, 0));
    // A point off the layer plane keeps its depth: scale Z counts as 1.
    EXPECT_EQ(localMatrix(loaded, 0).transformPoint({20, 30, 5}).z, 5);

    // Switching the copy to 3D lets those depth values take effect.
    loaded.is3D = true;
    EXPECT_NE(localMatrix(loaded, 0), localMatrix(plain, 0));
}

TEST(LocalMatrix, ThreeDimensionalRotationOrder) {
    struct Case {
        const char* name;
        double oX, oY, oZ, rX, rY, rZ;
        Vec3 in, out;
    };
    // Each row with two angles would give another answer if the two were applied the other way.
    const std::vector<Case> cases = {
        {"Z rotation turns x toward +y", 0, 0, 0, 0, 0, 90, {1, 0, 0}, {0, 1, 0}},
        {"X rotation turns y toward +z", 0, 0, 0, 90, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {"Y rotation turns x toward -z", 0, 0, 0, 0, 90, 0, {1, 0, 0}, {0, 0, -1}},
        {"X rotation before Y", 0, 0, 0, 90, 90, 0, {0, 1, 0}, {1, 0, 0}},
        {"Y rotation before Z", 0, 0, 0, 0, 90, 90, {1, 0, 0}, {0, 0, -1}},
        {"orientation X before Z rotation", 90, 0, 0, 0, 0, 90, {0, 1, 0}, {0, 0, 1}},
        {"orientation Y before X rotation", 0, 90, 0, 90, 0, 0, {1, 0, 0}, {0, 1, 0}},
        {"orientation X before orientation Y", 90, 90, 0, 0, 0, 0, {0, 1, 0}, {1, 0, 0}},
        {"orientation Y before orientation Z", 0, 90, 90, 0, 0, 0, {1, 0, 0}, {0, 0, -1}},
    };
    // The tested pairs agree with turning a point by orientation X, Y, Z and then by rotation X,
    // Y, Z. For example, X 90 then Y 90 sends +y to +z and then to +x.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Layer layer = sceneLayer(LayerKind::solid, true);
        setRotations(layer, row);
        EXPECT_TRUE(near(localMatrix(layer, 0).transformPoint(row.in), row.out, 1e-12));
    }
}

// A wiggle expression draws noise from the seed it is given, so the matrix shows which seed each
// property was evaluated with: the wiggled layer must equal a copy holding the value that the
// property's own offset gives.
TEST(LocalMatrix, EachPropertyUsesItsOwnSeedOffset) {
    struct Case {
        PropID id;
        double offset;
        double base;
    };
    const std::vector<Case> cases = {
        {PropID::anchorX, 1, 10},      {PropID::anchorY, 2, 10},      {PropID::anchorZ, 3, 10},
        {PropID::positionX, 4, 500},   {PropID::positionY, 5, 500},   {PropID::positionZ, 6, 500},
        {PropID::scaleX, 7, 100},      {PropID::scaleY, 8, 100},      {PropID::scaleZ, 9, 100},
        {PropID::rotation, 10, 0},     {PropID::orientationX, 11, 0}, {PropID::orientationY, 12, 0},
        {PropID::orientationZ, 13, 0}, {PropID::rotationX, 14, 0},    {PropID::rotationY, 15, 0},
    };
    // freq and amp repeat the numbers in the expression text, so wiggleValue reproduces what the
    // expression should give.
    const double time = 1.37, freq = 3, amp = 40;
    const std::string expr = "wiggle(3, 40)";
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(json::rawValue(row.id)));
        EXPECT_EQ(seedOffset::forProp(row.id), row.offset);
        Layer wiggled = sceneLayer(LayerKind::solid, true);
        wiggled.setAnim(row.id, withExpression(row.base, expr));
        const double s = stableSeed(wiggled.id);
        // own is the wiggle at the layer's stable seed plus the property's offset. The checks
        // below make sure offsets one away give other values and that the wiggle leaves the base,
        // so a wrong offset cannot pass.
        const double own = wiggleValue(freq, amp, time, s + row.offset, row.base);
        ASSERT_NE(own, wiggleValue(freq, amp, time, s + row.offset + 1, row.base));
        ASSERT_NE(own, wiggleValue(freq, amp, time, s + row.offset - 1, row.base));
        ASSERT_NE(own, row.base);

        Layer expected = wiggled;
        expected.setAnim(row.id, c(own));
        // Equal matrices show the wiggled property was evaluated with exactly stableSeed + offset.
        EXPECT_EQ(localMatrix(wiggled, time), localMatrix(expected, time));
    }
    // Opacity's offset, 40, lies outside the transform's 1 to 15.
    EXPECT_EQ(seedOffset::forProp(PropID::opacity), 40);
}

TEST(WorldMatrix, ParentPositionCarriesChild) {
    Composition comp = sceneComp();
    Layer parent = sceneLayer(LayerKind::nullObject, false, "parent");
    setPosition(parent, 10, 0);
    Layer child = sceneLayer(LayerKind::solid, false, "child");
    setPosition(child, 5, 0);
    child.parentID = parent.id;
    comp.layers = {child, parent};
    // The child, listed before its parent, has its anchor at the origin land at 10 + 5.
    EXPECT_EQ(anchorWorld(child, comp, 0), (Vec3{15, 0, 0}));
}

TEST(WorldMatrix, ParentFirstAssociationBitForBit) {
    Composition comp = sceneComp();
    Layer root = sceneLayer(LayerKind::nullObject, true, "root");
    setPosition(root, 300, 200, 50);
    root.rotationY = c(33);
    root.scaleX = c(120);
    Layer mid = sceneLayer(LayerKind::nullObject, true, "mid");
    setPosition(mid, -40, 10, 7);
    mid.orientationX = c(17);
    mid.rotation = c(-25);
    Layer leaf = sceneLayer(LayerKind::solid, true, "leaf");
    setAnchor(leaf, 50, 25, 3);
    setPosition(leaf, 12, 13, 14);
    leaf.rotationX = c(71);
    mid.parentID = root.id;
    leaf.parentID = mid.id;
    comp.layers = {leaf, root, mid};

    // Floating-point products are not associative, so the grouping (root × mid) × leaf is part of
    // what is checked.
    const Mat4 expected = (localMatrix(root, 0) * localMatrix(mid, 0)) * localMatrix(leaf, 0);
    EXPECT_EQ(worldMatrix(leaf.id, comp, 0), expected);
    EXPECT_EQ(anchorWorld(leaf, comp, 0), expected.transformPoint({50, 25, 3}));
}

TEST(WorldMatrix, ParentedThreeDimensionalLayerTurnsWithItsParent) {
    Composition comp = sceneComp();
    Layer parent = sceneLayer(LayerKind::nullObject, true, "parent");
    setPosition(parent, 100, 0, 0);
    parent.rotationY = c(90);
    Layer child = sceneLayer(LayerKind::solid, true, "child");
    setPosition(child, 10, 0, 0);
    child.parentID = parent.id;
    comp.layers = {child, parent};
    // The parent's Y rotation turns the child's offset along x into −z.
    EXPECT_TRUE(near(anchorWorld(child, comp, 0), {100, 0, -10}, 1e-12));
}

TEST(WorldMatrix, LoopsAndMissingParentsContributeIdentity) {
    Composition comp = sceneComp();
    Layer a = sceneLayer(LayerKind::solid, false, "a");
    setPosition(a, 3, 4);
    a.rotation = c(10);
    Layer b = sceneLayer(LayerKind::solid, false, "b");
    setPosition(b, 30, 40);
    b.scaleX = c(50);
    Layer self = sceneLayer(LayerKind::solid, false, "self");
    setPosition(self, 7, 8);
    self.parentID = self.id;
    Layer orphan = sceneLayer(LayerKind::solid, false, "orphan");
    setPosition(orphan, 1, 2);
    orphan.parentID = Uuid::random();
    a.parentID = b.id;
    b.parentID = a.id;
    comp.layers = {a, b, self, orphan};

    // A self-parent adds an identity factor ahead of the layer's own matrix.
    EXPECT_EQ(worldMatrix(self.id, comp, 0), Mat4::identity() * localMatrix(self, 0));
    // In the a ↔ b loop the walk stops when a layer comes back. From a it takes b, then meets a
    // again, which adds identity; from b it is the mirror case.
    EXPECT_EQ(worldMatrix(a.id, comp, 0), (Mat4::identity() * localMatrix(b, 0)) * localMatrix(a, 0));
    EXPECT_EQ(worldMatrix(b.id, comp, 0), (Mat4::identity() * localMatrix(a, 0)) * localMatrix(b, 0));

    Layer unparented = orphan;
    unparented.parentID.reset();
    Composition plain = comp;
    plain.layers[3] = unparented;
    // A parent ID that matches no layer gives the same world matrix as having no parent.
    EXPECT_EQ(worldMatrix(orphan.id, comp, 0), worldMatrix(unparented.id, plain, 0));
    EXPECT_EQ(anchorWorld(orphan, comp, 0), (Vec3{1, 2, 0}));
}

// Bit for bit, NaN included: an infinite position makes NaN entries, and the identity factor of
// a loop or a missing parent spreads them the way resolving parent first does.
TEST(WorldMatrix, LoopFactorIsKeptEvenForNonFiniteValues) {
    // memcmp compares the raw bits, because NaN never equals itself under ==.
    const auto sameBits = [](const Mat4& a, const Mat4& b) { return std::memcmp(&a.m, &b.m, sizeof a.m) == 0; };
    Composition comp = sceneComp();
    Layer self = sceneLayer(LayerKind::solid, false, "self");
    self.positionX = c(std::numeric_limits<double>::infinity());
    self.parentID = self.id;
    Layer orphan = self;
    orphan.id = Uuid::random();
    orphan.parentID = Uuid::random();
    comp.layers = {self, orphan};
    const Mat4 local = localMatrix(self, 0);
    // With an infinite translation, identity × local forms 0 × ∞ = NaN, so its bits differ from
    // local. The world matrix must keep that identity factor and not skip it.
    ASSERT_FALSE(sameBits(Mat4::identity() * local, local));
    EXPECT_TRUE(sameBits(worldMatrix(self.id, comp, 0), Mat4::identity() * local));
    EXPECT_TRUE(sameBits(worldMatrix(orphan.id, comp, 0), Mat4::identity() * localMatrix(orphan, 0)));
}

TEST(WorldMatrix, LayerMissingFromCompositionIsIdentityAndRawAnchor) {
    const Composition comp = sceneComp();
    Layer stray = sceneLayer(LayerKind::solid, true);
    setAnchor(stray, 11, 12, 13);
    setPosition(stray, 500, 500, 500);
    // A layer absent from the composition gets the identity, so anchorWorld returns its anchor
    // unchanged.
    EXPECT_EQ(worldMatrix(stray.id, comp, 0), Mat4::identity());
    EXPECT_EQ(anchorWorld(stray, comp, 0), (Vec3{11, 12, 13}));
}

TEST(WorldMatrix, FirstLayerWithTheIdIsUsed) {
    Composition comp = sceneComp();
    Layer first = sceneLayer(LayerKind::solid, false);
    setPosition(first, 1, 1);
    Layer twin = first;
    setPosition(twin, 99, 99);
    comp.layers = {first, twin};
    // The twin shares the first layer's ID, so the lookup finds the first layer and uses its
    // position (1, 1).
    EXPECT_EQ(anchorWorld(twin, comp, 0), (Vec3{1, 1, 0}));
}

// Long enough to switch the walk to its hash tables, and longer than a recursive walk would
// comfortably manage; ends in a loop back into the middle of the chain.
TEST(WorldMatrix, VeryLongChainWithLoopResolvesWithoutRecursion) {
    constexpr int count = 20000;
    Composition comp = sceneComp();
    comp.layers.reserve(count);
    for (int i = 0; i < count; ++i) {
        Layer layer = sceneLayer(LayerKind::nullObject, false);
        setPosition(layer, 1, 0);
        comp.layers.push_back(std::move(layer));
    }
    // Each layer's parent is the next layer, and the last points back to layer 10000. From layer 0
    // the walk covers all 20000 layers before meeting 10000 again, giving x = 20000. From layer
    // 10000 it covers layers 10000 to 19999, which gives 10000.
    for (int i = 0; i + 1 < count; ++i) comp.layers[i].parentID = comp.layers[i + 1].id;
    comp.layers[count - 1].parentID = comp.layers[count / 2].id;
    // Every layer of the chain adds 1; whole numbers sum exactly.
    EXPECT_EQ(anchorWorld(comp.layers[0], comp, 0), (Vec3{count, 0, 0}));
    EXPECT_EQ(anchorWorld(comp.layers[count / 2], comp, 0), (Vec3{count / 2, 0, 0}));
}

TEST(WorldMatrix, PropertiesAreEvaluatedAtTheGivenTime) {
    Composition comp = sceneComp();
    Layer parent = sceneLayer(LayerKind::nullObject, false, "parent");
    parent.positionX.upsertKey(0, 0, KeyInterpolation::linear);
    parent.positionX.upsertKey(2, 100, KeyInterpolation::linear);
    Layer child = sceneLayer(LayerKind::solid, false, "child");
    child.positionX.upsertKey(0, 0, KeyInterpolation::linear);
    child.positionX.upsertKey(2, 10, KeyInterpolation::linear);
    child.parentID = parent.id;
    comp.layers = {child, parent};
    // At time 1 the parent is halfway to 100 and the child halfway to 10, so the anchor lands at
    // 50 + 5 = 55.
    EXPECT_EQ(anchorWorld(child, comp, 1), (Vec3{55, 0, 0}));
}

}  // namespace layer_transform_tests
}  // namespace kavren
