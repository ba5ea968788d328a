/*
 * Builds a framed panel holding two number rows, a colour well and a 64-point mark, types into one
 * row's field and saves a screenshot. It then checks the laid-out geometry and key pixels of the
 * grabbed image. Including EditorAppearance gives the window the editor's dark appearance and
 * control rules, which the colour checks against Theme values rely on.
 */
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/KavrenMark.h"
#include "app/controls/NumberRow.h"
#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/settings/ShortcutStore.h"
#include "tests/app/EditorAppearance.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/settings/TestSettings.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace controls_window_tests {

// A host window with a panel frame around a number row, a colour well and a 64-point mark.
TEST(ControlsWindow, PanelWithRowWellAndMark) {
    StateHarness harness;
    TestSettings settings;
    ShortcutStore shortcuts(settings.open());

    QWidget host;
    host.setWindowTitle(QStringLiteral("Controls"));
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    NumberRowModel model;
    model.title = QStringLiteral("Position X");
    model.field = QStringLiteral("prop-positionX");
    model.value = 960;
    model.range = {-4000, 4000};
    model.animated = true;
    model.keyed = true;
    std::vector<double> changes;
    model.onChange = [&](double v) { changes.push_back(v); };
    auto* row = new NumberRow(*harness.state, model, nullptr, &shortcuts);
    // A second row with both switches off, to be seen beside the first.
    NumberRowModel opacity = model;
    opacity.title = QStringLiteral("Opacity");
    opacity.field = QStringLiteral("prop-opacity");
    opacity.value = 100;
    opacity.range = {0, 100};
    opacity.animated = false;
    opacity.keyed = false;
    auto* opacityRow = new NumberRow(*harness.state, opacity, nullptr, &shortcuts);
    auto* well = new ColorWell(RGBA{0.2, 0.6, 0.9, 1}, QStringLiteral("Fill colour"), [](RGBA) {});
    auto* mark = new KavrenMark(64);
    column->addWidget(row);
    column->addWidget(opacityRow);
    column->addWidget(well, 0, Qt::AlignLeft);
    column->addWidget(mark, 0, Qt::AlignLeft);
    column->addStretch(1);
    auto* chrome = new PanelChrome(QStringLiteral("Layer"), content);
    auto* hostLayout = new QVBoxLayout(&host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(chrome);
    host.resize(480, 260);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    // Typing on the real platform goes through the same path as offscreen.
    row->valueField()->selectAll();
    QTest::keyClicks(row->valueField(), QStringLiteral("12.5"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->valueField()->text() == QStringLiteral("12.5"); }));
    EXPECT_EQ(changes.back(), 12.5);

    const QImage image = host.grab().toImage();
    // saveScreenshot returns an empty path when the file could not be written, so the test stops
    // there.
    ASSERT_FALSE(saveScreenshot(image, QStringLiteral("controls-panel")).isEmpty());

    // Geometry.
    EXPECT_EQ(row->titleLabel()->width(), 96);
    EXPECT_EQ(row->valueField()->width(), 68);
    EXPECT_EQ(opacityRow->titleLabel()->geometry(), row->titleLabel()->geometry()) << "rows line up";
    EXPECT_EQ(opacityRow->valueField()->text(), QStringLiteral("100"));
    EXPECT_EQ(mark->size(), 64);
    EXPECT_EQ(mark->width(), 64);
    const QRect header = chrome->header()->geometry();
    EXPECT_EQ(header.topLeft(), QPoint(0, 0));
    EXPECT_EQ(header.width(), host.width());
    const QRect title = chrome->titleLabel()->geometry();
    EXPECT_EQ(title.left(), 10);
    EXPECT_EQ(title.top(), 6);
    EXPECT_GE(title.width(), chrome->titleLabel()->sizeHint().width()) << "the title is not clipped";
    const QPoint rowAt = row->mapTo(&host, QPoint(0, 0));
    // The content's 10-point margins put the row 10 in from the left and 10 below the header,
    // leaving it the window's width less 20.
    EXPECT_EQ(rowAt, QPoint(10, header.height() + 10));
    EXPECT_EQ(row->width(), host.width() - 20) << "the row fills the panel's width";
    const QPoint sliderAt = row->slider()->mapTo(row, QPoint(0, 0));
    // QRect::right() is left + width - 1, so the slider starts one past the field's last pixel
    // plus the row's spacing.
    EXPECT_EQ(sliderAt.x(), row->valueField()->geometry().right() + 1 + NumberRow::kSpacing);

    // Key pixels: header strip, panel body, bolt and spark.
    expectColour(image, QPoint(host.width() - 5, header.height() / 2), Theme::header(), 1, "header");
    expectColour(image, QPoint(host.width() - 5, host.height() - 5), Theme::panel(), 1, "panel");
    const QPoint markAt = mark->mapTo(&host, QPoint(0, 0));
    // Maps a fraction of the 64-point mark to a window point; for example, (0.45, 0.45) gives 28
    // points right and down of the mark's corner.
    const auto atMark = [&](double fx, double fy) { return markAt + QPoint(int(fx * 64), int(fy * 64)); };
    // The wide tolerances, 24 and 40, let the bolt and spark checks pass wherever in their shading
    // the sampled point falls.
    expectColour(image, atMark(0.45, 0.45), QColor::fromRgbF(0.97f, 0.85f, 0.58f), 24, "bolt");
    expectColour(image, atMark(0.8, 0.16), QColor(Qt::white), 40, "spark");
    expectColour(image, atMark(0.1, 0.9), Theme::panel(), 1, "panel around the mark");
    const QPoint swatch = well->mapTo(&host, well->rect().center());
    // The swatch centre must show the well's colour, converted through the well's own toQColor.
    expectColour(image, swatch, ColorWell::toQColor(RGBA{0.2, 0.6, 0.9, 1}), 1, "swatch");
}

}  // namespace controls_window_tests
}  // namespace kavren::testing
