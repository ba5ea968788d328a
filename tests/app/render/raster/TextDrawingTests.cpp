// Animators as drawn: which characters' ink changes across the edges of a range.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/raster/Text.h"
#include "tests/app/render/raster/TextTestSupport.h"

namespace kavren::Raster {
namespace text_drawing_tests {

using namespace test;

constexpr int kW = 320, kH = 200;

TextAnimator animator(TextAnimatorKind kind, double start, double end, double offset = 0) {
    TextAnimator a;
    a.id = Uuid::random();
    a.kind = kind;
    a.positionX = k(0), a.positionY = k(0), a.opacity = k(100), a.scale = k(100);
    a.rangeStart = k(start), a.rangeEnd = k(end), a.rangeOffset = k(offset);
    return a;
}

TextContent hhhh(std::vector<TextAnimator> animators, std::string string = "HHHH") {
    return TextContent(std::move(string), "Helvetica Neue", 48, RGBA::white, TextAlign::left, 0, std::move(animators));
}

QImage drawn(const TextContent& text) { return readBack(textImage(text, kW, kH, 0, 0)); }

class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }
};

// Which characters' columns hold different ink from the plain text: 'x' changed, '.' the same.
std::string changed(const TextContent& text) {
    const TextBlock block = layoutText(text, nullptr, kW, kH, 0, 0);
    const QImage plain = drawn(hhhh({}, text.string)), image = drawn(text);
    std::string out;
    for (const TextCell& c : block.cells) {
        const QRect band(int(std::ceil(c.x)), 0, int(std::floor(c.width)) - 1, kH);
        out += inkWithin(image, band, 1) == inkWithin(plain, band, 1) ? '.' : 'x';
    }
    return out;
}

TEST_F(TextDrawing, EachAnimatorActsOnlyWithinItsRange) {
    using K = TextAnimatorKind;
    const auto with = [](TextAnimator a, double x, double y, double opacity, double scale) {
        a.positionX = k(x), a.positionY = k(y), a.opacity = k(opacity), a.scale = k(scale);
        return a;
    };
    struct Row {
        std::string name;
        TextAnimator animator;
        std::string expected;
    };
    const std::vector<Row> rows{
        {"position moves the middle two down", with(animator(K::position, 25, 75), 0, 30, 100, 100), ".xx."},
        {"opacity 0 hides the middle two", with(animator(K::opacity, 25, 75), 0, 0, 0, 100), ".xx."},
        {"opacity at the range's edge: 0 to 50 of 4", with(animator(K::opacity, 0, 50), 0, 0, 0, 100), "xx.."},
        {"scale 0 hides the middle two", with(animator(K::scale, 25, 75), 0, 0, 100, 0), ".xx."},
        {"scale 60 shrinks the last", with(animator(K::scale, 75, 100), 0, 0, 100, 60), "...x"},
        {"typewriter hides all but the middle two", animator(K::typewriter, 25, 75), "x..x"},
        {"typewriter reversed range", animator(K::typewriter, 75, 25), "x..x"},
        {"typewriter with an offset", animator(K::typewriter, 0, 50, 50), "xx.."},
        {"typewriter over everything shows all", animator(K::typewriter, 0, 100), "...."},
        {"an empty range moves nothing", with(animator(K::position, 50, 50), 0, 30, 100, 100), "...."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(changed(hhhh({row.animator})), row.expected);
    }
}

TEST_F(TextDrawing, TypewriterOnFiveCharactersShowsTwo) {
    const TextContent text = hhhh({animator(TextAnimatorKind::typewriter, 0, 50)}, "HHHHH");
    EXPECT_EQ(changed(text), "..xxx");
}

TEST_F(TextDrawing, PositionMovesInkByItsOffsetAndKeepsThePen) {
    TextAnimator move = animator(TextAnimatorKind::position, 0, 50);
    move.positionX = k(7), move.positionY = k(-20);
    const TextBlock plain = layoutText(hhhh({}), nullptr, kW, kH, 0, 0);
    const TextBlock moved = layoutText(hhhh({move}), nullptr, kW, kH, 0, 0);
    for (std::size_t i = 0; i < plain.cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(moved.cells[i].x, plain.cells[i].x) << "the pen advance is never changed";
        EXPECT_EQ(moved.cells[i].look.dx, i < 2 ? 7 : 0);
    }

    move.rangeEnd = k(100);
    const QRect before = paintedBounds(drawn(hhhh({}, "H")));
    const QRect after = paintedBounds(drawn(hhhh({move}, "H")));
    EXPECT_NEAR(after.left() - before.left(), 7, 1);
    EXPECT_NEAR(after.top() - before.top(), -20, 1);
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(TextDrawing, OpacitiesMultiply) {
    TextAnimator half = animator(TextAnimatorKind::opacity, 0, 100);
    half.opacity = k(50);
    EXPECT_EQ(maxAlpha(drawn(hhhh({}))), 255);
    EXPECT_NEAR(maxAlpha(drawn(hhhh({half}))), 128, 1);
    EXPECT_NEAR(maxAlpha(drawn(hhhh({half, half}))), 64, 1);
    TextAnimator gone = half;
    gone.opacity = k(0.05);  // alpha 0.0005 is not drawn at all
    EXPECT_TRUE(isTransparent(drawn(hhhh({gone}))));
}

TEST_F(TextDrawing, ScaleActsAboutTheCellCentre) {
    TextAnimator twice = animator(TextAnimatorKind::scale, 0, 100);
    twice.scale = k(200);
    const QRect plain = paintedBounds(drawn(hhhh({}, "H")));
    const QRect big = paintedBounds(drawn(hhhh({twice}, "H")));
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NEAR(big.width(), 2 * plain.width(), 3);
    EXPECT_NEAR(big.height(), 2 * plain.height(), 3);
    // The cell's centre stays put: the ink's centre moves away from it twice as far.
    const TextCell cell = layoutText(hhhh({}, "H"), nullptr, kW, kH, 0, 0).cells.at(0);
    const double cx = cell.x + cell.width / 2, cy = cell.y + cell.height / 2;
    const auto centre = [](const QRect& r) { return QPointF(r.left() + r.width() / 2.0, r.top() + r.height() / 2.0); };
    EXPECT_NEAR(centre(big).x() - cx, 2 * (centre(plain).x() - cx), 2);
    EXPECT_NEAR(centre(big).y() - cy, 2 * (centre(plain).y() - cy), 2);
}

TEST_F(TextDrawing, ValuesThatAreNotFiniteLeaveOnlyTheirCharacterOut) {
    const double inf = std::numeric_limits<double>::infinity();
    TextAnimator wild = animator(TextAnimatorKind::position, 0, 25);
    wild.positionY = k(std::numeric_limits<double>::quiet_NaN());
    TextAnimator huge = animator(TextAnimatorKind::scale, 25, 50);
    huge.scale = k(inf);
    EXPECT_EQ(changed(hhhh({wild, huge})), "xx..");
    const QImage image = drawn(hhhh({wild, huge}));
    const TextBlock block = layoutText(hhhh({}), nullptr, kW, kH, 0, 0);
    const QRect first(int(block.cells[0].x), 0, int(block.cells[0].width), kH);
    EXPECT_TRUE(inkWithin(image, first, 1).isEmpty()) << "not drawn at all";
}

}  // namespace text_drawing_tests
}  // namespace kavren::Raster
