/*
 * Computes a wrapping layout for a row of control sizes. place fills lines greedily, centres items
 * vertically within each line and can push a trailing group to the right; narrowest gives the
 * least width at which nothing overflows.
 */
#include "app/panels/FlowRule.h"

#include <algorithm>

namespace kavren::flow {

Placement place(const std::vector<QSize>& sizes, int width, Spacing spacing, std::optional<std::size_t> rightFrom) {
    Placement out;
    out.items.resize(sizes.size());
    std::size_t first = 0;  // of the current line
    int top = 0;
    while (first < sizes.size()) {
        // Fill the line.
        std::size_t end = first + 1;
        int used = sizes[first].width();
        while (end < sizes.size() && used + spacing.horizontal + sizes[end].width() <= width) {
            used += spacing.horizontal + sizes[end].width();
            ++end;
        }
        int lineHeight = 0;
        for (std::size_t i = first; i < end; ++i) lineHeight = std::max(lineHeight, sizes[i].height());
        // For example, at width 100 with items 30 and 40 and spacing 10: used is 80 and slack is
        // 20. With rightFrom 1, the second item moves from x 40 to 60 and ends at 100.
        const int slack = std::max(0, width - used);
        int x = 0;
        for (std::size_t i = first; i < end; ++i) {
            const int shift = rightFrom && i >= *rightFrom ? slack : 0;
            out.items[i] = QRect(QPoint(x + shift, top + (lineHeight - sizes[i].height()) / 2), sizes[i]);
            x += sizes[i].width() + spacing.horizontal;
        }
        out.width = std::max(out.width, used);
        top += lineHeight + spacing.vertical;
        // The height leaves out the gap after the last line; an empty `sizes` gives 0 width and 0
        // height.
        out.height = top - spacing.vertical;
        first = end;
    }
    return out;
}

int narrowest(const std::vector<QSize>& sizes) {
    int widest = 0;
    for (const QSize& s : sizes) widest = std::max(widest, s.width());
    return widest;
}

}  // namespace kavren::flow
