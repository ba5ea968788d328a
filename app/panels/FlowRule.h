#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QRect>
#include <QSize>

namespace kavren::flow {

// How a row of controls wraps: items left to right, in order, each line as many as fit.
struct Spacing {
    int horizontal = 0;  // between items of a line
    int vertical = 0;    // between lines
};

struct Placement {
    std::vector<QRect> items;  // one per item, in the row's own coordinates from (0, 0)
    int width = 0;             // what the widest line needs
    int height = 0;            // all lines and the gaps between them
};

// The items of `sizes` laid out in lines no wider than `width`: an item that would cross the
// right end starts a new line, and an item wider than `width` sits alone on its line, overflowing
// it (the caller keeps the row at least as wide as its widest item). A line is as high as its
// tallest item; the others are centred in it. From item `rightFrom` on, items sit at the right
// end of their line: the flexible space before a row's trailing group, which keeps to the right
// whether it shares a line with the items before it or has wrapped onto lines of its own.
Placement place(const std::vector<QSize>& sizes, int width, Spacing spacing,
                std::optional<std::size_t> rightFrom = std::nullopt);

// The narrowest a row can be without an item overflowing: its widest item.
int narrowest(const std::vector<QSize>& sizes);

}  // namespace kavren::flow
