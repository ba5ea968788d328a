/*
 * Checks applyTrackMatte, which scales a layer's premultiplied pixels by a matte's coverage under
 * a TrackMatte mode and crops the result to given bounds, except in none mode, which returns the
 * layer as it is. Mattes here hold data over part of the frame or lie entirely outside it, so the
 * missing areas must read as empty for the plain modes and as fully kept for the inverted ones.
 * The file also checks activeCameraSettings, which scans layers from the top and returns a pointer
 * to the stored settings of the first visible camera whose time range holds the time.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/masks/Masks.h"
#include "model/project/LayerFactories.h"
#include "tests/app/render/masks/MaskTestSupport.h"

namespace kavren {
namespace track_matte_tests {

using masks::test::fromTop;
using masks::test::pixelNear;

const img::Rect kBounds = img::Rect::xywh(0, 0, 8, 4);
// The colour channels stay at or below alpha, so this is a valid premultiplied pixel that any
// scaling keeps valid.
const img::Pixel kLayer{0.6f, 0.2f, 0.1f, 0.8f};

// Builds the expected output: every channel multiplied by the share of the layer kept.
img::Pixel scaled(const img::Pixel& p, float m) { return {p.r * m, p.g * m, p.b * m, p.a * m}; }

TEST(TrackMatte, EachModeOverAMatteThatCoversHalfTheFrame) {
    const img::Pixel white{1, 1, 1, 1}, black{0, 0, 0, 1}, halfWhite{0.5f, 0.5f, 0.5f, 0.5f};
    struct Row {
        std::string name;
        img::Pixel matte;  // over the left half; nothing over the right half
        TrackMatte mode;
        float left, right;  // the share of the layer kept
    };
    // The right half has no matte data, so the plain modes keep 0 there and the inverted modes
    // keep 1. Black gives alpha 1 but luma 0, which is why it keeps the layer under alpha and
    // removes it under luma.
    const std::vector<Row> rows{
        {"alpha under white", white, TrackMatte::alpha, 1, 0},
        {"alpha under black: only alpha counts", black, TrackMatte::alpha, 1, 0},
        {"alpha under half-transparent", halfWhite, TrackMatte::alpha, 0.5f, 0},
        {"alpha inverted under white", white, TrackMatte::alphaInverted, 0, 1},
        {"alpha inverted under black", black, TrackMatte::alphaInverted, 0, 1},
        {"alpha inverted under half-transparent", halfWhite, TrackMatte::alphaInverted, 0.5f, 1},
        {"luma under white keeps", white, TrackMatte::luma, 1, 0},
        {"luma under black removes", black, TrackMatte::luma, 0, 0},
        {"luma under half-transparent white", halfWhite, TrackMatte::luma, 0.5f, 0},
        {"luma inverted under white removes", white, TrackMatte::lumaInverted, 0, 1},
        {"luma inverted under black keeps", black, TrackMatte::lumaInverted, 1, 1},
        {"no matte mode keeps everything", black, TrackMatte::none, 1, 1},
    };
    const img::Image layer = img::Image::constant(kLayer, kBounds);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The matte's extent is the full bounds, but its data covers only the left half; column 1
        // is probed inside it and column 6 outside.
        const img::Image matte = img::Image::constant(row.matte, kBounds, img::IRect{0, 0, 4, 4});
        const img::Image out = applyTrackMatte(layer, matte, row.mode, kBounds);
        EXPECT_TRUE(pixelNear(fromTop(out, 1, 1), scaled(kLayer, row.left), 1e-6f));
        EXPECT_TRUE(pixelNear(fromTop(out, 6, 1), scaled(kLayer, row.right), 1e-6f));
    }
}

TEST(TrackMatte, NoneReturnsTheLayerItselfAndOthersCutToTheBounds) {
    // The layer spans 20 × 20 around the 8 × 4 bounds. In none mode it comes back whole; in alpha
    // mode it is cropped, and under an opaque white matte it is kept unchanged.
    const img::Image layer = img::Image::constant(kLayer, img::Rect::xywh(-4, -4, 20, 20));
    const img::Image matte = img::Image::constant({1, 1, 1, 1}, kBounds);
    EXPECT_TRUE(applyTrackMatte(layer, matte, TrackMatte::none, kBounds).isSameImage(layer));
    const img::Image out = applyTrackMatte(layer, matte, TrackMatte::alpha, kBounds);
    EXPECT_EQ(out.extent(), kBounds);
    EXPECT_TRUE(pixelNear(fromTop(out, 3, 3), kLayer, 0));
}

TEST(TrackMatte, MatteBeyondTheBoundsIsIgnoredAndInvertedModesKeepTheLayerWhereTheMatteEnds) {
    // The matte is opaque only outside the bounds: inside them it is nothing.
    const img::Image layer = img::Image::constant(kLayer, kBounds);
    // This matte lies at x 8 to 16, just right of the 0 to 8 bounds, so none of it reaches the
    // probed pixel.
    const img::Image outside = img::Image::constant({1, 1, 1, 1}, img::Rect::xywh(8, 0, 8, 4));
    EXPECT_TRUE(pixelNear(fromTop(applyTrackMatte(layer, outside, TrackMatte::alpha, kBounds), 2, 2), {}, 0));
    EXPECT_TRUE(
        pixelNear(fromTop(applyTrackMatte(layer, outside, TrackMatte::lumaInverted, kBounds), 2, 2), kLayer, 0));
}

TEST(ActiveCamera, FirstVisibleCameraInItsTimeRangeFromTheTop) {
    const Composition comp = Composition::make("C", 64, 64, 30, 10);
    // Each camera is built by the factory, then made visible or hidden and given its own in and
    // out points.
    const auto camera = [&](std::string name, bool visible, double in, double out) {
        Layer l = LayerFactory::camera(std::move(name), comp, CameraNodeType::oneNode);
        l.visible = visible;
        l.inPoint = in;
        l.outPoint = out;
        return l;
    };
    Layer bare = camera("bare", true, 0, 10);
    // Drops the camera settings but keeps the layer's camera kind and its full 0 to 10 range.
    bare.camera.reset();
    Layer solid = LayerFactory::solid("solid", comp, RGBA::white, std::nullopt, std::nullopt);
    struct Row {
        std::string name;
        std::vector<Layer> layers;
        double time;
        int expected;  // index of the layer whose settings come back; −1 for none
    };
    // The range is half open: a camera whose in point equals the time is active, but one whose out
    // point equals it is not. The "bare" row shows that the first qualifying camera layer stops
    // the scan even without settings, giving null instead of moving on to b.
    const std::vector<Row> rows{
        {"no layers", {}, 1, -1},
        {"no camera", {solid}, 1, -1},
        {"the top camera wins", {solid, camera("a", true, 0, 10), camera("b", true, 0, 10)}, 1, 1},
        {"a hidden camera is passed over", {camera("a", false, 0, 10), camera("b", true, 0, 10)}, 1, 1},
        {"out point equal to the time is over", {camera("a", true, 0, 1), camera("b", true, 0, 10)}, 1, 1},
        {"in point equal to the time has begun", {camera("a", true, 1, 2), camera("b", true, 0, 10)}, 1, 0},
        {"before its in point", {camera("a", true, 1.5, 2)}, 1, -1},
        {"a camera without settings gives none", {bare, camera("b", true, 0, 10)}, 1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own copy, so the returned pointer can be checked against that copy's
        // layers.
        Composition c = comp;
        c.layers = row.layers;
        const CameraSettings* got = activeCameraSettings(c, row.time);
        if (row.expected < 0) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_TRUE(c.layers[std::size_t(row.expected)].camera);
            // Compares addresses: the result must point into the layer's own stored settings.
            EXPECT_EQ(got, &*c.layers[std::size_t(row.expected)].camera);
        }
    }
}

}  // namespace track_matte_tests
}  // namespace kavren
