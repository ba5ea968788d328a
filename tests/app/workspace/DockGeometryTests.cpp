/*
 * Tests the pure dock geometry helpers and the split drag against fixed numbers: how a split
 * shares its length, where the edge strips lie and which one a point falls in, how a floating
 * panel's rect is flipped into Qt's y-down coordinates and kept on a screen, which screen holds
 * most of a window, and how a drag turns a translation into a stored ratio. Each table case names
 * itself through SCOPED_TRACE so a failing row can be told apart.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/controls/Theme.h"
#include "app/workspace/DockGeometry.h"
#include "app/workspace/SplitDrag.h"
#include "tests/app/workspace/WorkspaceTestSupport.h"

namespace kavren {
namespace dock_geometry_tests {

TEST(DockGeometry, SplitSpans) {
    struct Case {
        const char* name;
        double length;
        double ratio;
        DockAxis axis;
        int first;
        int second;
    };
    // Infinity and NaN stand for ratios read back from a damaged store; neither may produce a span
    // past the cap.
    const double inf = std::numeric_limits<double>::infinity();
    // In the plain rows the ratio applies to the length less 6: 994 × 0.5 gives 497 each, and 694
    // × 0.58 ≈ 402.5 rounds to 403, leaving 291. A first span below the floor (120 wide, 80 high)
    // is raised to it and the second takes what is left, never less than 0.
    const std::vector<Case> cases = {
        {"half of 1000", 1000, 0.5, DockAxis::horizontal, 497, 497},
        {"wide floor", 200, 0.3, DockAxis::horizontal, 120, 74},
        {"high floor", 300, 0.15, DockAxis::vertical, 80, 214},
        {"high, no floor", 700, 0.58, DockAxis::vertical, 403, 291},
        {"floor overflows: second gets nothing", 100, 0.5, DockAxis::horizontal, 120, 0},
        {"length 0", 0, 0.5, DockAxis::vertical, 80, 0},
        {"stored ratio above 1", 1000, 3, DockAxis::horizontal, 2997, 0},
        {"stored negative ratio", 1000, -2, DockAxis::horizontal, 120, 874},
        {"stored huge ratio stays in range", 1000, 1e300, DockAxis::horizontal, 1000000, 0},
        {"infinite ratio", 1000, inf, DockAxis::horizontal, 1000000, 0},
        {"NaN ratio takes the floor", 1000, std::nan(""), DockAxis::vertical, 80, 914},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const dock::SplitSpans spans = dock::splitSpans(c.length, c.ratio, c.axis);
        EXPECT_EQ(spans.first, c.first);
        EXPECT_EQ(spans.second, c.second);
    }
}

TEST(DockGeometry, StripsAndTheirHitTest) {
    const QSize body(300, 200);
    // Strips are 28 thick along each edge of the body.
    EXPECT_EQ(dock::stripRect(DockEdge::top, body), QRect(0, 0, 300, 28));
    EXPECT_EQ(dock::stripRect(DockEdge::bottom, body), QRect(0, 172, 300, 28));
    EXPECT_EQ(dock::stripRect(DockEdge::left, body), QRect(0, 0, 28, 200));
    EXPECT_EQ(dock::stripRect(DockEdge::right, body), QRect(272, 0, 28, 200));
    // A body thinner than 28 gives a strip only as wide as the body.
    EXPECT_EQ(dock::stripRect(DockEdge::left, QSize(20, 200)), QRect(0, 0, 20, 200));  // a thin body
    // The centre has no strip, so its rect is empty.
    EXPECT_TRUE(dock::stripRect(DockEdge::center, body).isEmpty());

    struct Case {
        QPoint point;
        std::optional<DockEdge> edge;
    };
    // Corners belong to the left or right strip, not the top or bottom one; y 28 lies just past
    // the top strip, which covers 0 to 27.
    const std::vector<Case> cases = {
        {{150, 5}, DockEdge::top},     {{150, 195}, DockEdge::bottom}, {{5, 100}, DockEdge::left},
        {{295, 100}, DockEdge::right}, {{5, 5}, DockEdge::left},       {{295, 5}, DockEdge::right},
        {{295, 195}, DockEdge::right}, {{5, 195}, DockEdge::left},     {{150, 100}, std::nullopt},
        {{150, 28}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(dock::stripAt(body, c.point), c.edge);
    }
}

TEST(DockGeometry, StripColourLightsOnlyWhileDragging) {
    EXPECT_EQ(dock::stripColor(false).alpha(), 0);
    const QColor lit = dock::stripColor(true);
    EXPECT_EQ(lit.rgb(), Theme::accent().rgb());
    EXPECT_NEAR(lit.alphaF(), 0.35, 0.01);
}

TEST(DockGeometry, FloatingWindowRectFlipsToQtAndHoldsTheMinimum) {
    FloatingFrame frame{Uuid::random(), PanelID::info, 120, 80, 420, 320};
    // The frame's y counts up from the bottom: 1080 − 80 − 320 gives Qt's top at 680.
    EXPECT_EQ(dock::floatingWindowRect(frame, 1080), QRect(120, 680, 420, 320));
    frame.width = 100;
    frame.height = 50;
    // A 100 × 50 frame is raised to the 280 × 180 minimum.
    EXPECT_EQ(dock::floatingWindowRect(frame, 1080).size(), QSize(280, 180));
    frame.x = std::numeric_limits<double>::infinity();
    frame.y = -1e300;
    const QRect wild = dock::floatingWindowRect(frame, 1080);
    // Infinite or huge coordinates end at the 1000000 cap on both axes; y −1e300 flips to a huge
    // positive value.
    EXPECT_EQ(wild.x(), 1000000);
    EXPECT_EQ(wild.y(), 1000000);
}

TEST(DockGeometry, AFloatingWindowIsPlacedWhollyOnItsScreen) {
    // Qt's coordinates (y down) on a 1920 × 1080 screen whose free area leaves out a 40-high panel.
    const QRectF area(0, 0, 1920, 1040);
    const QMarginsF frame(4, 30, 4, 4);  // a title bar and thin borders
    struct Case {
        const char* name;
        QRectF wanted;
        QMarginsF frame;
        QRectF placed;
    };
    // The rect plus its frame must fit the area: 1800 + 420 passes 1920, so x moves to 1500, or to
    // 1496 with a 4 border; a 30 title bar sets the lowest y to 30; a too-wide window shrinks to
    // 1920 − 8 = 1912, and a too-tall one to 1040 − 34 = 1006.
    const std::vector<Case> cases = {
        {"inside: unchanged", {120, 600, 420, 320}, {}, {120, 600, 420, 320}},
        {"inside with its frame", {120, 600, 420, 320}, frame, {120, 600, 420, 320}},
        {"past the right edge", {1800, 300, 420, 320}, {}, {1500, 300, 420, 320}},
        {"past the right edge, with a border", {1800, 300, 420, 320}, frame, {1496, 300, 420, 320}},
        {"below the free area", {100, 900, 420, 320}, {}, {100, 720, 420, 320}},
        {"above the screen: the title bar stays on it", {100, -200, 420, 320}, frame, {100, 30, 420, 320}},
        {"left of the screen", {-300, 100, 420, 320}, frame, {4, 100, 420, 320}},
        {"wider than the screen: as wide as it allows", {-50, 100, 2500, 320}, frame, {4, 100, 1912, 320}},
        {"taller than the free area", {0, 0, 400, 2000}, frame, {4, 30, 400, 1006}},
        {"below the minimum: the minimum", {500, 500, 100, 50}, {}, {500, 500, 280, 180}},
        {"not a number: the area's corner", {std::nan(""), std::nan(""), 420, 320}, {}, {0, 0, 420, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dock::placeFloating(c.wanted, area, c.frame), c.placed);
    }
    // A screen smaller than the minimum keeps the minimum, flush with its top-left corner.
    EXPECT_EQ(dock::placeFloating({50, 50, 420, 320}, {0, 0, 200, 100}, {}), QRectF(0, 0, 280, 180));
}

// The screen with the largest overlap wins: at x 1700 the window has 220 on the first screen
// against 180 on the second; at 1800 it has 120 against 280.
TEST(DockGeometry, TheScreenThatHoldsMostOfAWindow) {
    const std::vector<QRectF> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        QRectF rect;
        std::optional<std::size_t> screen;
    };
    const std::vector<Case> cases = {
        {"on the first", {100, 100, 400, 300}, 0},
        {"on the second", {2000, 100, 400, 300}, 1},
        {"mostly on the first", {1700, 100, 400, 300}, 0},
        {"mostly on the second", {1800, 100, 400, 300}, 1},
        {"on neither", {5000, 5000, 400, 300}, std::nullopt},
        {"shared evenly: the first", {1820, 0, 200, 100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dock::screenHolding(c.rect, screens), c.screen);
    }
    // With no screens there is nothing to hold the window.
    EXPECT_EQ(dock::screenHolding({0, 0, 10, 10}, {}), std::nullopt);
}

TEST(SplitDragTest, RatioFromThePressStoredOnEveryChange) {
    struct Case {
        const char* name;
        double length;
        std::vector<double> translations;
        double stored;
    };
    // The stored ratio is the ratio at the press plus translation over length, clamped to 0.15
    // through 0.85: 0.5 + 100 / 1000 gives 0.6, and only the last translation counts.
    const std::vector<Case> cases = {
        {"100 right of 1000", 1000, {0, 40, 100}, 0.6},
        {"far right clamps", 1000, {0, 500}, 0.85},
        {"far left clamps", 1000, {0, -900}, 0.15},
        {"back to the press", 1000, {0, 200, -150, 0}, 0.5},
        {"a press alone", 1000, {0}, 0.5},
        {"length 0 divides by 1", 0, {0, 0.25}, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StoreHarness h;
        WorkspaceStore& s = *h.store;
        const SplitBox* split = s.current().root.asSplit();
        ASSERT_NE(split, nullptr);
        const Uuid id = split->id;
        // Every case starts from the same 0.5 ratio so the press value is known.
        s.setCurrent(s.current().settingRatio(id, 0.5));
        SplitDrag drag;
        for (double t : c.translations) {
            // The view hands in the ratio as it last saw it; only the first change takes it.
            drag.change(s, id, s.current().root.asSplit()->ratio, t, c.length);
            EXPECT_EQ(drag.start(), 0.5);
        }
        EXPECT_DOUBLE_EQ(s.current().root.asSplit()->ratio, c.stored);
        // Each change reaches the stored library, not only the store's current state.
        EXPECT_EQ(h.storedLibrary(), s.library());
        drag.end();
        // End clears the press ratio so the next drag takes a fresh one.
        EXPECT_EQ(drag.start(), std::nullopt);
    }
}

}  // namespace dock_geometry_tests
}  // namespace kavren
