#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QColorDialog>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"

namespace kavren::testing {
namespace color_well_tests {

// QColor keeps 16 bits a component; Qt's colour dialog works in 8.
void expectNear(const RGBA& actual, const RGBA& expected, double tolerance = 1.0 / 65535 + 1e-6) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(ColorWell, PickedColoursArriveAsSrgbComponents) {
    struct Case {
        const char* name;
        QColor colour;
        std::optional<RGBA> rgba;
    };
    const std::vector<Case> cases{
        {"sRGB", QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f), RGBA{0.25, 0.5, 0.75, 0.5}},
        {"HSV", QColor::fromHsvF(0.0f, 1.0f, 1.0f, 1.0f), RGBA{1, 0, 0, 1}},
        {"HSL", QColor::fromHslF(1.0f / 3, 1.0f, 0.5f, 0.25f), RGBA{0, 1, 0, 0.25}},
        {"CMYK", QColor::fromCmykF(1.0f, 1.0f, 0.0f, 0.0f, 1.0f), RGBA{0, 0, 1, 1}},
        {"extended sRGB keeps its range", QColor(QRgba64::fromRgba64(0, 0, 0, 65535)).toExtendedRgb(),
         RGBA{0, 0, 0, 1}},
        {"invalid", QColor(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rgba = ColorWell::srgbComponents(c.colour);
        ASSERT_EQ(rgba.has_value(), c.rgba.has_value());
        if (rgba) expectNear(*rgba, *c.rgba);
    }
}

TEST(ColorWell, TheCoordinatorReportsThroughItsCallback) {
    std::vector<RGBA> seen;
    const ColorWell::Coordinator coordinator([&](RGBA c) { seen.push_back(c); });
    coordinator.changed(QColor::fromHsvF(0.0f, 0.0f, 1.0f));
    coordinator.changed(QColor());
    ASSERT_EQ(seen.size(), 1u);
    expectNear(seen[0], RGBA{1, 1, 1, 1});
}

TEST(ColorWell, TheSwatchAndTheOpenDialogFollowTheOwner) {
    std::vector<RGBA> first, second;
    ColorWell well(RGBA{1, 0, 0, 1}, QStringLiteral("Fill colour"), [&](RGBA c) { first.push_back(c); });
    well.show();
    EXPECT_EQ(well.toolTip(), QStringLiteral("Fill colour"));
    EXPECT_FALSE(well.picking());

    QTest::mouseClick(&well, Qt::LeftButton);
    ASSERT_NE(well.dialog(), nullptr);
    ASSERT_TRUE(well.picking());
    EXPECT_TRUE(well.dialog()->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_FALSE(well.dialog()->isModal());
    EXPECT_EQ(well.dialog()->currentColor(), ColorWell::toQColor(RGBA{1, 0, 0, 1}));
    EXPECT_TRUE(first.empty()) << "opening is not a pick";

    // The owner's redraw while picking (an undo, another panel's edit): new callback, help text and
    // colour, shown on the swatch and in the dialog, and no pick.
    well.updateFrom(RGBA{0, 0, 1, 1}, QStringLiteral("Stroke colour"), [&](RGBA c) { second.push_back(c); });
    EXPECT_EQ(well.color(), (RGBA{0, 0, 1, 1}));
    EXPECT_EQ(well.dialog()->currentColor(), ColorWell::toQColor(RGBA{0, 0, 1, 1}));
    EXPECT_EQ(well.toolTip(), QStringLiteral("Stroke colour"));
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty()) << "showing the owner's colour is not a pick";

    // The user picks in HSV: the current callback gets sRGB components and the swatch follows.
    // (The dialog reports colour and alpha one after the other.)
    well.dialog()->setCurrentColor(QColor::fromHsvF(1.0f / 3, 1.0f, 1.0f, 0.5f));
    EXPECT_TRUE(first.empty());
    ASSERT_FALSE(second.empty());
    expectNear(second.back(), RGBA{0, 1, 0, 0.5}, 1.0 / 255);
    expectNear(well.color(), RGBA{0, 1, 0, 0.5}, 1.0 / 255);

    // Closed, the well follows the owner as before.
    well.dialog()->close();
    EXPECT_FALSE(well.picking());
    well.updateFrom(RGBA{0, 0, 1, 1}, QStringLiteral("Stroke colour"), [&](RGBA c) { second.push_back(c); });
    EXPECT_EQ(well.color(), (RGBA{0, 0, 1, 1}));
}

TEST(ColorWell, ReopeningStartsFromTheSwatch) {
    ColorWell well(RGBA{0.5, 0.5, 0.5, 1}, QString(), [](RGBA) {});
    well.show();
    well.openDialog();
    well.dialog()->close();
    well.updateFrom(RGBA{1, 1, 0, 1}, QString(), [](RGBA) {});
    well.openDialog();
    EXPECT_EQ(well.dialog()->currentColor(), ColorWell::toQColor(RGBA{1, 1, 0, 1}));
}

// The dialog lives while its swatch is shown: it closes when the swatch is hidden, however that
// happens, and a pick made after the swatch went and before the dialog closed reaches nobody.
TEST(ColorWell, TheDialogClosesWhenItsSwatchGoesAndTakesNoPickAfter) {
    struct Case {
        const char* name;
        // The panel's window, the controls that hold the swatch, and the swatch.
        std::function<void(QWidget& panel, QWidget& controls, ColorWell& well)> go;
    };
    const std::vector<Case> cases{
        {"the swatch hidden", [](QWidget&, QWidget&, ColorWell& well) { well.hide(); }},
        {"its panel showing its empty state", [](QWidget&, QWidget& controls, ColorWell&) { controls.hide(); }},
        {"its window closed", [](QWidget& panel, QWidget&, ColorWell&) { panel.close(); }},
    };
    for (const Case& c : cases) {
        for (const bool pickFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pickFirst ? ", a pick before the close" : ""));
            std::vector<RGBA> heard;
            QWidget panel;
            auto* controls = new QWidget(&panel);
            auto* well = new ColorWell(
                RGBA{1, 0, 0, 1}, QString(), [&](RGBA c) { heard.push_back(c); }, controls);
            panel.show();
            well->openDialog();
            ASSERT_TRUE(well->picking());
            c.go(panel, *controls, *well);
            if (pickFirst) well->dialog()->setCurrentColor(Qt::green);
            QApplication::processEvents();
            EXPECT_FALSE(well->picking());
            EXPECT_TRUE(heard.empty()) << "a pick for a swatch not shown";
            EXPECT_EQ(well->color(), (RGBA{1, 0, 0, 1}));
        }
    }
}

// Hidden and shown again in one turn of the event loop (its panel moved in the dock), the swatch
// keeps its dialog; destroyed, it takes the dialog with it; hidden, it opens none.
TEST(ColorWell, TheDialogStaysWithASwatchShownAgainAndNeverOpensForAHiddenOne) {
    int heard = 0;
    QWidget panel;
    auto* well = new ColorWell(
        RGBA{1, 0, 0, 1}, QString(), [&](RGBA) { ++heard; }, &panel);
    panel.show();
    well->openDialog();
    panel.hide();
    panel.show();
    QApplication::processEvents();
    ASSERT_TRUE(well->picking());
    well->dialog()->setCurrentColor(Qt::green);
    EXPECT_EQ(heard, 1);

    const QPointer<QColorDialog> dialog = well->dialog();
    delete well;
    EXPECT_TRUE(dialog.isNull());

    ColorWell hidden(RGBA{1, 0, 0, 1}, QString(), [](RGBA) {});
    hidden.openDialog();
    EXPECT_FALSE(hidden.picking());
    EXPECT_EQ(hidden.dialog(), nullptr);
}

}  // namespace color_well_tests
}  // namespace kavren::testing
