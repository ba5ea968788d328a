/*
 * Works out the timeline's layout and choices from the composition alone, with no widget state.
 * timelineRows stacks rows from visibleLayers and trackLanes, and rowAt finds one of them by y.
 * rulerTicks walks only the seconds the strip shows, and the rectangle helpers turn times into
 * pixels through a TimeAxis. The layer row's items share one left-to-right layout taken from
 * rowSwitches' order, so rowItemRect, rowItemAt and rowItemHelp agree. BarDrag keeps the kind
 * barDragKind picks, so a gesture's kind is judged once.
 */
#include "app/timeline/TimelineRules.h"

#include <algorithm>
#include <cmath>

#include "app/controls/Theme.h"

namespace kavren::timeline {

namespace {

constexpr double kTrimReach = 0.15;  // seconds from an end within which a bar drag trims
constexpr int kBarHeight = 14;

QString nameOf(const Layer& layer) { return QString::fromStdString(layer.name); }

}  // namespace

std::vector<const Layer*> visibleLayers(const Composition& comp) {
    std::vector<const Layer*> out;
    out.reserve(comp.layers.size());
    // Shy layers drop out only while the composition's hideShy flag is set; with it off every
    // layer is listed.
    for (const Layer& layer : comp.layers)
        if (!(comp.hideShy && layer.shy)) out.push_back(&layer);
    return out;
}

std::vector<TimelineRow> timelineRows(const Composition& comp, const std::set<Uuid>& expanded,
                                      const std::optional<std::set<PropID>>& filter) {
    std::vector<TimelineRow> rows;
    // Each row's y is the running sum of the heights before it, starting under the head, so rows
    // come out sorted and touching, which rowAt relies on.
    int y = kHeadHeight;
    auto push = [&](TimelineRow row) {
        row.y = y;
        y += row.height;
        rows.push_back(std::move(row));
    };
    for (const Layer* layer : visibleLayers(comp)) {
        push({TimelineRow::Kind::layer, layer->id, std::nullopt, 0, kLayerRowHeight});
        // A collapsed layer adds only its own row; its lanes are not built at all.
        if (!expanded.contains(layer->id)) continue;
        for (TrackLane& lane : trackLanes(*layer, filter)) {
            // A lane without a track is a group header and gets the shorter header height; the
            // lane is moved into the row.
            const bool header = lane.track() == nullptr;
            push({header ? TimelineRow::Kind::header : TimelineRow::Kind::property, layer->id, std::move(lane), 0,
                  header ? kHeaderLaneHeight : kPropertyRowHeight});
        }
    }
    return rows;
}

int columnHeight(const std::vector<TimelineRow>& rows) {
    return rows.empty() ? kHeadHeight : rows.back().y + rows.back().height;
}

std::optional<std::size_t> rowAt(const std::vector<TimelineRow>& rows, double y) {
    // Rows are sorted by y; the first whose bottom lies below y holds it.
    const auto it = std::ranges::upper_bound(rows, y, {}, [](const TimelineRow& r) { return double(r.y + r.height); });
    // upper_bound gives the first row whose bottom lies past y. A y above that row's top lies over
    // the head: with the first row at y = 28, y = 10 gives none. Reaching the end means y is below
    // the last row, and a y exactly at one row's bottom belongs to the next row.
    if (it == rows.end() || y < it->y) return std::nullopt;
    return std::size_t(it - rows.begin());
}

std::vector<std::int64_t> rulerTicks(double duration, const TimeAxis& axis, double width, double labelWidth) {
    // 2^63 itself does not fit; the largest double below it does.
    constexpr double kBeyondInt64 = 9223372036854775808.0;
    const double pps = axis.pixelsPerSecond;
    // Bad input yields no ticks rather than casting a value int64 cannot hold; the negated
    // comparisons also reject NaN zoom or width.
    if (!std::isfinite(duration) || duration < 0 || std::ceil(duration) >= kBeyondInt64 || !(pps > 0) || !(width > 0))
        return {};
    const auto last = std::int64_t(std::ceil(duration));
    // Labels sit at their second's x and run right: the first that shows is the one whose label
    // still reaches past the strip's left edge.
    const double from = std::max(0.0, std::ceil(axis.time(-std::max(0.0, labelWidth))));
    const double to = std::min(double(last), std::floor(axis.time(width)));
    if (!std::isfinite(from) || !std::isfinite(to) || from > to) return {};
    // The stride is the seconds that one label plus its gap needs: a 40-wide label at 20 pixels
    // per second needs ceil(48 / 20) = 3, so every third second is labelled.
    const double strideWanted = std::ceil((std::max(0.0, labelWidth) + kRulerLabelGap) / pps);
    // A stride past the last second leaves 0 alone, which is what any longer stride would leave.
    const std::int64_t stride =
        !(strideWanted <= double(last)) ? last + 1 : std::max<std::int64_t>(1, std::int64_t(strideWanted));
    const auto hi = std::int64_t(to);
    std::int64_t s = std::int64_t(from);
    // Rounds the first candidate up to a multiple of the stride, so ticks stay multiples counted
    // from 0 while scrolling: from 4 with stride 3 the first tick is 6.
    s = (s / stride + (s % stride != 0)) * stride;
    std::vector<std::int64_t> ticks;
    for (; s <= hi; s += stride) {
        ticks.push_back(s);
        if (hi - s < stride) break;  // the next step would pass the end, or overflow
    }
    return ticks;
}

QRectF workBandRect(const Composition& comp, const TimeAxis& axis) {
    // The 4-pixel floor keeps a zero-length or reversed work area visible as a sliver at its
    // start.
    const double width = std::max(4.0, (comp.workAreaEnd - comp.workAreaStart) * axis.pixelsPerSecond);
    return {axis.x(comp.workAreaStart), 0, width, 6};
}

QRectF bookmarkRect(const TimeAxis& axis, double time) { return {axis.x(time), kHeadHeight - 10.0, 6, 9}; }

QRectF barRect(const Layer& layer, const TimeAxis& axis, double rowY) {
    // The 6-pixel floor keeps a very short layer's bar visible; the bar sits (kLayerRowHeight −
    // kBarHeight) / 2 below the row top.
    const double width = std::max(6.0, (layer.outPoint - layer.inPoint) * axis.pixelsPerSecond);
    return {axis.x(layer.inPoint), rowY + (kLayerRowHeight - kBarHeight) / 2.0, width, double(kBarHeight)};
}

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor barColour(const RGBA& label, bool visible) {
    QColor colour = QColor::fromRgbF(float(label.r), float(label.g), float(label.b));
    // The label's alpha is clamped to 0..1 before scaling, so a hidden layer is always fainter
    // than a visible one.
    colour.setAlphaF(float(std::clamp(label.a, 0.0, 1.0) * (visible ? 0.9 : 0.35)));
    return colour;
}

Scrub barDragKind(double t0, double inPoint, double outPoint, const Uuid& layerID) {
    // The in point is tested first, so a press near both ends of a short layer trims the in point:
    // in 1.0, out 1.1, press at 1.08 gives trimIn. The test is strict, so a press exactly 0.15 s
    // away slides.
    if (std::abs(t0 - inPoint) < kTrimReach) return Scrub::trimIn(layerID);
    if (std::abs(t0 - outPoint) < kTrimReach) return Scrub::trimOut(layerID);
    return Scrub::slide(layerID);
}

const Scrub& BarDrag::kind(const Layer& layer) {
    // Only the first call reads the layer; later calls return the stored kind, so a trim that
    // carries the edge away keeps trimming.
    if (!kind_) kind_ = barDragKind(pressTime_, layer.inPoint, layer.outPoint, layerID_);
    return *kind_;
}

bool dragStarted(double dx, double dy, double threshold) { return std::hypot(dx, dy) >= threshold; }

const std::vector<RowSwitch>& rowSwitches() {
    using S = LayerSwitch;
    // Built once on first use. Its order sets each switch's switchIndex and its x in the row, so
    // reordering it moves the hit areas and help texts together.
    static const std::vector<RowSwitch> switches{
        {S::visible, QStringLiteral("Video: show or hide this layer"), false},
        {S::solo, QStringLiteral("Solo: show only this layer"), true},
        {S::audio,
         QStringLiteral("Audio: include this layer’s sound. The viewer does not play audio, and this switch still "
                        "toggles."),
         false},
        {S::lock, QStringLiteral("Lock: prevent editing this layer. Click again to unlock."), false},
        {S::shy, QStringLiteral("Shy: hide this layer from the timeline when Shy is on"), false},
        {S::draft, QStringLiteral("Quality: draft samples video less exactly. Click again for full quality."), false},
        {S::effects, QStringLiteral("FX: turn this layer’s effects on or off"), false},
        {S::frameBlend, QStringLiteral("Frame Blend: mix each video frame with the next. Click again to turn it off."),
         false},
        {S::motionBlur, QStringLiteral("Motion Blur: blur this layer when the composition blur switch is on"), false},
        {S::adjustment,
         QStringLiteral("Adjustment: effects on this layer affect the picture below. Click again to use the layer’s "
                        "own picture."),
         false},
        {S::is3D, QStringLiteral("3D: turn this layer into a 3D layer, or back into a 2D layer"), false},
    };
    return switches;
}

QRect rowItemRect(const RowHit& item, int nameWidth) {
    const int switches = int(rowSwitches().size());
    const int step = kSwitchWidth + kRowSpacing;
    const int top = (kLayerRowHeight - kSwitchHeight) / 2;
    // With a step of 17 and eleven switches after the twirl slot, the pick whip starts at 4 + 12 ×
    // 17 = 208, the label chip at 229 and the name at 246.
    const int pickWhipX = kRowPadding + (1 + switches) * step;
    const int labelX = pickWhipX + kPickWhipWidth + kRowSpacing;
    const int nameX = labelX + kLabelChipFrame + kRowSpacing;
    switch (item.item) {
    case RowItem::twirl: return {kRowPadding, top, kSwitchWidth, kSwitchHeight};
    case RowItem::layerSwitch: return {kRowPadding + (1 + item.switchIndex) * step, top, kSwitchWidth, kSwitchHeight};
    case RowItem::pickWhip: return {pickWhipX, top, kPickWhipWidth, kSwitchHeight};
    case RowItem::label: return {labelX, top, kLabelChipFrame, kSwitchHeight};
    case RowItem::name:
        // The name spans the full row height, and its width is clamped between 0 and the room left
        // before the name column's right padding.
        return {nameX, 0, std::clamp(nameWidth, 0, kNameColumnWidth - kRowPadding - nameX), kLayerRowHeight};
    }
    return {};
}

std::optional<RowHit> rowItemAt(double x, double y, int nameWidth) {
    // Candidates go in row order and the first whose x range holds x wins; the 3-pixel gaps
    // between items hit nothing.
    std::vector<RowHit> items{{RowItem::twirl}};
    for (int i = 0; i < int(rowSwitches().size()); ++i) items.push_back({RowItem::layerSwitch, i});
    items.push_back({RowItem::pickWhip});
    items.push_back({RowItem::label});
    items.push_back({RowItem::name});
    for (const RowHit& item : items) {
        const QRect r = rowItemRect(item, nameWidth);
        // The whole height of the row counts, so a click just above a switch's frame still lands.
        if (x >= r.left() && x < r.left() + r.width() && y >= 0 && y < kLayerRowHeight) return item;
    }
    return std::nullopt;
}

QString rowItemHelp(const RowHit& item, const Layer& layer) {
    switch (item.item) {
    case RowItem::twirl: return QStringLiteral("Collapse: show or hide this layer’s properties");
    case RowItem::layerSwitch: return rowSwitches().at(std::size_t(item.switchIndex)).help;
    case RowItem::pickWhip:
        return QStringLiteral("Parent pick whip: choose the layer this one follows. Unlock the layer to change it.");
    case RowItem::label: return QStringLiteral("Label: cycle this layer’s color");
    case RowItem::name:
        return layer.locked ? nameOf(layer) + QStringLiteral(" is locked. The lock switch still turns it off.")
                            : QStringLiteral("Select ") + nameOf(layer);
    }
    return {};
}

NameClick nameClick(const Layer& layer, bool shift) {
    // A locked layer selects nothing and only reports why; an unlocked one selects, additively
    // when Shift is held.
    if (layer.locked)
        return {QStringLiteral("Unlock ") + nameOf(layer) +
                    QStringLiteral(" to select it. The lock switch still turns it off."),
                false};
    return {std::nullopt, shift};
}

std::vector<ParentChoice> parentChoices(const Composition& comp, const Uuid& layerID) {
    std::vector<ParentChoice> choices{
        {QStringLiteral("None"), QStringLiteral("Parent: clear the parent"), std::nullopt}};
    // Iterates every layer rather than visibleLayers, so shy layers can be chosen; only the layer
    // itself is left out.
    for (const Layer& other : comp.layers)
        if (other.id != layerID)
            choices.push_back({nameOf(other), QStringLiteral("Parent: follow ") + nameOf(other), other.id});
    return choices;
}

QColor switchColour(bool on, const QColor& tint) {
    if (on) return tint;
    QColor dim = Theme::dim();
    dim.setAlphaF(0.7f);
    return dim;
}

}  // namespace kavren::timeline
