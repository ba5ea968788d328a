#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QColor>
#include <QMarginsF>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include "model/workspace/DockNode.h"
#include "model/workspace/WorkspaceLayout.h"

// The dock's numbers and hit tests, kept apart from the widgets so tests check them over tables.
namespace kavren::dock {

inline constexpr int kDividerThickness = 6;
inline constexpr double kHalfDivider = 3;
inline constexpr int kMinFirstWide = 120;  // first child of a horizontal split
inline constexpr int kMinFirstHigh = 80;   // first child of a vertical split
inline constexpr int kTabBarHeight = 26;
inline constexpr int kTabPadding = 8;
inline constexpr int kTabSpacing = 4;
inline constexpr int kMenuButtonWidth = 28;
inline constexpr int kStripThickness = 28;
inline constexpr double kStripOpacity = 0.35;
inline constexpr int kFloatHeaderHeight = 26;
inline constexpr int kFloatMinWidth = 280;
inline constexpr int kFloatMinHeight = 180;
inline constexpr double kUndockX = 120;
inline constexpr double kUndockY = 80;

// The first child's length and the second's along a split's axis, the divider between them. The
// first is max(length × ratio − 3, floor); the second takes what remains, never less than 0, so the
// stack overflows when the floor wins. Ratios are used as stored, so the first length is held to a
// sane range before it becomes an int (a hand-edited huge or negative ratio lands on a bound).
struct SplitSpans {
    int first = 0;
    int second = 0;
};
SplitSpans splitSpans(double length, double ratio, DockAxis axis);

// The ratio a divider drag asks for: the ratio at the press plus the translation over the split's
// length (at least 1). The store's settingRatio clamps it.
double dragRatio(double startRatio, double translation, double length);

// An edge strip's rectangle inside a body of `body` size: 28 thick (less in a thinner body), as
// long as the body's side. `center` has no strip: an empty rectangle.
QRect stripRect(DockEdge edge, QSize body);
// The strip in front at a point of the body: strips are stacked top, bottom, left, right, so the
// later one wins a corner. Nothing outside every strip.
std::optional<DockEdge> stripAt(QSize body, QPoint point);
// The strips' fill: the accent at 35 % while a panel is dragged, clear otherwise.
QColor stripColor(bool dragging);

// A floating frame's content rectangle in Qt's global coordinates (top-left origin) on a primary
// screen `screenHeight` high, its size at least 280 × 180. Stored numbers stay as read, so each is
// held to a sane range before it becomes an int.
QRect floatingWindowRect(const FloatingFrame& frame, double screenHeight);

// Where a floating window's content goes on a screen whose free area is `area`: `wanted`, at least
// 280 × 180, shrunk only where the window with its frame (`frame`: the title bar and borders the
// desktop adds around the content) would not fit in the area, then moved the least distance that puts
// the whole window inside it. Works in any coordinates whose y grows the way `frame`'s top and bottom
// say; a screen smaller than the minimum keeps the minimum, flush with the area's left and top.
QRectF placeFloating(const QRectF& wanted, const QRectF& area, const QMarginsF& frame);
// The screen a window belongs on: of `screens`, the one that holds the largest part of `rect`;
// nothing when no screen holds any of it.
std::optional<std::size_t> screenHolding(const QRectF& rect, const std::vector<QRectF>& screens);

}  // namespace kavren::dock
