#pragma once

// The timeline view's decisions as plain functions: which layers it lists, the rows of both
// columns, the ruler's ticks, the band and bar rectangles and colours, the kind of a bar drag, and
// the layer row's items, hit test, help texts and menus. The widgets only paint and forward.

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include <QColor>
#include <QRectF>
#include <QString>

#include "app/state/Scrub.h"
#include "app/timeline/TimelineMetrics.h"
#include "model/core/Uuid.h"
#include "model/core/Values.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/project/LayerSwitch.h"
#include "model/project/PropID.h"
#include "model/project/TrackLanes.h"

namespace kavren::timeline {

// The layers both columns list, top first: all of them, less the shy ones while the composition
// hides shy layers. Pointers into `comp`.
std::vector<const Layer*> visibleLayers(const Composition& comp);

// One row of both columns: a layer row (name row and bar row), or one lane of an expanded layer.
struct TimelineRow {
    enum class Kind { layer, property, header };
    Kind kind = Kind::layer;
    Uuid layerID;
    std::optional<TrackLane> lane;  // the lane of a property or header row
    int y = 0;                      // from the top of the column, below the 28-high head or ruler
    int height = 0;

    friend bool operator==(const TimelineRow&, const TimelineRow&) = default;
};

// The rows under the head and the ruler, in order, for the visible layers; an expanded layer's
// lanes follow its row in the order `trackLanes` gives. The first row starts at y = kHeadHeight.
std::vector<TimelineRow> timelineRows(const Composition& comp, const std::set<Uuid>& expanded,
                                      const std::optional<std::set<PropID>>& filter);
// The height of both columns: the head plus every row.
int columnHeight(const std::vector<TimelineRow>& rows);
// The index of the row under y, or none (the head, or below the last row).
std::optional<std::size_t> rowAt(const std::vector<TimelineRow>& rows, double y);

// The whole seconds the ruler labels in a strip `width` wide: of 0, 1, … ceil(duration), those
// whose label, `labelWidth` wide from its second's x, reaches into the strip. When neighbouring
// labels would overlap, only every k-th is kept, k the least whole number that leaves a gap after
// each label, counted from 0 so that the labels stay put while the column scrolls. Empty for a
// negative or non-finite duration or one whose ceiling does not fit a signed 64-bit integer. Only
// the strip is walked: the list is as short as the strip is wide, whatever the duration.
std::vector<std::int64_t> rulerTicks(double duration, const TimeAxis& axis, double width, double labelWidth);
// The blank kept between two ruler labels.
inline constexpr double kRulerLabelGap = 8;
// The top of the ruler's labels; a marker's bookmark sits under them, so it never covers one.
inline constexpr double kRulerLabelTop = 8;

// The work-area band at the ruler's top: 6 high, at least 4 wide.
QRectF workBandRect(const Composition& comp, const TimeAxis& axis);
// A composition marker's bookmark: 6 wide and 9 high from the marker's x, at the ruler's foot.
QRectF bookmarkRect(const TimeAxis& axis, double time);
// The layer's bar inside a 24-high row starting at `rowY`: from the in point, at least 6 wide,
// 14 high and centred.
QRectF barRect(const Layer& layer, const TimeAxis& axis, double rowY);
// The colour at `alpha`, for the translucent strokes of the column (track line, work band).
QColor withAlpha(QColor colour, double alpha);
// The label colour with its alpha times 0.9 for a visible layer, 0.35 for a hidden one.
QColor barColour(const RGBA& label, bool visible);

// The kind of a bar drag that starts at t0 seconds: a trim when t0 lies strictly within 0.15 s of
// an end (the in point first), else a slide.
Scrub barDragKind(double t0, double inPoint, double outPoint, const Uuid& layerID);

// A bar drag from press to release. Its kind is judged once, at its first change, against the
// layer as it stood then: a trim that carries the edge away from the start point stays a trim.
class BarDrag {
public:
    // `pressTime`: the time under the press, unclamped.
    BarDrag(const Uuid& layerID, double pressTime) : layerID_(layerID), pressTime_(pressTime) {}
    const Uuid& layerID() const { return layerID_; }
    double pressTime() const { return pressTime_; }
    // The kind for this change; the first call fixes it.
    const Scrub& kind(const Layer& layer);

private:
    Uuid layerID_;
    double pressTime_;
    std::optional<Scrub> kind_;
};

// Whether a move from the press counts as a drag's change: the ruler takes every press (0), a bar
// only a move of 2 points or more.
inline constexpr double kRulerDragThreshold = 0;
inline constexpr double kBarDragThreshold = 2;
bool dragStarted(double dx, double dy, double threshold);

// ---- The layer row

// The row's items, left to right.
enum class RowItem { twirl, layerSwitch, pickWhip, label, name };

// One of the eleven layer switches as the row shows it.
struct RowSwitch {
    LayerSwitch which;
    QString help;
    bool soloTint;  // lit in the solo colour rather than the accent
};
// The eleven switches after the twirl, in row order.
const std::vector<RowSwitch>& rowSwitches();

struct RowHit {
    RowItem item;
    int switchIndex = -1;  // into rowSwitches() for a layer switch
    friend bool operator==(const RowHit&, const RowHit&) = default;
};

inline constexpr int kRowPadding = 4;
inline constexpr int kRowSpacing = 3;
inline constexpr int kSwitchWidth = 14;
inline constexpr int kSwitchHeight = 16;
inline constexpr int kPickWhipWidth = 18;
inline constexpr int kLabelChipFrame = 14;  // the 10 × 10 chip centred in a frame this wide

// The rectangle of an item in a row of height kLayerRowHeight; the name's is `nameWidth` wide.
QRect rowItemRect(const RowHit& item, int nameWidth);
// The item under x (the name only over its text), or none for the empty rest of the row.
std::optional<RowHit> rowItemAt(double x, double y, int nameWidth);

// The twirl's and the other fixed items' help texts.
QString rowItemHelp(const RowHit& item, const Layer& layer);

// What a click on the name does: select (additive with Shift), or on a locked layer only say why not.
struct NameClick {
    std::optional<QString> status;  // set: nothing is selected
    bool additive = false;
    friend bool operator==(const NameClick&, const NameClick&) = default;
};
NameClick nameClick(const Layer& layer, bool shift);

// One item of the pick whip's menu: "None", then every other layer in stack order, shy ones too.
struct ParentChoice {
    QString title;
    QString help;
    std::optional<Uuid> parentID;
    friend bool operator==(const ParentChoice&, const ParentChoice&) = default;
};
std::vector<ParentChoice> parentChoices(const Composition& comp, const Uuid& layerID);

// A switch's colour: its tint when on, the dim colour at 0.7 when off.
QColor switchColour(bool on, const QColor& tint);

}  // namespace kavren::timeline
