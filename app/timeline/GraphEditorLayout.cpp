/*
 * Lays out the graph editor's title, graph area, buttons, expression field and error line as
 * rectangles, top to bottom with fixed padding and spacing. fixedHeight sums everything but the
 * area for either arrangement. placeGraphEditor picks the arrangement, gives the area what remains
 * up to its full height and stacks the rest. graphEditorMinimumHeight adds the area's minimum to
 * the same sum.
 */
#include "app/timeline/GraphEditorLayout.h"

#include <algorithm>

#include "app/timeline/GraphEditorGeometry.h"

namespace kavren::timeline {

namespace {

constexpr int kPad = kGraphEditorPadding;
constexpr int kGap = kGraphEditorSpacing;

int innerWidth(int width) { return std::max(0, width - 2 * kPad); }

// Everything but the graph area.
int fixedHeight(const GraphEditorParts& parts, bool buttonsBesideTitle) {
    // Side by side the row is as tall as the taller part; in the column both heights stack with a
    // gap.
    const int head = buttonsBesideTitle ? std::max(parts.title.height(), parts.buttons.height())
                                        : parts.title.height() + kGap + parts.buttons.height();
    // The two gaps around the area, and the one over the error line.
    return kPad + head + kGap + kGap + parts.fieldHeight + kGap + parts.errorHeight + kPad;
}

bool rowFits(int width, const GraphEditorParts& parts) {
    // With title 100 wide and buttons 200, the row needs 316, so it fits at pane width 400, where
    // the inner width is 380.
    return parts.title.width() + kGraphRowGap + parts.buttons.width() <= innerWidth(width);
}

}  // namespace

GraphEditorPlacement placeGraphEditor(QSize pane, const GraphEditorParts& parts) {
    GraphEditorPlacement p;
    const int inner = innerWidth(pane.width());
    // The plain column while it leaves the area its full height.
    p.buttonsBesideTitle = pane.height() - fixedHeight(parts, false) < kGraphAreaHeight && rowFits(pane.width(), parts);
    // Below the minimum the subtraction goes negative and the clamp makes the area empty.
    const int areaHeight = std::clamp(pane.height() - fixedHeight(parts, p.buttonsBesideTitle), 0, kGraphAreaHeight);

    int y = kPad;
    if (p.buttonsBesideTitle) {
        const int row = std::max(parts.title.height(), parts.buttons.height());
        // Each part is centred vertically in the shared row; the buttons are pushed to the right
        // edge of the inner width.
        p.title = QRect(kPad, y + (row - parts.title.height()) / 2, parts.title.width(), parts.title.height());
        p.buttons = QRect(kPad + inner - parts.buttons.width(), y + (row - parts.buttons.height()) / 2,
                          parts.buttons.width(), parts.buttons.height());
        y += row + kGap;
        p.area = QRect(kPad, y, inner, areaHeight);
        y += areaHeight + kGap;
    } else {
        // Only the column clips the title to the inner width; the row test already ensures it
        // fits.
        p.title = QRect(kPad, y, std::min(parts.title.width(), inner), parts.title.height());
        y += parts.title.height() + kGap;
        p.area = QRect(kPad, y, inner, areaHeight);
        y += areaHeight + kGap;
        p.buttons = QRect(kPad, y, parts.buttons.width(), parts.buttons.height());
        y += parts.buttons.height() + kGap;
    }
    p.field = QRect(kPad, y, inner, parts.fieldHeight);
    y += parts.fieldHeight + kGap;
    p.error = QRect(kPad, y, inner, parts.errorHeight);
    return p;
}

int graphEditorMinimumHeight(int width, const GraphEditorParts& parts) {
    // The row's fixed height never exceeds the column's, so at this height placeGraphEditor also
    // picks the row whenever it fits, and the area comes out exactly kGraphAreaMinHeight high.
    return fixedHeight(parts, rowFits(width, parts)) + kGraphAreaMinHeight;
}

}  // namespace kavren::timeline
