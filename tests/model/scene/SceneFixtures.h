#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/Evaluate.h"
#include "model/core/Values.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"

namespace kavren::scenetest {

// A layer of `kind` with anchor and position at 0, live from 0 to 10 s.
inline Layer sceneLayer(LayerKind kind, bool is3D, const std::string& name = "layer") {
    Layer layer(name, kind, 0, 0, 10);
    layer.is3D = is3D;
    return layer;
}

inline Composition sceneComp(std::int64_t width = 1920, std::int64_t height = 1080) {
    return Composition::make("Comp", width, height, 30, 10);
}

inline AnimProp1 c(double v) { return AnimProp1::constant(v); }

inline AnimProp1 withExpression(double v, const std::string& expression) {
    AnimProp1 p = AnimProp1::constant(v);
    p.expression = expression;
    return p;
}

inline void setPosition(Layer& layer, double x, double y, double z = 0) {
    layer.positionX = c(x);
    layer.positionY = c(y);
    layer.positionZ = c(z);
}

inline void setAnchor(Layer& layer, double x, double y, double z = 0) {
    layer.anchorX = c(x);
    layer.anchorY = c(y);
    layer.anchorZ = c(z);
}

// Orientation then rotation, in degrees, as a table row gives them (`rZ` is the layer's rotation).
template <class Row>
void setRotations(Layer& layer, const Row& row) {
    layer.orientationX = c(row.oX);
    layer.orientationY = c(row.oY);
    layer.orientationZ = c(row.oZ);
    layer.rotationX = c(row.rX);
    layer.rotationY = c(row.rY);
    layer.rotation = c(row.rZ);
}

inline ::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, double tolerance = 1e-9) {
    const Vec3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult near(const Vec2& actual, const Vec2& expected, double tolerance = 1e-9) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// One animatable value of a layer and the seed offset its wiggle must use.
struct SeedOffsetCase {
    const char* name;
    double offset;
    double base;
    AnimProp1& (*field)(Layer&);
};

// For each case: the layer with that value under wiggle(frequency, amplitude) gives the same
// `evaluate(layer)` as the layer holding, as a constant, the wiggle at the case's own seed offset
// (and not at the next one, so that a neighbour's offset would be caught).
template <class MakeLayer, class Evaluate>
void expectOwnSeedOffsets(const std::vector<SeedOffsetCase>& cases, MakeLayer makeLayer, double frequency,
                          double amplitude, double time, Evaluate evaluate) {
    const std::string wiggle = "wiggle(" + std::to_string(frequency) + ", " + std::to_string(amplitude) + ")";
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Layer wiggled = makeLayer();
        row.field(wiggled) = withExpression(row.base, wiggle);
        const double s = stableSeed(wiggled.id);
        const double own = wiggleValue(frequency, amplitude, time, s + row.offset, row.base);
        ASSERT_NE(own, wiggleValue(frequency, amplitude, time, s + row.offset + 1, row.base));
        ASSERT_NE(own, row.base);
        Layer expected = wiggled;
        row.field(expected) = c(own);
        EXPECT_EQ(evaluate(wiggled), evaluate(expected));
    }
}

}  // namespace kavren::scenetest
