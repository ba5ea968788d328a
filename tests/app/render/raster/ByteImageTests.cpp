/*
 * Tests Raster::image, which turns a flat table of 8-bit RGBA bytes into an engine image. Rows are
 * given top row first, while the engine image is y-up. The bytes are taken as premultiplied sRGB
 * and decoded to linear, premultiplied floats. The second test covers the size checks: a table too
 * short for the size, an empty table, and sides that are not positive or exceed kMaxCanvasSide are
 * refused. Extra trailing bytes are accepted.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/Srgb.h"
#include "app/render/raster/ByteImage.h"
#include "app/render/raster/Canvas.h"

namespace kavren::Raster {
namespace byte_image_tests {

TEST(RasterByteImage, BytesBecomeAnUprightImage) {
    // 2 × 2, top row first: red, half-transparent grey; then green, clear.
    const std::vector<std::uint8_t> bytes = {255, 0, 0, 255, 64, 64, 64, 128, 0, 255, 0, 255, 0, 0, 0, 0};
    // Four bytes per pixel, so these 16 bytes exactly fill 2 × 2.
    const std::optional<img::Image> image = Raster::image(bytes, 2, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->extent(), img::Rect::xywh(0, 0, 2, 2));
    EXPECT_EQ(image->at(0, 1), (img::Pixel{1, 0, 0, 1}));  // the first row is the top
    EXPECT_EQ(image->at(0, 0), (img::Pixel{0, 1, 0, 1}));
    EXPECT_EQ(image->at(1, 0), img::Pixel{});
    const img::Pixel grey = image->at(1, 1);
    EXPECT_NEAR(grey.a, 128 / 255.0, 1e-6);
    // Byte 64 under alpha 128 unpremultiplies to colour 0.5, which is then sRGB-decoded and
    // premultiplied again by the alpha.
    EXPECT_NEAR(grey.r, img::srgbToLinear(0.5f) * grey.a, 1e-6);  // premultiplied colour, sRGB-decoded
}

TEST(RasterByteImage, RefusesTablesAndSizesThatDoNotFit) {
    // 24 bytes, enough for exactly 2 × 3 pixels at four bytes each.
    const std::vector<std::uint8_t> four(4 * 2 * 3, 200);
    struct Case {
        std::string name;
        std::size_t bytes;
        int width, height;
        bool made;
    };
    const std::vector<Case> cases = {
        {"exact", 24, 2, 3, true},
        {"extra bytes are ignored", 24, 2, 2, true},
        {"one byte short", 23, 2, 3, false},
        {"empty table", 0, 1, 1, false},
        {"zero width", 24, 0, 3, false},
        {"negative height", 24, 2, -1, false},
        {"side too large", 24, kMaxCanvasSide + 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The span is cut to c.bytes, so the size the function sees is set per case.
        EXPECT_EQ(Raster::image(std::span(four.data(), c.bytes), c.width, c.height).has_value(), c.made);
    }
}

}  // namespace byte_image_tests
}  // namespace kavren::Raster
