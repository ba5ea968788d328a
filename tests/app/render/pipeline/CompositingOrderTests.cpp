/*
 * Checks compositingOrder, which turns a layer stack listed top first into layer indices in
 * drawing order, bottom first. Each unbroken run of 3D layers is sorted farthest first by z, and
 * equal depths keep their bottom-up order. A 2D layer, a null object, a camera, a light or a matte
 * source ends a run. Layers that serve as track-matte sources are left out of the order
 * altogether. The camera frame is supplied through a callback, and the last test counts how often
 * compositingOrder asks for it.
 */
#include "app/render/pipeline/CompositingOrder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PipelineTestSupport.h"
#include "model/project/LayerFactories.h"

namespace kavren::pipeline {
namespace compositing_order_tests {

// One layer of a test stack, listed top (index 0) first: kind, 3D switch, z position, matte.
struct Sketch {
    LayerKind kind = LayerKind::solid;
    bool is3D = false;
    double z = 0;
    TrackMatte matte = TrackMatte::none;
};

// Every layer starts as a 16 × 16 white solid whose kind, 3D switch, z and matte are then
// overwritten.
Composition stackOf(const std::vector<Sketch>& sketches) {
    Composition comp = test::smallComp(64, 64);
    for (const Sketch& s : sketches) {
        Layer l = LayerFactory::solid("L", comp, RGBA::white, 16.0, 16.0);
        l.kind = s.kind;
        l.is3D = s.is3D;
        l.positionZ = AnimProp1::constant(s.z);
        l.trackMatte = s.matte;
        comp.layers.push_back(l);
    }
    return comp;
}

// Builds the camera frame lazily on the first call and reuses it after that, while still counting
// every call made.
std::vector<std::size_t> orderOf(const Composition& comp, int* cameraCalls = nullptr) {
    CameraFrame cam;
    bool made = false;
    return compositingOrder(comp, 0, [&]() -> const CameraFrame& {
        if (cameraCalls) ++*cameraCalls;
        if (!made) cam = cameraFrame(comp, 0), made = true;
        return cam;
    });
}

TEST(CompositingOrder, RunsSplitAndSortFarthestFirst) {
    const Sketch flat{};
    const auto at = [](double z) { return Sketch{LayerKind::solid, true, z}; };
    struct Row {
        std::string name;
        std::vector<Sketch> stack;  // top first
        std::vector<std::size_t> expected;
    };
    // Larger z counts as farther. Take "a 2D layer splits the run": the bottom run is indices 2
    // and 3 (z 300 and 50), so 2 comes first. The flat layer 1 follows, then the lone run made of
    // 0.
    const std::vector<Row> rows{
        {"2D only: bottom up", {flat, flat, flat}, {2, 1, 0}},
        {"one run, farthest first whatever the stack order", {at(100), at(300), at(200)}, {1, 2, 0}},
        {"a 2D layer splits the run", {at(100), flat, at(300), at(50)}, {2, 3, 1, 0}},
        {"a null object splits the run",
         {at(300), Sketch{LayerKind::nullObject, true, 0}, at(100), at(200)},
         {3, 2, 1, 0}},
        {"a 3D camera splits the run", {at(300), Sketch{LayerKind::camera, true, 0}, at(100)}, {2, 1, 0}},
        {"a 3D light splits the run", {at(300), Sketch{LayerKind::light, true, 0}, at(100)}, {2, 1, 0}},
        {"equal depths keep bottom-up order", {at(100), at(100), at(100)}, {2, 1, 0}},
        {"equal depths among others", {at(100), at(500), at(100)}, {1, 2, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(orderOf(stackOf(row.stack)), row.expected);
    }
}

TEST(CompositingOrder, MatteSourcesAreLeftOutAndSplitRuns) {
    const auto at = [](double z, TrackMatte m = TrackMatte::none) { return Sketch{LayerKind::solid, true, z, m}; };
    struct Row {
        std::string name;
        std::vector<Sketch> stack;
        std::vector<std::size_t> expected;
    };
    // Take "ends the run": layer 2's matte makes layer 1 its source, so 1 is left out. The run of
    // 2 and 3 sorts to {2, 3}, and layer 0 forms a separate run after it.
    const std::vector<Row> rows{
        {"the layer above a matted layer is skipped", {Sketch{}, Sketch{{}, false, 0, TrackMatte::alpha}}, {1}},
        {"a matte on the top layer hides nothing", {Sketch{{}, false, 0, TrackMatte::luma}, Sketch{}}, {1, 0}},
        {"a matte source between 3D layers ends the run",
         {at(100), at(900), at(300, TrackMatte::alpha), at(200)},
         {2, 3, 0}},
        {"a 3D matte source is not part of a run", {at(900), at(100, TrackMatte::alphaInverted)}, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(orderOf(stackOf(row.stack)), row.expected);
    }
}

TEST(CompositingOrder, MatteSourcesByIdAndCameraAskedOnlyForRuns) {
    const Composition flat = stackOf({Sketch{}, Sketch{{}, false, 0, TrackMatte::lumaInverted}, Sketch{}});
    // The matte on layer 1 makes layer 0 the only source, and sources are returned by layer id.
    const auto sources = matteSources(flat);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources.contains(flat.layers[0].id));

    int calls = 0;
    orderOf(flat, &calls);
    // With no 3D layers there is nothing to sort, so the camera is never asked for.
    EXPECT_EQ(calls, 0);
    // Here two single-layer 3D runs are separated by a 2D layer. Even a one-layer run asks for the
    // camera.
    const Composition runs = stackOf({Sketch{LayerKind::solid, true, 1}, Sketch{}, Sketch{LayerKind::solid, true, 2}});
    orderOf(runs, &calls);
    EXPECT_EQ(calls, 2);  // once per run; the walk keeps the frame
}

}  // namespace compositing_order_tests
}  // namespace kavren::pipeline
