/*
 * Checks placeGraphEditor and graphEditorMinimumHeight, which lay out the editor's column of
 * title, graph area, interpolation buttons, expression field and error line from the parts'
 * measured sizes. A tall pane stacks the parts, with the area at kGraphAreaHeight. A shorter pane
 * moves the buttons up beside the title and shrinks the area down to kGraphAreaMinHeight. A title
 * too wide to share the row keeps the column stacked. expectPlacedWhole holds the rules every
 * placement keeps.
 */
#include "app/timeline/GraphEditorLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/timeline/GraphEditorGeometry.h"

namespace kavren::timeline {
namespace graph_editor_layout_tests {

// Sizes near what the editor's fonts give: a title, the three buttons, the field and the error's
// line of 16.
GraphEditorParts parts() { return {QSize(72, 17), QSize(196, 26), 24, 16}; }

std::string named(QSize pane) { return std::to_string(pane.width()) + "x" + std::to_string(pane.height()); }

// Each part inside the pane, none over another, in the column's order.
void expectPlacedWhole(QSize pane, const GraphEditorParts& given, const GraphEditorPlacement& p) {
    // The pane's own rectangle, from its origin, bounds every part.
    const QRect whole(QPoint(0, 0), pane);
    // The parts are listed top to bottom, so the pair loop checks each one against all that come
    // after it.
    const std::vector<QRect> shown{p.title, p.area, p.buttons, p.field, p.error};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(whole.contains(shown[i])) << "inside the pane";
        for (std::size_t j = i + 1; j < shown.size(); ++j) EXPECT_FALSE(shown[i].intersects(shown[j]));
    }
    EXPECT_EQ(p.title.size(), given.title);
    EXPECT_EQ(p.buttons.size(), given.buttons);
    EXPECT_EQ(p.field.height(), given.fieldHeight);
    // The field and the area take the pane's full width less the padding on both sides.
    EXPECT_EQ(p.field.width(), pane.width() - 2 * kGraphEditorPadding);
    EXPECT_GE(p.area.height(), kGraphAreaMinHeight);
    EXPECT_LE(p.area.height(), kGraphAreaHeight);
    EXPECT_EQ(p.area.width(), pane.width() - 2 * kGraphEditorPadding);
    EXPECT_LT(p.title.bottom(), p.area.top());
    EXPECT_LT(p.area.bottom(), p.field.top());
    // The error's line under the field, as wide as it.
    EXPECT_EQ(p.error,
              QRect(p.field.left(), p.field.bottom() + 1 + kGraphEditorSpacing, p.field.width(), given.errorHeight));
}

TEST(GraphEditorLayout, EveryPartShowsWholeAtEveryHeightFromTheMinimumUp) {
    const GraphEditorParts given = parts();
    for (const int width : {280, 320, 700, 1100, 1900}) {
        const int least = graphEditorMinimumHeight(width, given);
        // Steps of 7 from the least height reach odd heights in both the beside-the-title and the
        // stacked arrangements.
        for (int height = least; height <= least + 260; height += 7) {
            const QSize pane(width, height);
            SCOPED_TRACE(named(pane));
            expectPlacedWhole(pane, given, placeGraphEditor(pane, given));
        }
    }
}

TEST(GraphEditorLayout, TheAreaIs140HighWithTheButtonsUnderItWhileThePaneHasTheRoom) {
    const GraphEditorParts given = parts();
    // 10 + 17 + 8 + 140 + 8 + 26 + 8 + 24 + 8 + 16 + 10
    const int full = 275;
    // From 275 up the area stops growing at 140, so extra height stays empty below the column.
    for (const int height : {full, full + 1, 600}) {
        const QSize pane(700, height);
        SCOPED_TRACE(named(pane));
        const GraphEditorPlacement p = placeGraphEditor(pane, given);
        EXPECT_FALSE(p.buttonsBesideTitle);
        EXPECT_EQ(p.title.topLeft(), QPoint(10, 10));
        // The area starts at 10 + 17 + 8 = 35 and is 700 - 2 × 10 wide.
        EXPECT_EQ(p.area, QRect(10, 35, 680, 140));
        // 35 + 140 + 8 = 183; the field follows at 183 + 26 + 8 = 217 and the error at 217 + 24 +
        // 8 = 249.
        EXPECT_EQ(p.buttons.topLeft(), QPoint(10, 183));
        EXPECT_EQ(p.field, QRect(10, 217, 680, 24));
        EXPECT_EQ(p.error, QRect(10, 249, 680, 16));
        // The room left over stays under the last item.
        EXPECT_EQ(p.error.bottom() + 1 + 10, full);
    }
}

TEST(GraphEditorLayout, AShortPaneTakesTheButtonsUpBesideTheTitleAndShortensTheArea) {
    const GraphEditorParts given = parts();
    struct Case {
        int width, height, area;
    };
    // Beside the title: 10 + 26 + 8 + area + 8 + 24 + 8 + 16 + 10 = 110 + area.
    const std::vector<Case> cases{{700, 274, 140}, {700, 250, 140}, {700, 200, 90}, {700, 150, 40}, {320, 150, 40}};
    for (const Case& c : cases) {
        const QSize pane(c.width, c.height);
        SCOPED_TRACE(named(pane));
        const GraphEditorPlacement p = placeGraphEditor(pane, given);
        EXPECT_TRUE(p.buttonsBesideTitle);
        EXPECT_EQ(p.area.height(), c.area);
        EXPECT_EQ(p.area.top(), 10 + 26 + 8);
        // The buttons end at the right padding, on the title's row.
        EXPECT_EQ(p.buttons.right() + 1, c.width - 10);
        EXPECT_EQ(p.buttons.top(), 10);
        // The shared row is as high as the buttons, 26, and the shorter title is centred on it.
        EXPECT_EQ(p.title.center().y(), p.buttons.center().y());
    }
    // The least height is the beside-the-title column with a 40-high area: 110 + 40.
    EXPECT_EQ(graphEditorMinimumHeight(700, given), 150);
}

TEST(GraphEditorLayout, TooNarrowForSharedRowsTheColumnStaysStacked) {
    // A title wider than the room beside the buttons.
    GraphEditorParts given = parts();
    // At 300 wide the room inside the padding is 280, less than 120 + 196, so the title cannot
    // share the buttons' row.
    given.title = QSize(120, 17);
    const QSize pane(300, 200);
    const GraphEditorPlacement p = placeGraphEditor(pane, given);
    EXPECT_FALSE(p.buttonsBesideTitle);
    EXPECT_EQ(p.buttons.left(), 10);
    EXPECT_GT(p.buttons.top(), p.area.bottom());
    // Without the shared row the least height is the full stacked column, 275, with its 140-high
    // area swapped for the least area height.
    EXPECT_EQ(graphEditorMinimumHeight(300, given), 275 - 140 + kGraphAreaMinHeight);
}

}  // namespace graph_editor_layout_tests
}  // namespace kavren::timeline
