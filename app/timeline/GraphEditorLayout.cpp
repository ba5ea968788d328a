#include "app/timeline/GraphEditorLayout.h"

#include <algorithm>

#include "app/timeline/GraphEditorGeometry.h"

namespace kavren::timeline {

namespace {

constexpr int kPad = kGraphEditorPadding;
constexpr int kGap = kGraphEditorSpacing;

int innerWidth(int width) { return std::max(0, width - 2 * kPad); }

// Everything but the graph area.
int fixedHeight(int width, const GraphEditorParts& parts, bool buttonsBesideTitle) {
    const int head = buttonsBesideTitle ? std::max(parts.title.height(), parts.buttons.height())
                                        : parts.title.height() + kGap + parts.buttons.height();
    const int error = parts.errorHeight ? kGap + parts.errorHeight(innerWidth(width)) : 0;
    return kPad + head + kGap + kGap + parts.fieldHeight + error + kPad;  // the two gaps around the area
}

bool rowFits(int width, const GraphEditorParts& parts) {
    return parts.title.width() + kGraphRowGap + parts.buttons.width() <= innerWidth(width);
}

}  // namespace

GraphEditorPlacement placeGraphEditor(QSize pane, const GraphEditorParts& parts) {
    GraphEditorPlacement p;
    const int inner = innerWidth(pane.width());
    // The plain column while it leaves the area its full height.
    p.buttonsBesideTitle =
        pane.height() - fixedHeight(pane.width(), parts, false) < kGraphAreaHeight && rowFits(pane.width(), parts);
    const int areaHeight =
        std::clamp(pane.height() - fixedHeight(pane.width(), parts, p.buttonsBesideTitle), 0, kGraphAreaHeight);

    int y = kPad;
    if (p.buttonsBesideTitle) {
        const int row = std::max(parts.title.height(), parts.buttons.height());
        p.title = QRect(kPad, y + (row - parts.title.height()) / 2, parts.title.width(), parts.title.height());
        p.buttons = QRect(kPad + inner - parts.buttons.width(), y + (row - parts.buttons.height()) / 2,
                          parts.buttons.width(), parts.buttons.height());
        y += row + kGap;
        p.area = QRect(kPad, y, inner, areaHeight);
        y += areaHeight + kGap;
    } else {
        p.title = QRect(kPad, y, std::min(parts.title.width(), inner), parts.title.height());
        y += parts.title.height() + kGap;
        p.area = QRect(kPad, y, inner, areaHeight);
        y += areaHeight + kGap;
        p.buttons = QRect(kPad, y, parts.buttons.width(), parts.buttons.height());
        y += parts.buttons.height() + kGap;
    }
    p.field = QRect(kPad, y, inner, parts.fieldHeight);
    y += parts.fieldHeight + kGap;
    if (parts.errorHeight) p.error = QRect(kPad, y, inner, parts.errorHeight(inner));
    return p;
}

int graphEditorMinimumHeight(int width, const GraphEditorParts& parts) {
    return fixedHeight(width, parts, rowFits(width, parts)) + kGraphAreaMinHeight;
}

}  // namespace kavren::timeline
