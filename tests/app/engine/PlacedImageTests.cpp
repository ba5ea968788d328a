/*
 * Checks that a PlacedImage, a picture kept as a recipe of corner pin, crop and smear, gives
 * exactly the pixels that the same steps give when run eagerly on Images. Each Case goes through
 * eager() and deferred(), which take the same steps in the same order. The first test compares
 * their images, their rows and row shapes read one by one, and their blends onto a noise backdrop.
 * The second test builds stacks that mix deferred and plain layers. It checks that blendStack
 * gives, bit for bit, what blendOnto gives layer by layer, for several backdrops, both stacking
 * orders, and a shared or unshared backdrop.
 */
#include "app/engine/PlacedImage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/DirectionalBlur.h"
#include "tests/support/TestImages.h"

namespace kavren::img {
namespace placed_image_tests {

using test::imagesNear;
using test::makeImage;
using test::noisePixel;

constexpr double kPi = 3.14159265358979;

// A rectangle w × h turned by `degrees` about (cx, cy), with an optional squeeze of its top edge
// (a card seen in perspective).
Corners quad(double cx, double cy, double w, double h, double degrees, double squeeze = 0) {
    // Degrees become radians, and c and s rotate each corner offset (x, y) about the centre inside
    // at().
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    const auto at = [&](double x, double y) { return Vec2{cx + c * x - s * y, cy + s * x + c * y}; };
    // Only the edge at y = +h/2 narrows. With w = 21 and squeeze 0.3 its half-width is 10.5 × 0.7
    // = 7.35 while the other edge keeps 10.5. A squeeze of 0 leaves a plain turned rectangle.
    const double top = w / 2 * (1 - squeeze);
    // The corners run top-left, top-right, bottom-right, bottom-left, with +y as the top. For
    // quad(15.33, 11.67, 13, 9, 0) they are (8.83, 16.17), (21.83, 16.17), (21.83, 7.17) and
    // (8.83, 7.17).
    return {at(-top, h / 2), at(top, h / 2), at(w / 2, -h / 2), at(-w / 2, -h / 2)};
}

// One placement to check: the source is pinned to corners within region and cropped. It is then
// smeared along angle (in radians) by radius within smearRegion, cropped again, and blended with
// mode at opacity.
struct Case {
    const char* name;
    Image source;
    Corners corners;
    Rect region;           // of the placement
    Rect crop;             // before the smear
    double radius, angle;  // the smear (radius 0: none)
    Rect smearRegion;
    LayerBlendMode mode;
    float opacity;
    bool deferred;  // expected to stay a recipe
};

// Noise over the 31 × 23 frame with noisePixel bounds -0.1 and 1.3, so blends also see values
// beyond [0, 1]. Both blends below call this with salt 7 and are compared at tolerance 0, so equal
// salts must give equal images.
Image backdrop(int salt) {
    return makeImage({0, 0, 31, 23}, [=](int x, int y) { return noisePixel(x, y, salt, -0.1f, 1.3f); });
}

// The same steps on images: the definition every deferred picture must reproduce.
Image eager(const Case& c) {
    // The crop right after the pin bounds what the smear reads. The second crop trims whatever the
    // smear spreads past c.crop, so the result ends on the crop's bounds with or without a smear.
    Image im = crop(cornerPin(c.source, c.corners, c.region), c.crop);
    if (c.radius != 0) im = directionalBlur(im, c.radius, c.angle, c.smearRegion);
    return crop(im, c.crop);
}

// Mirrors eager() call for call on the recipe, so any pixel that differs comes from how
// PlacedImage defers a step, not from a different order of steps.
PlacedImage deferred(const Case& c) {
    PlacedImage p = PlacedImage::cornerPin(c.source, c.corners, c.region).cropped(c.crop);
    if (c.radius != 0) p = p.smeared(c.radius, c.angle, c.smearRegion);
    return p.cropped(c.crop);
}

// Every case must match the eager image's extent, data rectangle and pixels exactly. Cases that
// stay deferred are also read row by row, and every case is blended both in place and with a
// shared backdrop.
TEST(PlacedImage, DeferredRowsAndBlendsMatchTheImagesBitForBit) {
    // With an unbounded region the placement covers whatever its corners reach; the frame crop
    // then bounds it.
    const Rect all = Rect::infinite();
    const Rect frame = Rect::xywh(0, 0, 31, 23);
    // Transparent beyond a window smaller than its extent, odd sizes.
    const Image solid = Image::constant({0.6f, 0.3f, 0.1f, 0.9f}, Rect::xywh(0, 0, 13, 9), {1, 0, 12, 9});
    // Channel values far above 1 and close to 0 in one colour.
    const Image bright = Image::constant({40.0f, 0.002f, 7.5f, 1.0f}, Rect::xywh(0, 0, 7, 5));
    const Image faint = Image::constant({1e-7f, 3e-7f, 0, 1e-6f}, Rect::xywh(0, 0, 9, 6));
    const Image noise = makeImage({0, 0, 7, 5}, [](int x, int y) { return noisePixel(x, y, 2); });
    // Transparent beyond a window smaller than its extent, odd sizes.
    const Image edged = makeImage({1, 1, 10, 7}, [](int x, int y) {
                            return noisePixel(x, y, 3, -0.2f, 1.4f);
                        }).withExtent(Rect::xywh(0, 0, 11, 8));
    const Image extreme = makeImage({0, 0, 7, 5}, [](int x, int y) {
        // A checker of 3e30 and -2e-30, with red and blue of opposite sign and green running from
        // 0 up to about 6e-38. Enlarging it mixes neighbours of hugely different size.
        const float big = (x + y) % 2 ? 3e30f : -2e-30f;
        return Pixel{big, 1e-38f * float(x), -big, 1.0f};
    });
    using M = LayerBlendMode;
    // The last field says whether the result stays a recipe. In these cases the clear source, the
    // long smear, the smeared buffers and the placement wholly off the frame are expected to come
    // out whole.
    const std::vector<Case> cases{
        {"a third of a pixel off", solid, quad(15.33, 11.67, 13, 9, 0), all, frame, 0, 0, frame, M::normal, 1, true},
        {"turned 7.5°, soft light at 70 %", solid, quad(14.2, 10.9, 13, 9, 7.5), frame, frame, 0, 0, frame,
         M::softLight, 0.7f, true},
        {"in perspective, hue", solid, quad(16.1, 12.4, 21, 13, -12, 0.3), all, frame, 0, 0, frame, M::hue, 1, true},
        {"hanging off the frame's corner", bright, quad(29.6, 1.2, 7, 5, 33), all, frame, 0, 0, frame, M::screen, 0.5f,
         true},
        {"smeared across, 1.3 px", solid, quad(15.5, 11.25, 13, 9, 15), frame, frame, 1.3, 0, frame, M::difference,
         0.7f, true},
        {"smeared at 30°, 3.7 px, cut by the frame", bright, quad(3.4, 20.8, 7, 5, -20), all, frame, 3.7, kPi / 6,
         frame, M::overlay, 0.9f, true},
        {"smeared steeply, 2.2 px, in perspective", solid, quad(15.1, 11.6, 17, 11, 40, 0.2), all, frame, 2.2, 1.9,
         frame, M::normal, 1, true},
        {"faint, smeared backwards", faint, quad(14.7, 10.2, 9, 6, -3), all, frame, 0.8, kPi, frame, M::add, 1, true},
        {"a smear of nothing", solid, quad(15.5, 11.5, 13, 9, 10), all, frame, -1, 0, frame, M::multiply, 1, true},
        {"moved by whole pixels, smeared", solid, quad(16.5, 12.5, 13, 9, 0), all, frame, 1.6, 0.2, frame, M::overlay,
         0.8f, true},
        {"clear, smeared", Image::transparent(Rect::xywh(0, 0, 5, 5)), quad(10.5, 10.5, 5, 5, 0), all, frame, 1.6, 0,
         frame, M::normal, 1, false},
        {"a long smear is made whole", solid, quad(15.5, 11.5, 13, 9, 10), all, frame, 20, 0.3, frame, M::normal, 1,
         false},
        {"a buffered source is made whole", noise, quad(14.3, 10.6, 7, 5, 12), all, frame, 1.5, 0.2, frame, M::lighten,
         1, false},
        {"off the frame altogether", solid, quad(80, 80, 13, 9, 10), all, frame, 0, 0, frame, M::normal, 1, false},
        // A buffered source only scaled and moved: its rows are made where they are read.
        {"a buffer at 85 %, a fraction off", edged, quad(14.37, 10.61, 11 * 0.85, 8 * 0.85, 0), all, frame, 0, 0, frame,
         M::softLight, 0.8f, true},
        {"a buffer enlarged 2.3 times, cut by the frame", extreme, quad(27.1, 3.3, 7 * 2.3, 5 * 2.3, 0), all,
         Rect::xywh(0.5, 0, 30, 22.5), 0, 0, frame, M::difference, 1, true},
        {"a buffer squeezed, in normal mode", edged, quad(9.5, 12.25, 6.3, 13.7, 0), frame, frame, 0, 0, frame,
         M::normal, 1, true},
        {"a scaled buffer smeared is made whole", edged, quad(14.5, 10.5, 9, 7, 0), all, frame, 1.5, 0.4, frame,
         M::overlay, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image want = eager(c);
        const PlacedImage got = deferred(c);
        // The pixel checks below would pass whether or not the picture stayed deferred, so this is
        // the only check of that decision.
        EXPECT_EQ(got.isDeferred(), c.deferred);
        const Image made = got.image();
        // ASSERT stops the case here, so pixels are never compared over different bounds.
        ASSERT_EQ(made.extent(), want.extent());
        ASSERT_EQ(made.dataRect(), want.dataRect());
        // Tolerance 0 means bit for bit, over the eager image's pixels clipped to a fixed box
        // around the frame.
        EXPECT_TRUE(imagesNear(made, want, want.pixels().intersected({-50, -50, 100, 100}), 0));

        if (got.isDeferred()) {
            // Rows anywhere, also beyond the data, read as the image does.
            const IRect around = want.dataRect().grown(3, 2);
            std::vector<float> row(std::size_t(around.width()) * 4);
            for (int y = around.y0; y < around.y1; ++y) {
                // Without the solid run: the same shape, the same pixels beside it.
                std::vector<float> holed(row.size(), -7.0f);
                const PlacedImage::RowShape partShape = got.row(y, around.x0, around.x1, holed.data(), false);
                const PlacedImage::RowShape shape = got.row(y, around.x0, around.x1, row.data());
                ASSERT_EQ(partShape.solidLo, shape.solidLo);
                ASSERT_EQ(partShape.solidHi, shape.solidHi);
                // The shape alone says the same.
                const PlacedImage::RowShape alone = got.shape(y, around.x0, around.x1);
                // When the solid run is empty (solidLo == solidHi), the colour is not compared.
                ASSERT_TRUE(alone.lo == shape.lo && alone.hi == shape.hi && alone.solidLo == shape.solidLo &&
                            alone.solidHi == shape.solidHi &&
                            (alone.solidHi == alone.solidLo || alone.colour == shape.colour))
                    << "row " << y;
                // The inner loop's condition skips all four channels of a solid column, where the
                // holed row may still hold -7.
                for (int x = around.x0; x < around.x1; ++x)
                    for (int c = 0; c < 4 && (x < shape.solidLo || x >= shape.solidHi); ++c)
                        ASSERT_EQ(holed[std::size_t(4 * (x - around.x0) + c)],
                                  row[std::size_t(4 * (x - around.x0) + c)])
                            << "row " << y << ", column " << x;
                for (int x = around.x0; x < around.x1; ++x) {
                    const Pixel p = want.at(x, y);
                    const float* q = row.data() + 4 * (x - around.x0);
                    // Float == on each channel: the values must be exact, though 0 and -0 count as
                    // equal.
                    ASSERT_TRUE(q[0] == p.r && q[1] == p.g && q[2] == p.b && q[3] == p.a)
                        << "row " << y << ", column " << x;
                    // What the shape says of the row holds.
                    const bool clear = x < shape.lo || x >= shape.hi;
                    const bool solid = x >= shape.solidLo && x < shape.solidHi;
                    // Outside [lo, hi) the pixel must be fully transparent, and inside [solidLo,
                    // solidHi) it must equal the shape's colour.
                    ASSERT_TRUE(!clear || p == Pixel{}) << "row " << y << ", column " << x;
                    ASSERT_TRUE(!solid || p == shape.colour) << "row " << y << ", column " << x;
                }
            }
        }

        // In place (the backdrop's only handle) and not (a second handle held).
        for (const bool shared : {false, true}) {
            // Made fresh on each pass because it is moved into blendOnto.
            Image below = backdrop(7);
            // When shared, held keeps a second handle on below, so blendOnto cannot write into it
            // in place. The empty Image in the other pass leaves below as the only handle.
            const Image held = shared ? below : Image{};
            const Image blended = blendOnto(got, std::move(below), c.mode, c.opacity, frame);
            // The reference blends the eager image onto an equal backdrop with plain blend().
            const Image plain = blend(want, backdrop(7), c.mode, c.opacity, frame);
            ASSERT_EQ(blended.extent(), plain.extent());
            EXPECT_TRUE(imagesNear(blended, plain, plain.pixels(), 0)) << (shared ? "shared" : "in place");
        }
    }
}

// blendStack must give, at tolerance 0, the same image as folding blendOnto over the same layers
// one at a time.
TEST(PlacedImage, AStackBlendedInBandsGivesWhatLayerByLayerGives) {
    const Rect frame = Rect::xywh(0, 0, 37, 150);  // tall enough for several bands
    const Image solid = Image::constant({0.6f, 0.3f, 0.1f, 0.9f}, Rect::xywh(0, 0, 13, 9), {1, 0, 12, 9});
    const Image tall = Image::constant({0.2f, 0.7f, 0.4f, 1}, Rect::xywh(0, 0, 11, 140));
    // Noise over window w with bounds -0.2 and 1.4, varied per call by salt.
    const auto noise = [](IRect w, int salt) {
        return makeImage(w, [=](int x, int y) { return noisePixel(x, y, salt, -0.2f, 1.4f); });
    };
    using M = LayerBlendMode;
    // A lambda, so each run gets its own vector of layers. It mixes smeared and plain pins, raw
    // images whose extents are wider than their data, a NaN opacity, a clear layer, and opaque
    // normal layers.
    const auto stack = [&] {
        return std::vector<LayerBlend>{
            {PlacedImage::cornerPin(tall, quad(18.3, 74.6, 11, 140, 8), frame).smeared(2.1, 0.4, frame), M::softLight,
             0.7f},
            {noise({-3, 5, 29, 121}, 1).withExtent(Rect::xywh(-3, 0, 45, 150)), M::normal, 1},
            {PlacedImage::cornerPin(solid, quad(20.5, 60.2, 13, 9, -30, 0.25), frame), M::hue, 1},
            {Image::constant({0.1f, 0.2f, 0.3f, 0.5f}, Rect::xywh(4, 9, 20, 100)), M::overlay, 0.35f},
            {noise({0, 0, 37, 150}, 2), M::difference, std::nanf("")},  // counts as 0
            {PlacedImage::cornerPin(solid, quad(30.1, 140.7, 13, 9, 12), frame).smeared(1.2, 0, frame), M::screen, 1},
            {Image::transparent(frame), M::multiply, 1},
            // Opaque in normal mode: written, not blended.
            {PlacedImage::cornerPin(tall, quad(9.2, 70.4, 11, 140, -3, 0.1), frame), M::normal, 1},
            {PlacedImage::cornerPin(tall, quad(25.7, 80.1, 11, 140, 2), frame).smeared(0.9, 3.0, frame), M::normal, 1},
            {Image::constant({0.3f, 0.3f, 0.9f, 1}, Rect::xywh(20, 30, 9, 50)), M::normal, 1},
            {noise({7, 2, 19, 147}, 3), M::colorDodge, 0.6f},
            {PlacedImage::cornerPin(noise({0, 0, 23, 97}, 7), quad(16.2, 70.7, 23 * 0.85, 97 * 0.85, 0), frame),
             M::lighten, 0.9f},
        };
    };
    // Each backdrop is made by a function, so want and below get separate, equal images; each of
    // them is moved into the blends.
    struct Backdrop {
        const char* name;
        std::function<Image()> make;
    };
    const std::vector<Backdrop> backdrops{
        {"an opaque colour",
         [&] {
             return Image::constant({0.05f, 0.05f, 0.06f, 1}, frame);
         }},
        {"transparency", [&] { return Image::transparent(frame); }},
        {"a buffer of the frame",
         [&] {
             return noise({0, 0, 37, 150}, 4);
         }},
        {"a buffer smaller than the layers",
         [&] {
             return noise({5, 20, 30, 90}, 5).withExtent(frame);
         }},
    };
    // Upside down, the opaque layers lie under the others and hide the backdrop and each other, in
    // runs that split the layers below them in two.
    const auto upsideDown = [&] {
        std::vector<LayerBlend> layers = stack();
        std::reverse(layers.begin(), layers.end());
        // Appended after the reversal, so these three lie on top: an opaque pinned tall layer, a
        // soft-light noise layer, and a buffer enlarged 1.15 times in normal mode.
        layers.push_back({PlacedImage::cornerPin(tall, quad(14.6, 75.3, 11, 140, 0.5), frame), M::normal, 1});
        layers.push_back({noise({2, 10, 33, 130}, 6), M::softLight, 0.8f});
        layers.push_back(
            {PlacedImage::cornerPin(noise({0, 0, 21, 95}, 8), quad(19.4, 74.2, 21 * 1.15, 95 * 1.15, 0), frame),
             M::normal, 1});
        return layers;
    };
    // Four backdrops × two orders × shared or not gives 16 runs, each compared bit for bit.
    for (const Backdrop& b : backdrops) {
        for (const bool flipped : {false, true}) {
            for (const bool shared : {false, true}) {
                SCOPED_TRACE(std::string(b.name) + (flipped ? ", upside down" : "") + (shared ? ", shared" : ""));
                const std::vector<LayerBlend> layers = flipped ? upsideDown() : stack();
                Image want = b.make();
                for (const LayerBlend& l : layers)
                    want = blendOnto(l.picture, std::move(want), l.mode, l.opacity, frame);
                Image below = b.make();
                // As in the first test, a second handle keeps blendStack from writing into below.
                const Image held = shared ? below : Image{};
                const Image got = blendStack(layers, std::move(below), frame);
                ASSERT_EQ(got.extent(), want.extent());
                EXPECT_TRUE(imagesNear(got, want, want.pixels(), 0));
            }
        }
    }
}

}  // namespace placed_image_tests
}  // namespace kavren::img
