#include <QGridLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/controls/DarkAppearance.h"
#include "app/controls/Theme.h"
#include "app/timeline/LanePaint.h"
#include "app/timeline/PropertyRow.h"
#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineRowWidgets.h"
#include "model/project/TrackLanes.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/state/KeyframeTestSupport.h"

namespace kavren::testing {
namespace lane_window_tests {

using namespace kavren::timeline;

// The colour of a line drawn at alpha a over the background.
QColor over(const QColor& line, double alpha, const QColor& background) {
    const auto mix = [&](double l, double b) { return alpha * l + (1 - alpha) * b; };
    return QColor::fromRgbF(float(mix(line.redF(), background.redF())), float(mix(line.greenF(), background.greenF())),
                            float(mix(line.blueF(), background.blueF())));
}

// A host window with the keyed layer's rows in a name column beside their lanes in a time column,
// as the timeline lays them out: position X keyed at 0.5, 1.5 and 3 s with the middle key
// selected, the playhead at 1 s, 90 pixels a second.
TEST(LaneWindow, PropertyRowsBesideTheirLanes) {
    applyDarkAppearance();
    KeyedLayer f;
    AppState& s = f.state();
    s.setCurrentTime(1.0);
    f.focusWith({f.keys[1]});

    QWidget host;
    host.setWindowTitle(QStringLiteral("Lanes"));
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Theme::panel());
    host.setPalette(palette);
    auto* grid = new QGridLayout(&host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnMinimumWidth(0, kNameColumnWidth);
    const std::vector<TrackLane> lanes = trackLanes(f.layer(), std::nullopt);
    std::map<std::string, QWidget*> rows, laneViews;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        rows[lanes[i].id] = makePropertyRow(s, f.layerID, lanes[i], &host);
        laneViews[lanes[i].id] = makeKeyLane(s, f.layerID, lanes[i], &host);
        grid->addWidget(rows[lanes[i].id], int(i), 0);
        grid->addWidget(laneViews[lanes[i].id], int(i), 1);
    }
    grid->setRowStretch(int(lanes.size()), 1);
    grid->setColumnStretch(1, 1);
    const int width = kNameColumnWidth + int(columnWidth(4, s.pixelsPerSecond()));
    host.resize(width, kHeaderLaneHeight + 8 * kPropertyRowHeight + 8);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    const QImage image = host.grab().toImage();
    ASSERT_FALSE(saveScreenshot(image, QStringLiteral("timeline-lanes")).isEmpty());

    // Geometry: the header, then eight rows of 22, each lane level with its row, time 0 a margin in.
    ASSERT_EQ(lanes.size(), 9u);
    int y = 0;
    for (const TrackLane& lane : lanes) {
        SCOPED_TRACE(lane.id);
        const int height = lane.track() ? kPropertyRowHeight : kHeaderLaneHeight;
        EXPECT_EQ(rows[lane.id]->geometry(), QRect(0, y, kNameColumnWidth, height));
        EXPECT_EQ(laneViews[lane.id]->geometry().topLeft(), QPoint(kNameColumnWidth, y));
        EXPECT_EQ(laneViews[lane.id]->height(), height);
        y += height;
    }
    auto* positionRow = static_cast<PropertyRow*>(rows["xf-positionX"]);
    EXPECT_EQ(positionRow->valueField()->width(), PropertyRow::kFieldWidth);
    EXPECT_EQ(positionRow->valueField()->geometry().right(), kNameColumnWidth - 1 - 4);
    EXPECT_EQ(positionRow->stopwatchButton()->geometry().left(), PropertyRow::kLeading);
    EXPECT_EQ(positionRow->valueField()->text(), QStringLiteral("15"));

    // Key pixels: diamonds on the position X lane, the playhead through every lane.
    const QPoint lane = laneViews["xf-positionX"]->mapTo(&host, QPoint(int(kTimeMargin), kPropertyRowHeight / 2));
    expectColour(image, lane + QPoint(135, 0), Theme::accent(), 2, "selected diamond amber");
    expectColour(image, lane + QPoint(45, 0), Theme::key(), 2, "first diamond blue");
    expectColour(image, lane + QPoint(270, 3), Theme::key(), 2, "last diamond blue, below its centre");
    expectColour(image, lane + QPoint(135 + 8, 0), Theme::panel(), 2, "beside a diamond, the row shows");
    const QColor playhead = over(Theme::playhead(), 0.9, Theme::panel());
    // The group title's spacer carries it too, so the line runs unbroken; beside it the spacer is blank.
    for (const char* id : {"xf-positionX", "xf-opacity", "header-transform"}) {
        const QPoint top = laneViews[id]->mapTo(&host, QPoint(int(kTimeMargin) + 90, 1));
        expectColour(image, top, playhead, 3, id);
    }
    expectColour(image, laneViews["header-transform"]->mapTo(&host, QPoint(int(kTimeMargin) + 60, 8)), Theme::panel(),
                 2, "a header lane is otherwise blank");
    // The position X row: its stopwatch lit, its key diamond empty (no key within half a frame).
    const auto inHost = [&](const QWidget* w) { return QRect(w->mapTo(&host, QPoint(0, 0)), w->size()); };
    EXPECT_GT(countNear(image, inHost(positionRow->stopwatchButton()), Theme::accent(), 12), 6);
    EXPECT_EQ(countNear(image, inHost(positionRow->keyButton()), Theme::key(), 12), 0);
    // The header's title reads in the dim colour.
    EXPECT_GT(countNear(image, rows["header-transform"]->geometry(), Theme::dim(), 30), 8);
}

}  // namespace lane_window_tests
}  // namespace kavren::testing
