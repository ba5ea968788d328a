/*
 * Checks the layout and text helpers behind the panels with tables of inputs and worked results:
 * fitting the viewer frame, naming rates and tools, grid and safe-frame geometry, the Info and
 * Preview texts and the timeline's split. Most tests call one free function and need no shown
 * widget. The Info tests build a StateHarness, show a small project, set the time and the primary
 * layer, and then read infoContent. verticalXs and horizontalYs sort grid lines by direction, so
 * the grid test can compare plain coordinate lists.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/panels/GuideGeometry.h"
#include "app/panels/PanelTexts.h"
#include "app/panels/TimelineSplit.h"
#include "app/panels/ViewerLayout.h"
#include "app/settings/ShortcutStore.h"
#include "model/project/Composition.h"
#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace panel_layout_tests {

using namespace viewerLayout;

TEST(ViewerLayout, FitsTheFrameInsideItsMarginsWithAFloor) {
    struct Case {
        const char* name;
        QSizeF area;
        double aspect;
        QSizeF expected;
    };
    const double wide = 16.0 / 9.0;
    // The choice between width and height compares the whole area's aspect. So {1600, 900},
    // exactly 16:9, takes the width: 1588 wide and 1588 × 9/16 = 893.25 high. A result below zero
    // is held at 0, as in the 10-wide case.
    const std::vector<Case> cases{
        {"wider than 16:9 fits to the height", {1000, 400}, wide, {388 * wide, 388}},
        {"taller fits to the width", {400, 1000}, wide, {388, 388 / wide}},
        // Equal aspects are not "greater": the width constrains.
        {"exactly 16:9 fits to the width", {1600, 900}, wide, {1588, 1588 / wide}},
        {"square composition in a wide area", {500, 300}, 1, {288, 288}},
        {"12 points high leaves nothing", {100, 12}, wide, {0, 0}},
        {"under 12 wide leaves nothing, not a negative size", {10, 100}, wide, {0, 0}},
        {"an empty area", {0, 0}, wide, {0, 0}},
        {"13 points high leaves one", {100, 13}, wide, {wide, 1}},
    };
    // Whatever size comes out, fittedRect centres the frame in the whole area, so its centre is
    // always half the area's width and height.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF got = fittedSize(c.area, c.aspect);
        EXPECT_NEAR(got.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(got.height(), c.expected.height(), 1e-9);
        const QRectF rect = fittedRect(c.area, c.aspect);
        EXPECT_NEAR(rect.center().x(), c.area.width() / 2, 1e-9);
        EXPECT_NEAR(rect.center().y(), c.area.height() / 2, 1e-9);
    }
}

// A null composition gives 16:9. A zero height counts as 1, so the 300 × 0 composition gives 300
// rather than a division by zero.
TEST(ViewerLayout, AspectIsTheCompositionsOr16By9) {
    const Composition hd = Composition::make("HD", 1920, 1080, 24, 10);
    Composition flat = Composition::make("Flat", 300, 0, 24, 10);
    EXPECT_DOUBLE_EQ(frameAspect(nullptr), 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(frameAspect(&hd), 1920.0 / 1080.0);
    flat.height = 0;
    EXPECT_DOUBLE_EQ(frameAspect(&flat), 300.0);  // height taken as at least 1
}

// framePoint subtracts the frame's top-left. A point in the left margin therefore comes out
// negative.
TEST(ViewerLayout, PointsAreRelativeToTheFittedFrame) {
    const QRectF frame = fittedRect({1000, 400}, 16.0 / 9.0);
    EXPECT_EQ(framePoint(frame.topLeft(), frame), QPointF(0, 0));
    EXPECT_EQ(framePoint(frame.topLeft() + QPointF(10, 5), frame), QPointF(10, 5));
    EXPECT_EQ(framePoint(QPointF(0, 0), frame), -frame.topLeft());
}

// The rate is named by the first entry of a fixed list within 0.02. 23.99 is 0.014 from 23.976, so
// it is named 23.976 although 24 is nearer. 29.95 is just over 0.02 from 30000/1001, so it falls
// through to two decimals. Whole rates in the list print without decimals.
TEST(ViewerLayout, FpsNameTakesTheFirstRateWithinTolerance) {
    struct Case {
        double fps;
        const char* expected;
    };
    const std::vector<Case> cases{
        {24000.0 / 1001, "23.976"},
        {24, "24"},
        {25, "25"},
        {30000.0 / 1001, "29.97"},
        {29.98, "29.97"},
        {30, "30"},
        {50, "50"},
        {60000.0 / 1001, "59.94"},
        {60, "60"},
        {23.99, "23.976"},  // first within 0.02, though 24 is nearer
        {29.95, "29.95"},
        {15, "15.00"},
        {12.345, "12.35"},
        {0, "0.00"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(fpsName(c.fps), QString::fromUtf8(c.expected));
    }
}

// The size and rate are separated by two spaces, and the × has no spaces around it. A null
// composition reads as empty.
TEST(ViewerLayout, ReadoutNamesSizeAndRate) {
    const Composition ntsc = Composition::make("A", 1920, 1080, 24000.0 / 1001, 10);
    const Composition odd = Composition::make("B", 640, 480, 15, 10);
    EXPECT_EQ(readout(&ntsc), QStringLiteral("1920\u00D71080  23.976 fps"));
    EXPECT_EQ(readout(&odd), QStringLiteral("640\u00D7480  15.00 fps"));
    EXPECT_EQ(readout(nullptr), QString());
}

// Only the exact scales 1, 0.5 and 0.25 map to entries 0, 1 and 2. Any other scale, including 2,
// gives −1.
TEST(ViewerLayout, ResolutionEntryForAScale) {
    const std::vector<std::pair<double, int>> cases{{1.0, 0}, {0.5, 1}, {0.25, 2}, {0.75, -1}, {0.3, -1}, {2, -1}};
    for (const auto& [scale, index] : cases) EXPECT_EQ(resolutionIndex(scale), index) << scale;
    EXPECT_STREQ(kResolutions[2].title, "Quarter");
}

// Ellipse is reached only by a second press on Rectangle, so it has no command of its own.
TEST(ViewerLayout, ToolTitlesHelpAndCommands) {
    struct Case {
        EditTool tool;
        const char* title;
        const char* help;
        std::optional<CommandID> command;
    };
    const std::vector<Case> cases{
        {EditTool::selection, "Selection", "Selection: move and trim layers", CommandID::selectionTool},
        {EditTool::hand, "Hand", "Hand: scroll the view", CommandID::handTool},
        {EditTool::zoom, "Zoom", "Zoom: cycle the viewer through quarter, half, and full", CommandID::zoomTool},
        {EditTool::rotate, "Rotate", "Rotate: reveal rotation", CommandID::rotateTool},
        {EditTool::mask, "Rectangle",
         "Rectangle: drag in the viewer to draw on a shape layer. Click again for the ellipse.", CommandID::maskTool},
        {EditTool::ellipse, "Ellipse", "Ellipse: drag in the viewer to draw an ellipse on a shape layer", std::nullopt},
        {EditTool::pen, "Pen", "Pen: click to add points. Click the first point to close.", CommandID::penTool},
        {EditTool::type, "Type", "Type: add a text layer", CommandID::typeTool},
        {EditTool::panBehind, "Pan Behind", "Pan Behind: move the anchor while the picture stays put",
         CommandID::panBehind},
        {EditTool::camera, "Camera", "Camera: orbit tool. Use Layer > New > Camera for a new camera.",
         CommandID::cameraTool},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(toolTitle(c.tool), QString::fromUtf8(c.title));
        EXPECT_EQ(toolHelp(c.tool), QString::fromUtf8(c.help));
        EXPECT_EQ(toolCommand(c.tool), c.command);
    }
}

// --- Guide overlay

std::vector<double> verticalXs(const std::vector<QLineF>& lines) {
    // A vertical line has equal x ends and a nonzero length. A degenerate point is counted in
    // neither list.
    std::vector<double> xs;
    for (const QLineF& l : lines)
        if (l.x1() == l.x2() && l.y1() != l.y2()) xs.push_back(l.x1());
    return xs;
}

// A horizontal line has equal y ends and a nonzero length.
std::vector<double> horizontalYs(const std::vector<QLineF>& lines) {
    std::vector<double> ys;
    for (const QLineF& l : lines)
        if (l.y1() == l.y2() && l.x1() != l.x2()) ys.push_back(l.y1());
    return ys;
}

// Lines start at 0 and step by the spacing while they stay within the size, so an edge gets a line
// only when the size is an exact multiple. A spacing below 8, including zero or a negative one,
// becomes 8. Larger ones, such as 8.5, are kept.
TEST(GuideGeometry, GridLinesAccumulateFromZeroWithAFloorOf8) {
    struct Case {
        const char* name;
        QSizeF size;
        double spacingH, spacingV;
        std::vector<double> xs, ys;
    };
    // Tracing {24, 16} at spacing 8: x = 0, 8, 16, 24 and y = 0, 8, 16. At 8.5 across 17, x = 0,
    // 8.5, 17, while spacing 100 over height 10 leaves only y = 0.
    const std::vector<Case> cases{
        {"a multiple of the step reaches the edge", {160, 80}, 80, 80, {0, 80, 160}, {0, 80}},
        {"one short of it does not", {159, 79}, 80, 80, {0, 80}, {0}},
        {"zero spacing is 8", {24, 16}, 0, -5, {0, 8, 16, 24}, {0, 8, 16}},
        {"8.5 stays 8.5", {17, 10}, 8.5, 100, {0, 8.5, 17}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = guides::gridLines(c.size, c.spacingH, c.spacingV);
        EXPECT_EQ(verticalXs(lines), c.xs);
        EXPECT_EQ(horizontalYs(lines), c.ys);
        EXPECT_EQ(lines.size(), c.xs.size() + c.ys.size());
    }
    // Lines span the whole overlay.
    const auto lines = guides::gridLines({160, 90}, 80, 80);
    // Vertical lines come first and each spans the full height. Horizontal ones follow and each
    // spans the full width.
    EXPECT_EQ(lines.front(), QLineF(0, 0, 0, 90));
    EXPECT_EQ(lines.back(), QLineF(0, 80, 160, 80));
    // A NaN spacing draws at the floor rather than looping for ever.
    EXPECT_EQ(guides::gridLines({16, 0}, std::numeric_limits<double>::quiet_NaN(), 80).size(), 3u + 1u);
}

// The centre lines run through half the width and half the height, and each spans the whole size.
TEST(GuideGeometry, CentreLinesCrossAtTheMiddle) {
    const auto lines = guides::centreLines({200, 100});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QLineF(100, 0, 100, 100));
    EXPECT_EQ(lines[1], QLineF(0, 50, 200, 50));
}

// The rect is percent/100 of each side, centred. 90% of 200 × 100 is 180 × 90 at (10, 5). 0%
// collapses to the centre point, and 120% reaches past the edges with a negative origin.
TEST(GuideGeometry, SafeFramesArePercentagesCentred) {
    struct Case {
        double percent;
        QRectF expected;
    };
    const std::vector<Case> cases{
        {90, {10, 5, 180, 90}}, {80, {20, 10, 160, 80}},     {100, {0, 0, 200, 100}},
        {0, {100, 50, 0, 0}},   {120, {-20, -10, 240, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        const QRectF got = guides::safeRect({200, 100}, c.percent);
        EXPECT_NEAR(got.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(got.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(got.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(got.height(), c.expected.height(), 1e-9);
    }
}

// The stored components map onto QColor's channels in the 0–1 range, checked to a tolerance of
// 1e-3.
TEST(GuideGeometry, ColoursAndPresence) {
    const QColor grid = guides::drawColour(StoredColor{0.35, 0.55, 0.75, 0.45});
    EXPECT_NEAR(grid.redF(), 0.35, 1e-3);
    EXPECT_NEAR(grid.alphaF(), 0.45, 1e-3);
    AppPreferences prefs;
    EXPECT_FALSE(guides::anyGuideOn(prefs));
    // Default preferences show no guide. Turning on any one of the three flags alone is enough.
    for (bool AppPreferences::*flag :
         {&AppPreferences::showGrid, &AppPreferences::showGuides, &AppPreferences::showSafeMargins}) {
        AppPreferences one;
        one.*flag = true;
        EXPECT_TRUE(guides::anyGuideOn(one));
    }
}

// --- Preview and info texts

TEST(PanelTexts, WorkAreaLineInPlainTimecode) {
    // At 30 fps the work area from 0 to 8 s reads in hours:minutes:seconds:frames, joined by an en
    // dash.
    Composition comp = Composition::make("W", 640, 360, 30, 10);
    comp.workAreaStart = 0;
    comp.workAreaEnd = 8;
    EXPECT_EQ(panelTexts::workAreaLine(&comp), QStringLiteral("Work area 00:00:00:00 \u2013 00:00:08:00"));
    // The composition's own drop-frame and start timecode are not used.
    Composition ntsc = Composition::make("N", 640, 360, 30000.0 / 1001, 120);
    // Drop-frame would print a ';' and the start timecode of 3600 would shift the hours. The line
    // must show neither: 1.5 s still begins with 00:00:01.
    ntsc.dropFrame = true;
    ntsc.startTimecode = 3600;
    ntsc.workAreaStart = 1.5;
    ntsc.workAreaEnd = 61;
    const QString line = panelTexts::workAreaLine(&ntsc);
    EXPECT_TRUE(line.startsWith(QStringLiteral("Work area 00:00:01:"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QLatin1Char(';')));
    EXPECT_EQ(panelTexts::workAreaLine(nullptr), QString());
}

// The play button's help depends on whether playback is running. The step and jump buttons map
// straight to their commands.
TEST(PanelTexts, TransportHelpFollowsPlayback) {
    using panelTexts::Transport;
    EXPECT_EQ(panelTexts::transportHelp(Transport::play, true), QStringLiteral("Pause playback"));
    EXPECT_EQ(panelTexts::transportHelp(Transport::play, false), QStringLiteral("Play inside the work area"));
    EXPECT_EQ(panelTexts::transportCommand(Transport::stepBack), CommandID::stepBack);
    EXPECT_EQ(panelTexts::transportCommand(Transport::goToEnd), CommandID::goToEnd);
}

// Builds the expected InfoRow list from label and value pairs written as UTF-8 literals.
std::vector<panelTexts::InfoRow> rows(std::initializer_list<std::pair<const char*, const char*>> list) {
    std::vector<panelTexts::InfoRow> out;
    for (const auto& [label, value] : list) out.push_back({QString::fromUtf8(label), QString::fromUtf8(value)});
    return out;
}

// With no active composition, both the composition rows and the layer rows are empty.
TEST(PanelTexts, InfoRowsWithoutCompositionOrLayer) {
    StateHarness h;
    h.state->setActiveCompID(std::nullopt);
    EXPECT_TRUE(panelTexts::infoContent(*h.state).composition.empty());
    EXPECT_TRUE(panelTexts::infoContent(*h.state).layer.empty());

    // At 30 fps, 1.5 s is 45 frames, so it reads 00:00:01:15; drop-frame and the start timecode of
    // 10 play no part. The rate here always has two decimals, and the size has spaces around the
    // ×, unlike the viewer's readout.
    Project project = smallProject("Shot 1", 1920, 1080);
    project.compositions.front().fps = 30;
    project.compositions.front().dropFrame = true;
    project.compositions.front().startTimecode = 10;
    show(*h.state, project);
    h.state->setPrimaryLayerID(std::nullopt);
    h.state->setCurrentTime(1.5);
    const auto info = panelTexts::infoContent(*h.state);
    EXPECT_EQ(info.composition, rows({{"Composition", "Shot 1"},
                                      {"Time", "00:00:01:15"},
                                      {"Size", "1920 \u00D7 1080"},
                                      {"Frame rate", "30.00"}}));
    EXPECT_TRUE(info.layer.empty());
}

// Each value is rounded to two decimals and drops them when it comes out whole. So 99.9995 reads
// 100, 99.5 reads 99.50, and −0.0004 reads 0 rather than −0. The front layer of smallProject is
// the solid named Red.
TEST(PanelTexts, InfoLayerRowsAtThePlayhead) {
    struct Case {
        const char* name;
        double x, y, opacity;
        const char* position;
        const char* opacityText;
    };
    const std::vector<Case> cases{
        {"whole values", 960, 540, 100, "960, 540", "100"},
        {"two decimals", 12.3456, 99.9995, 99.5, "12.35, 100", "99.50"},
        {"near zero", -0.0004, -12, 0, "0, -12", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        Project project = smallProject("Comp", 1920, 1080);
        project.compositions.front().fps = 24000.0 / 1001;
        Layer& layer = project.compositions.front().layers.front();
        layer.positionX = AnimProp1::constant(c.x);
        layer.positionY = AnimProp1::constant(c.y);
        layer.opacity = AnimProp1::constant(c.opacity);
        show(*h.state, project);
        h.state->setPrimaryLayerID(layer.id);
        const auto info = panelTexts::infoContent(*h.state);
        // The rate row is entry 3. 24000/1001 reads 23.98 here, not the viewer's 23.976.
        EXPECT_EQ(info.composition[3].value, QStringLiteral("23.98"));
        EXPECT_EQ(info.layer,
                  rows({{"Layer", "Red"}, {"Kind", "Solid"}, {"Position", c.position}, {"Opacity", c.opacityText}}));
    }
}

TEST(PanelTexts, InfoFollowsKeysAndTypedText) {
    StateHarness h;
    Project project = smallProject("Comp", 100, 100);
    Layer& layer = project.compositions.front().layers.front();
    // Linear keys go from 0 at 0 s to 100 at 2 s, so at 1 s x is halfway, 50. In this 100 × 100
    // composition y is also 50.
    layer.positionX.upsertKey(0, 0, KeyInterpolation::linear);
    layer.positionX.upsertKey(2, 100, KeyInterpolation::linear);
    show(*h.state, project);
    h.state->setPrimaryLayerID(layer.id);
    h.state->setCurrentTime(1);
    EXPECT_EQ(panelTexts::infoContent(*h.state).layer[2].value, QStringLiteral("50, 50"));
    // Text being typed under the row's key shows as typed.
    h.state->setFieldText({{QStringLiteral("info-o"), QStringLiteral("4")}});
    // Text under the key info-o replaces the Opacity row's value, entry 3 of the layer rows,
    // exactly as typed.
    EXPECT_EQ(panelTexts::infoContent(*h.state).layer[3].value, QStringLiteral("4"));
}

// Beside the rows, the panel's width less 6 is shared out: the graph takes a third, rounded down,
// and the rows the rest. At 1100, 1094 gives 364 and 730. Under the rows, the height less 6 is
// halved, with the rows taking any odd point. At 289, 283 gives 142 and 141.
TEST(TimelineSplit, TheRowsKeepTheirLeastAndTheGraphGoesBesideAShortWidePanel) {
    // Least sizes as the editor's fonts give them: the timeline's header, ruler, two layer rows and
    // scroll bar; the graph editor without and with a one-line expression error.
    const QSize timeline(590, 119);
    const QSize graph(280, 140), graphWithError(280, 154);
    struct Case {
        const char* name;
        QSize panel;
        QSize graph;
        Qt::Orientation orientation;
        int timeline, graphSpan;
    };
    // At 1100 wide the graph goes under from 289 high with its least height of 140, and from 303
    // with 154. The 14 extra points of the error line move the change by 14. Below 900 wide it
    // always goes under.
    const std::vector<Case> cases{
        {"Minimal at the least window", {1100, 205}, graph, Qt::Horizontal, 730, 364},
        {"Minimal at the least window with an error", {1100, 205}, graphWithError, Qt::Horizontal, 730, 364},
        {"Default at the least window with an error", {1100, 229}, graphWithError, Qt::Horizontal, 730, 364},
        {"Effects at the least window", {1100, 242}, graph, Qt::Horizontal, 730, 364},
        {"a divider's travel short of under", {1100, 288}, graph, Qt::Horizontal, 730, 364},
        {"just tall enough to go under", {1100, 289}, graph, Qt::Vertical, 142, 141},
        {"the error tips it beside", {1100, 289}, graphWithError, Qt::Horizontal, 730, 364},
        {"under with the error, the graph at its least", {1100, 303}, graphWithError, Qt::Vertical, 143, 154},
        {"Animation at the least window", {1100, 340}, graph, Qt::Vertical, 167, 167},
        {"Animation with an error", {1100, 340}, graphWithError, Qt::Vertical, 167, 167},
        {"tall", {1900, 606}, graphWithError, Qt::Vertical, 300, 300},
        {"wide beside: the graph a third", {1900, 250}, graph, Qt::Horizontal, 1263, 631},
        {"narrow and tall", {700, 400}, graph, Qt::Vertical, 197, 197},
        {"narrow and short: the graph gives way", {700, 205}, graph, Qt::Vertical, 119, 80},
        {"shorter than the rows' least", {700, 100}, graphWithError, Qt::Vertical, 94, 0},
        {"just too narrow to go beside", {899, 205}, graph, Qt::Vertical, 119, 80},
        {"just wide enough to go beside", {900, 205}, graph, Qt::Horizontal, 596, 298},
    };
    // When the height is short, the rows keep their least first and the graph gets what is left.
    // At 700 × 205 that is 205 − 6 − 119 = 80. At 100 high the rows shrink to 94 and the graph
    // gets 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const timelineSplit::Split split = timelineSplit::splitTimelinePanel(c.panel, {timeline, c.graph});
        EXPECT_EQ(split.orientation, c.orientation);
        EXPECT_EQ(split.timeline, c.timeline);
        EXPECT_EQ(split.graph, c.graphSpan);
    }
}

}  // namespace panel_layout_tests
}  // namespace kavren::testing
