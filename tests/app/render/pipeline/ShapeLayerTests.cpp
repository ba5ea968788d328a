// Shape layers as they reach a rendered frame, repeater copies included.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PipelineTestSupport.h"

namespace kavren {
namespace shape_layer_tests {

using namespace test;

// One repeater setup for repeatedSquare and the pixels its frame is checked at.
struct RepeaterRow {
    std::string name;
    bool enabled;
    // Copy count, per-copy offset in pixels, rotation in degrees and scale in percent, each set as
    // a constant property.
    double copies, offsetX, offsetY, rotation, scale;
    std::vector<std::pair<int, int>> red;   // pixels (x, y from the top) a copy covers
    std::vector<std::pair<int, int>> grey;  // pixels no copy reaches
};

// A 20 × 20 red square centred at (40, 100) of a 200 × 200 composition, whose centre is (100, 100).
Composition repeatedSquare(const RepeaterRow& row) {
    // Grey background, so any pixel no copy covers stays grey.
    Composition comp = smallComp(200, 200, kGrey);
    ShapeItem square;
    square.kind = ShapeItemKind::rectangle;
    square.width = 20, square.height = 20;
    square.originX = 40, square.originY = 100;
    Layer layer = LayerFactory::shape("Shape", comp, square, kRed, kBlue);
    ShapeContent& shape = *layer.shape;
    // Only the fill is drawn, so the red pixels come from the fill colour alone.
    shape.strokeEnabled = false;
    shape.repeaterEnabled = row.enabled;
    shape.repeaterCopies = AnimProp1::constant(row.copies);
    shape.repeaterOffsetX = AnimProp1::constant(row.offsetX);
    shape.repeaterOffsetY = AnimProp1::constant(row.offsetY);
    shape.repeaterRotation = AnimProp1::constant(row.rotation);
    shape.repeaterScale = AnimProp1::constant(row.scale);
    // The shape layer is the composition's only layer.
    comp.layers = {layer};
    return comp;
}

// The first copy always sits at (40, 100), the original square; the later copies move by the
// repeater transform.
TEST(ShapeLayer, RepeaterCopiesReachTheFrame) {
    // Worked example, first row: copies at x = 40, 100 and 160, each 20 px wide, so 70 and 130
    // fall in the gaps between them.
    const std::vector<RepeaterRow> rows = {
        {"three copies 60 px apart",
         true,
         3,
         60,
         0,
         0,
         100,
         {{40, 100}, {100, 100}, {160, 100}},
         {{70, 100}, {130, 100}}},
        {"offset downwards", true, 2, 0, 30, 0, 100, {{40, 100}, {40, 125}}, {{40, 140}, {100, 100}}},
        {"half a turn about the centre", true, 2, 0, 0, 180, 100, {{40, 100}, {160, 100}}, {{100, 100}}},
        {"a quarter turn is clockwise", true, 2, 0, 0, 90, 100, {{40, 100}, {100, 40}}, {{100, 160}, {160, 100}}},
        {"halved towards the centre", true, 2, 0, 0, 0, 50, {{40, 100}, {67, 100}, {73, 100}}, {{62, 100}, {78, 100}}},
        {"turned, scaled and moved",
         true,
         3,
         20,
         0,
         180,
         50,
         {{40, 100}, {150, 100}, {125, 100}},
         {{100, 100}, {140, 100}, {160, 100}}},
        {"repeater off draws one copy", false, 3, 60, 0, 0, 100, {{40, 100}}, {{100, 100}, {160, 100}}},
    };
    for (const RepeaterRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Composition comp = repeatedSquare(row);
        const img::Image frame = render(comp);
        for (const auto& [x, y] : row.red)
            EXPECT_TRUE(srgbNear(srgbAt(frame, x, y), srgbOf(kRed))) << "at " << x << ", " << y;
        for (const auto& [x, y] : row.grey)
            EXPECT_TRUE(srgbNear(srgbAt(frame, x, y), srgbOf(kGrey))) << "at " << x << ", " << y;
    }
}

}  // namespace shape_layer_tests
}  // namespace kavren
