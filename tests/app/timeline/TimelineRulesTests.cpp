/*
 * Tests for the timeline's layout and hit-test rules: which layers show, how rows stack under the
 * head, which row a y falls in, which ruler seconds get labels, the rectangles of the bookmark,
 * work band and layer bars, bar colours, what a bar press drags, drag thresholds, what sits under
 * a pointer in the name column, and the parent menu. Most tests start from threeLayers, a 10 s
 * composition at 30 fps with a shy middle layer, and check expected numbers derived from the
 * TimeAxis mapping, where time 0 sits 8 px in.
 */
#include "app/timeline/TimelineRules.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/timeline/TimelineMetrics.h"
#include "model/project/LayerFactories.h"
#include "tests/support/NonFinite.h"

namespace kavren::timeline {
namespace timeline_rules_tests {

// A 10 s composition of three null layers, "A" on top; "B" is shy.
Composition threeLayers() {
    // 30 fps and 10 s; the work area and layer times below are set on copies of this.
    Composition comp = Composition::make("Comp", 640, 360, 30, 10);
    for (const char* name : {"A", "B", "C"}) comp.layers.push_back(LayerFactory::null(name, comp));
    // Layer B, index 1, is the shy one that hideShy leaves out.
    comp.layers[1].shy = true;
    return comp;
}

// Reduces a layer list to names, so expectations read as plain strings in order.
std::vector<std::string> names(const std::vector<const Layer*>& layers) {
    std::vector<std::string> out;
    for (const Layer* l : layers) out.push_back(l->name);
    return out;
}

// hideShy filters only the list; each layer's own shy flag is left as it was.
TEST(TimelineRules, VisibleLayersLeaveOutShyOnesOnlyWhileHidden) {
    struct Case {
        const char* name;
        bool hideShy;
        std::vector<std::string> shown;
    };
    for (const Case& c : {Case{"shown", false, {"A", "B", "C"}}, Case{"hidden", true, {"A", "C"}}}) {
        SCOPED_TRACE(c.name);
        Composition comp = threeLayers();
        comp.hideShy = c.hideShy;
        EXPECT_EQ(names(visibleLayers(comp)), c.shown);
        EXPECT_TRUE(comp.layers[1].shy) << "the switch of the layer itself is untouched";
    }
}

// Rows stack from kHeadHeight with heights of 24 for a layer, 16 for a header and 22 for a
// property. An expanded layer adds a header and then one row per property the filter lets through.
// An empty filter leaves the header alone, and only non-layer rows carry a lane.
TEST(TimelineRules, RowsOfBothColumnsStackFromTheHead) {
    struct Case {
        const char* name;
        bool hideShy;
        bool expandFirst;
        std::optional<std::set<PropID>> filter;
        std::vector<std::pair<TimelineRow::Kind, int>> rows;  // kind and height, in order
    };
    using K = TimelineRow::Kind;
    // In "two properties revealed" B is hidden, so A, its header, two properties and C make five
    // rows.
    const std::vector<Case> cases{
        {"collapsed", false, false, std::nullopt, {{K::layer, 24}, {K::layer, 24}, {K::layer, 24}}},
        {"shy hidden", true, false, std::nullopt, {{K::layer, 24}, {K::layer, 24}}},
        {"two properties revealed",
         true,
         true,
         std::set<PropID>{PropID::opacity, PropID::rotation},
         {{K::layer, 24}, {K::header, 16}, {K::property, 22}, {K::property, 22}, {K::layer, 24}}},
        {"nothing revealed",
         false,
         true,
         std::set<PropID>{},
         {{K::layer, 24}, {K::header, 16}, {K::layer, 24}, {K::layer, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Composition comp = threeLayers();
        comp.hideShy = c.hideShy;
        std::set<Uuid> expanded;
        if (c.expandFirst) expanded.insert(comp.layers[0].id);
        const auto rows = timelineRows(comp, expanded, c.filter);
        ASSERT_EQ(rows.size(), c.rows.size());
        // Each row's y must equal the sum of the heights above it, and columnHeight the bottom of
        // the last.
        int y = kHeadHeight;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].kind, c.rows[i].first);
            EXPECT_EQ(rows[i].height, c.rows[i].second);
            EXPECT_EQ(rows[i].y, y);
            EXPECT_EQ(rows[i].lane.has_value(), rows[i].kind != K::layer);
            y += rows[i].height;
        }
        EXPECT_EQ(columnHeight(rows), y);
    }
    // An expanded layer's lanes are those of trackLanes, in its order.
    Composition comp = threeLayers();
    // Expanding C, the last layer, puts its lanes after the three layer rows, at index 3 + i.
    const auto rows = timelineRows(comp, {comp.layers[2].id}, std::nullopt);
    const auto lanes = trackLanes(comp.layers[2], std::nullopt);
    ASSERT_EQ(rows.size(), 3 + lanes.size());
    for (std::size_t i = 0; i < lanes.size(); ++i) EXPECT_EQ(rows[3 + i].lane->id, lanes[i].id);
    EXPECT_EQ(columnHeight({}), kHeadHeight) << "an empty composition: the head and the ruler alone";
}

// Three 24-pixel rows under a 28-pixel head span 28 to 100. Each row holds its top edge but not
// its bottom, so 52 is row 1 and 100 is nothing; NaN hits no row.
TEST(TimelineRules, RowAtFindsTheRowUnderY) {
    Composition comp = threeLayers();
    const auto rows = timelineRows(comp, {}, std::nullopt);
    struct Case {
        double y;
        std::optional<std::size_t> row;
    };
    for (const Case& c : {Case{0, std::nullopt}, Case{27.9, std::nullopt}, Case{28, 0}, Case{51.9, 0}, Case{52, 1},
                          Case{99.9, 2}, Case{100, std::nullopt}, Case{kNaN, std::nullopt}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(rowAt(rows, c.y), c.row);
    }
}

// A strip wide enough for the whole composition, with labels that fit a second apart: every
// second, both ends included, as far as the duration's ceiling.
TEST(TimelineRules, RulerTicksCoverTheDurationBothEndsIncluded) {
    // At 90 px a second a 60-wide label fits each second, so the ticks run 0 to the duration's
    // ceiling: 2.5 gives up to 3, 0.2 gives 0 and 1. A negative or non-finite duration gives none,
    // and so does one at or past 2^63 seconds, beyond what int64 holds.
    struct Case {
        double duration;
        std::vector<std::int64_t> ticks;
    };
    for (const Case& c :
         {Case{2, {0, 1, 2}}, Case{2.5, {0, 1, 2, 3}}, Case{0, {0}}, Case{0.2, {0, 1}}, Case{-1, {}}, Case{kNaN, {}},
          Case{kInf, {}}, Case{-kInf, {}}, Case{1e19, {}}, Case{9223372036854775808.0, {}}}) {
        SCOPED_TRACE(c.duration);
        EXPECT_EQ(rulerTicks(c.duration, {90, 0}, 400, 60), c.ticks);
    }
}

// Only the seconds whose labels reach into the strip; where labels a second apart would overlap,
// every k-th, counted from 0 so that they stay put while the column scrolls.
TEST(TimelineRules, RulerTicksListOnlyTheStripAndSkipLabelsThatWouldOverlap) {
    struct Case {
        const char* name;
        double duration;
        TimeAxis axis;
        double width, labelWidth;
        std::vector<std::int64_t> ticks;
    };
    // 68 px holds a 60-wide label and its gap but 67 does not, so 67 steps by 2. At 20 px a
    // second, 4 s is 80 px and 3 s only 60, so the stride is 4. A 96-wide label needs 6 s (120
    // px). Scrolled to 2.5 at 90 px, second 2 sits at x = 8 − 45 = −37 and still shows; second 5
    // at 233 is past the 200-pixel strip. At 1 px a second the stride outruns 3 s, leaving only 0.
    const std::vector<Case> cases{
        {"the lowest zoom: every fourth second", 10, {20, 0}, 400, 60, {0, 4, 8}},
        {"labels just fit a second apart", 3, {68, 0}, 400, 60, {0, 1, 2, 3}},
        {"one pixel short: every second one", 3, {67, 0}, 400, 60, {0, 2}},
        {"a wider label skips more", 100, {20, 0}, 400, 96, {0, 6, 12, 18}},
        {"scrolled: a label reaching in from the left", 10, {90, 2.5}, 200, 60, {2, 3, 4}},
        {"scrolled at the lowest zoom keeps the same seconds", 30, {20, 5}, 300, 60, {4, 8, 12, 16}},
        {"a hundred million seconds, scrolled to the end",
         1e8,
         {90, 1e8 - 5},
         500,
         76,
         {99999995, 99999996, 99999997, 99999998, 99999999, 100000000}},
        {"a stride longer than the composition", 3, {1, 0}, 400, 60, {0}},
        {"no strip", 10, {90, 0}, 0, 60, {}},
        {"no zoom", 10, {0, 0}, 400, 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ticks = rulerTicks(c.duration, c.axis, c.width, c.labelWidth);
        EXPECT_EQ(ticks, c.ticks);
        // Whatever the case, neighbouring labels must stand at least a label width and the gap
        // apart.
        for (std::size_t i = 1; i < ticks.size(); ++i)
            EXPECT_GE(c.axis.x(double(ticks[i])) - c.axis.x(double(ticks[i - 1])), c.labelWidth + kRulerLabelGap)
                << "labels " << ticks[i - 1] << " and " << ticks[i] << " overlap";
    }
    // However long the composition, the list is as short as the strip is wide.
    EXPECT_LE(rulerTicks(1e15, {20, 4e14}, 2000, 100).size(), 2000u / 100 + 2);
}

// The bookmark sits under the labels, inside the ruler, so it never covers a timecode.
TEST(TimelineRules, MarkerBookmarksSitUnderTheLabels) {
    // Second 2 is at x = 8 + 2 × 90 = 188; the mark is 6 × 9, starting 18 down, below the labels
    // and above the head's bottom.
    const QRectF mark = bookmarkRect({90, 0}, 2);
    EXPECT_EQ(mark, QRectF(188, 18, 6, 9));
    const double labelBottom = kRulerLabelTop + 10;  // a 9-pixel font's digits end above this
    EXPECT_GE(mark.top(), labelBottom);
    EXPECT_LE(mark.bottom(), kHeadHeight);
}

TEST(TimelineRules, WorkBandAndBarRectanglesKeepTheirMinimumWidths) {
    struct Band {
        const char* name;
        double start, end;
        TimeAxis axis;
        QRectF rect;
    };
    // The band spans x(start) to x(end): 98 and 180 wide for 1 to 3 s. Zero-length and inverted
    // areas get 4 px at x(start), so 3 to 1 starts at 278. Scrolled by 2 s, x(1) is 8 − 90 = −82.
    for (const Band& c :
         {Band{"two seconds", 1, 3, {90, 0}, {98, 0, 180, 6}}, Band{"zero length", 2, 2, {90, 0}, {188, 0, 4, 6}},
          Band{"inverted", 3, 1, {90, 0}, {278, 0, 4, 6}}, Band{"scrolled", 1, 3, {90, 2}, {-82, 0, 180, 6}}}) {
        SCOPED_TRACE(c.name);
        Composition comp = threeLayers();
        comp.workAreaStart = c.start;
        comp.workAreaEnd = c.end;
        EXPECT_EQ(workBandRect(comp, c.axis), c.rect);
    }
    struct Bar {
        const char* name;
        double in, out;
        TimeAxis axis;
        double rowY;
        QRectF rect;
    };
    // A bar is 14 high, 5 below the row's top, and (out − in) × pps wide, so 0.5 s at 100 px a
    // second is 50. An empty or inverted span still gets 6 px at x(in).
    for (const Bar& c :
         {Bar{"whole", 0, 2, {90, 0}, 28, {8, 33, 180, 14}}, Bar{"offset", 1, 1.5, {100, 0}, 52, {108, 57, 50, 14}},
          Bar{"empty", 2, 2, {90, 0}, 28, {188, 33, 6, 14}}, Bar{"inverted", 2, 1, {90, 0}, 28, {188, 33, 6, 14}},
          Bar{"scrolled", 1, 1.5, {100, 1}, 52, {8, 57, 50, 14}}}) {
        SCOPED_TRACE(c.name);
        Composition comp = threeLayers();
        Layer layer = comp.layers[0];
        layer.inPoint = c.in;
        layer.outPoint = c.out;
        EXPECT_EQ(barRect(layer, c.axis, c.rowY), c.rect);
    }
}

TEST(TimelineRules, BarColourFadesAHiddenLayer) {
    struct Case {
        const char* name;
        RGBA label;
        bool visible;
        QColor colour;
    };
    const std::vector<Case> cases{
        {"visible", {1, 0, 0, 1}, true, QColor::fromRgbF(1, 0, 0, 0.9f)},
        {"hidden", {1, 0, 0, 1}, false, QColor::fromRgbF(1, 0, 0, 0.35f)},
        {"half alpha", {0, 0, 1, 0.5}, true, QColor::fromRgbF(0, 0, 1, 0.45f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor got = barColour(c.label, c.visible);
        EXPECT_EQ(got.rgb(), c.colour.rgb());
        EXPECT_NEAR(got.alphaF(), c.colour.alphaF(), 0.002);
    }
}

// The expectations put the trim zone at 0.15 s from either edge and any press outside the bar.
// Where both edges are in reach, as in the 0.1 s bar, the in point is taken.
TEST(TimelineRules, BarDragKindTrimsStrictlyWithinAFifteenthOfASecondInPointFirst) {
    const Uuid id = Uuid::random();
    struct Case {
        const char* name;
        double t0, in, out;
        Scrub kind;
    };
    const std::vector<Case> cases{
        {"0.1 s right of the in point", 1.1, 1, 5, Scrub::trimIn(id)},
        {"0.2 s right of the in point", 1.2, 1, 5, Scrub::slide(id)},
        {"exactly 0.15 s is not a trim", 1.15 + 1e-12, 1, 5, Scrub::slide(id)},
        {"left of the in point", 0.9, 1, 5, Scrub::trimIn(id)},
        {"near the out point", 4.9, 1, 5, Scrub::trimOut(id)},
        {"past the out point", 5.1, 1, 5, Scrub::trimOut(id)},
        {"a short bar: the in point wins", 1.05, 1, 1.1, Scrub::trimIn(id)},
        {"the middle", 3, 1, 5, Scrub::slide(id)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(barDragKind(c.t0, c.in, c.out, id), c.kind);
    }
}

// A trim that carries the in point away from the press stays a trim.
TEST(TimelineRules, BarDragKindIsFixedAtTheFirstChange) {
    Composition comp = threeLayers();
    Layer layer = comp.layers[0];
    layer.inPoint = 1;
    layer.outPoint = 5;
    // The kind is decided at the first call and kept, even after the in point moves away from the
    // press.
    BarDrag drag(layer.id, 1.1);
    EXPECT_EQ(drag.kind(layer), Scrub::trimIn(layer.id));
    layer.inPoint = 2.5;  // the trim moved the edge away from the start point
    EXPECT_EQ(drag.kind(layer), Scrub::trimIn(layer.id));
    EXPECT_EQ(barDragKind(1.1, layer.inPoint, layer.outPoint, layer.id), Scrub::slide(layer.id))
        << "judged afresh it would have turned into a slide";
}

TEST(TimelineRules, DragThresholds) {
    struct Case {
        double dx, dy, threshold;
        bool started;
    };
    // The ruler case starts at no movement at all. For a bar, a 1 by 1 move does not start a drag,
    // while 2 px along either axis does.
    for (const Case& c : {Case{0, 0, kRulerDragThreshold, true}, Case{1, 1, kBarDragThreshold, false},
                          Case{2, 0, kBarDragThreshold, true}, Case{0, -2, kBarDragThreshold, true}}) {
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(dragStarted(c.dx, c.dy, c.threshold), c.started);
    }
}

TEST(TimelineRules, RowItemsAreHitWhereTheyArePainted) {
    const int nameWidth = 40;
    struct Case {
        const char* name;
        double x;
        std::optional<RowHit> hit;
    };
    // Each item's expected hit is taken from its own painted rectangle, so hit testing and
    // painting must share rowItemRect.
    const QRect twirl = rowItemRect({RowItem::twirl}, nameWidth);
    const QRect lock = rowItemRect({RowItem::layerSwitch, 3}, nameWidth);
    const QRect whip = rowItemRect({RowItem::pickWhip}, nameWidth);
    const QRect chip = rowItemRect({RowItem::label}, nameWidth);
    const QRect name = rowItemRect({RowItem::name}, nameWidth);
    const std::vector<Case> cases{
        {"left padding", 2, std::nullopt},
        {"twirl", double(twirl.center().x()), RowHit{RowItem::twirl}},
        {"gap after the twirl", twirl.right() + 1.5, std::nullopt},
        {"lock", double(lock.center().x()), RowHit{RowItem::layerSwitch, 3}},
        {"pick whip", double(whip.center().x()), RowHit{RowItem::pickWhip}},
        {"label chip", double(chip.center().x()), RowHit{RowItem::label}},
        {"name", double(name.left() + 1), RowHit{RowItem::name}},
        {"past the name", double(name.right() + 10), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowItemAt(c.x, 12, nameWidth), c.hit);
    }
    // Switch 10 is the last of the 11 switches, and the pick whip starts one spacing after it. A
    // name is cut to stay inside the column even when 5000 wide.
    EXPECT_EQ(twirl, QRect(4, 4, 14, 16));
    EXPECT_EQ(rowItemRect({RowItem::layerSwitch, 10}, 0).right() + 1 + kRowSpacing, whip.left());
    EXPECT_EQ(rowSwitches().size(), 11u);
    EXPECT_LE(name.right(), kNameColumnWidth) << "a long name stays inside the column";
    EXPECT_LE(rowItemRect({RowItem::name}, 5000).right(), kNameColumnWidth);
}

TEST(TimelineRules, NameClickAndHelpTexts) {
    Composition comp = threeLayers();
    Layer layer = comp.layers[0];
    // An unlocked layer gives no status and passes the second flag through; a locked one gives a
    // status line telling how to select it.
    EXPECT_EQ(nameClick(layer, false), (NameClick{std::nullopt, false}));
    EXPECT_EQ(nameClick(layer, true), (NameClick{std::nullopt, true}));
    EXPECT_EQ(rowItemHelp({RowItem::name}, layer), "Select A");
    layer.locked = true;
    EXPECT_EQ(nameClick(layer, true).status, "Unlock A to select it. The lock switch still turns it off.");
    EXPECT_EQ(rowItemHelp({RowItem::name}, layer), "A is locked. The lock switch still turns it off.");
    EXPECT_EQ(rowItemHelp({RowItem::layerSwitch, 1}, layer), "Solo: show only this layer");
    EXPECT_TRUE(rowSwitches()[1].soloTint);
}

// The menu starts with None, then every other layer in order, B included though shy and hidden; a
// composition of one layer offers None alone.
TEST(TimelineRules, ParentChoicesListEveryOtherLayerShyOnesToo) {
    Composition comp = threeLayers();
    comp.hideShy = true;
    const auto choices = parentChoices(comp, comp.layers[0].id);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0], (ParentChoice{"None", "Parent: clear the parent", std::nullopt}));
    EXPECT_EQ(choices[1], (ParentChoice{"B", "Parent: follow B", comp.layers[1].id}));
    EXPECT_EQ(choices[2].parentID, comp.layers[2].id);

    Composition single = Composition::make("One", 64, 64, 30, 2);
    single.layers.push_back(LayerFactory::null("Only", single));
    ASSERT_EQ(parentChoices(single, single.layers[0].id).size(), 1u) << "None alone";
}

}  // namespace timeline_rules_tests
}  // namespace kavren::timeline
