/*
 * Pure layout arithmetic for the dock: splitting a length between two panes around a divider,
 * turning a drag into a ratio, finding the drop strips along a body's edges, and sizing and
 * placing floating windows on screens. Every length that becomes an int passes through toLength,
 * which clamps it to a finite range, so NaN or infinite input still yields a usable rectangle.
 */
#include "app/workspace/DockGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/controls/Theme.h"

namespace kavren::dock {

namespace {

// Far beyond any screen, well inside an int.
constexpr double kMaxLength = 1.0e6;

// Positive infinity goes to the far bound, while negative infinity and NaN go to `low` (NaN > 0 is
// false); the value is then clamped and rounded, so 12.6 with low 0 gives 13.
int toLength(double value, double low) {
    if (!std::isfinite(value)) value = value > 0 ? kMaxLength : low;
    return static_cast<int>(std::lround(std::clamp(value, low, kMaxLength)));
}

}  // namespace

SplitSpans splitSpans(double length, double ratio, DockAxis axis) {
    const double floor = axis == DockAxis::horizontal ? kMinFirstWide : kMinFirstHigh;
    const double wanted = length * ratio - kHalfDivider;
    SplitSpans spans;
    // The first pane gets its share less half the divider, but never less than the axis minimum,
    // and a NaN share falls back to that minimum. The second pane takes what is left after the
    // whole divider, never below zero, so a too-short length lets the two spans overrun it.
    spans.first = toLength(std::isnan(wanted) ? floor : std::max(wanted, floor), floor);
    spans.second = toLength(length - spans.first - kDividerThickness, 0);
    return spans;
}

double dragRatio(double startRatio, double translation, double length) {
    // A length below 1 counts as 1, so a collapsed pane never divides by zero.
    return startRatio + translation / std::max(length, 1.0);
}

QRect stripRect(DockEdge edge, QSize body) {
    const int across = std::min(kStripThickness, body.width());
    const int down = std::min(kStripThickness, body.height());
    switch (edge) {
    case DockEdge::top: return {0, 0, body.width(), down};
    case DockEdge::bottom: return {0, body.height() - down, body.width(), down};
    case DockEdge::left: return {0, 0, across, body.height()};
    case DockEdge::right: return {body.width() - across, 0, across, body.height()};
    case DockEdge::center: break;
    }
    return {};
}

std::optional<DockEdge> stripAt(QSize body, QPoint point) {
    // The strips overlap at the corners; right and left are tried before bottom and top, so a
    // corner point picks a side strip.
    for (DockEdge edge : {DockEdge::right, DockEdge::left, DockEdge::bottom, DockEdge::top}) {
        if (stripRect(edge, body).contains(point)) return edge;
    }
    return std::nullopt;
}

QColor stripColor(bool dragging) {
    if (!dragging) return Qt::transparent;
    QColor colour = Theme::accent();
    colour.setAlphaF(static_cast<float>(kStripOpacity));
    return colour;
}

QRect floatingWindowRect(const FloatingFrame& frame, double screenHeight) {
    const int width = std::max(toLength(frame.width, 0), kFloatMinWidth);
    const int height = std::max(toLength(frame.height, 0), kFloatMinHeight);
    const int x = toLength(frame.x, -kMaxLength);
    // The stored y is the content's lower edge above the screen's bottom.
    const int top = toLength(screenHeight - frame.y - frame.height, -kMaxLength);
    return {x, top, width, height};
}

QRectF placeFloating(const QRectF& wanted, const QRectF& area, const QMarginsF& frame) {
    // Along one axis: the content's start and length, with `before` and `after` of frame around it.
    const auto fit = [](double start, double length, double minimum, double low, double high, double before,
                        double after) {
        if (!std::isfinite(start)) start = low;
        if (!std::isfinite(length)) length = minimum;
        // The length is capped to what fits inside the area less both frame margins, but the
        // minimum wins when the area is too small. The start is then pulled back so the far frame
        // fits and pushed forward so the near frame fits; when both cannot fit, the near edge
        // wins.
        length = std::max(std::min(length, high - low - before - after), minimum);
        start = std::min(start, high - after - length);
        start = std::max(start, low + before);
        return std::pair{start, length};
    };
    const auto [x, width] =
        fit(wanted.x(), wanted.width(), kFloatMinWidth, area.left(), area.right(), frame.left(), frame.right());
    const auto [y, height] =
        fit(wanted.y(), wanted.height(), kFloatMinHeight, area.top(), area.bottom(), frame.top(), frame.bottom());
    return {x, y, width, height};
}

std::optional<std::size_t> screenHolding(const QRectF& rect, const std::vector<QRectF>& screens) {
    // The screen sharing the largest area with `rect` wins. On a tie the earlier screen stays, and
    // a rect that overlaps no screen gives no value.
    std::optional<std::size_t> best;
    double most = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const QRectF shared = screens[i].intersected(rect);
        const double held = shared.width() * shared.height();
        if (held > most) {
            most = held;
            best = i;
        }
    }
    return best;
}

}  // namespace kavren::dock
