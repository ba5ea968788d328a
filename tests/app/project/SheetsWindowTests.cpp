/*
 * Opens each settings sheet (composition, solid, light and camera) over a shown main window and
 * checks it as a user meets it. Fields are driven through the SheetTestSupport helpers: picks,
 * typed text and key presses. The frame, the shared field column and the swatch colours are then
 * checked on a grabbed picture, and a Return or Escape ends the sheet before the state's project
 * is inspected. Each sheet is built with the fixture's window as parent before the state's begin
 * call, and that call is what the tests rely on to bring the sheet up.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/Theme.h"
#include "app/project/CameraSettingsSheet.h"
#include "app/project/CompAdvancedTab.h"
#include "app/project/CompSettingsSheet.h"
#include "app/project/DialogLayout.h"
#include "app/project/LightSettingsSheet.h"
#include "app/project/SolidSettingsSheet.h"
#include "tests/app/EditorAppearance.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/project/SheetTestSupport.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace sheets_window_tests {

// The main window the sheets are opened over, on a state showing a 1920 × 1080 composition.
struct WindowFixture {
    // The shown project's 1920 × 1080 composition is where later numbers come from: the solid's
    // default height of 1080 and the camera's zoom for a typed angle.
    WindowFixture() {
        show(*h.state, smallProject("Main", 1920, 1080));
        window.setWindowTitle(QStringLiteral("Kavren VFX"));
        window.setCentralWidget(new QWidget);
        window.resize(1280, 800);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    AppState& state() { return *h.state; }

    // Members are destroyed in reverse order, so the window goes before the harness that owns the
    // state.
    StateHarness h;
    QMainWindow window;
};

// Every control starts at the field column: the padding and the 120-point title column in.
void expectFieldColumn(QWidget& sheet, std::initializer_list<QWidget*> controls) {
    // Positions are mapped into the sheet itself, so controls nested inside rows are compared on
    // one axis; the class name in the failure message tells which control strayed.
    const int column = SheetDialog::kPadding + TitledRow::kTitleWidth + TitledRow::kGap;
    for (QWidget* control : controls)
        EXPECT_EQ(control->mapTo(&sheet, QPoint(0, 0)).x(), column) << control->metaObject()->className();
}

// Shown, exposed and given the frame every sheet shares: its width, the title at the padding's
// corner and OK against the right padding, on the panel colour. Returns the sheet's picture.
QImage checkFrame(SheetDialog& sheet, int width, const QString& title, QPushButton* ok, const QString& name) {
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // Window-modal ties the sheet to the main window it was parented to, not to the whole
    // application.
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.width(), width);
    EXPECT_EQ(sheet.titleLabel()->text(), title);
    EXPECT_EQ(sheet.titleLabel()->mapTo(&sheet, QPoint(0, 0)), QPoint(SheetDialog::kPadding, SheetDialog::kPadding));
    // A label narrower than its size hint would show its text cut off, so width at least the hint
    // is the test for an unclipped title.
    EXPECT_GE(sheet.titleLabel()->width(), sheet.titleLabel()->sizeHint().width()) << "the title is not clipped";
    const QRect okRect(ok->mapTo(&sheet, QPoint(0, 0)), ok->size());
    // QRect::right() is left plus width minus one, so the minus one puts OK's last pixel directly
    // against the right padding.
    EXPECT_EQ(okRect.right(), width - SheetDialog::kPadding - 1);
    EXPECT_LE(okRect.bottom(), sheet.height() - SheetDialog::kPadding);
    EXPECT_TRUE(ok->isDefault());

    const QImage image = sheet.grab().toImage();
    EXPECT_FALSE(saveScreenshot(image, name).isEmpty());
    // Corners 4 in from the edges sample the sheet's background, away from every control; a
    // tolerance of 1 allows for rounding.
    expectColour(image, QPoint(4, 4), Theme::panel(), 1, "panel, top left");
    expectColour(image, QPoint(width - 4, image.height() - 4), Theme::panel(), 1, "panel, bottom right");
    return image;
}

TEST(SheetsWindow, CompositionSheetBasicThenPresetAndReturn) {
    WindowFixture f;
    CompSettingsSheet sheet(f.state(), &f.window);
    // The sheet already exists when the draft begins, so it sees the state change and shows
    // itself.
    f.state().beginNewComp();
    // pick tries the entry's data before its text, so a preset key such as this one selects an
    // entry whose shown text differs.
    pick(sheet.presetPicker(), QStringLiteral("hd1080-25"));
    const QImage image = checkFrame(sheet, CompSettingsSheet::kWidth, QStringLiteral("New Composition"),
                                    sheet.buttons()->okButton(), QStringLiteral("comp-settings-basic"));
    // Every titled row's field starts at the same column.
    expectFieldColumn(sheet, {sheet.nameRow()->field(), sheet.widthField(), sheet.durationRow()->field(),
                              sheet.presetPicker(), sheet.dropFrameBox(), sheet.backgroundWell()});
    EXPECT_EQ(sheet.backgroundWell()->size(), QSize(48, 22));
    const QPoint swatch = sheet.backgroundWell()->mapTo(&sheet, sheet.backgroundWell()->rect().center());
    expectColour(image, swatch, ColorWell::toQColor(f.state().compDraft().background), 1, "background swatch");
    EXPECT_GE(sheet.savePresetButton()->width(), sheet.savePresetButton()->sizeHint().width());

    // The two custom rows, seen in place: the sheet grows by them.
    const int height = sheet.height();
    // Choosing Custom on both pickers adds the two custom rows.
    pick(sheet.frameRatePicker(), QStringLiteral("Custom"));
    pick(sheet.resolutionPicker(), QStringLiteral("Custom"));
    // The layout settles through events, so the test polls until the sheet's height exceeds the
    // recorded one rather than reading it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.height() > height; }));
    expectFieldColumn(sheet, {sheet.customRateRow()->field(), sheet.customResolutionRow()->field()});
    EXPECT_GE(sheet.customResolutionRow()->titleLabel()->width(),
              sheet.customResolutionRow()->titleLabel()->sizeHint().width());
    EXPECT_FALSE(saveScreenshot(sheet.grab().toImage(), QStringLiteral("comp-settings-custom-rows")).isEmpty());
    // Going back to preset values leaves no custom row unfilled when the sheet is confirmed; the
    // 25 picked here is the fps checked below.
    pick(sheet.frameRatePicker(), QStringLiteral("25"));
    pick(sheet.resolutionPicker(), QStringLiteral("Full"));

    // With a field focused, Return reaches the default OK button, so this confirms the sheet the
    // way a user would.
    pressKey(&sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_NE(f.state().activeComposition(), nullptr);
    EXPECT_EQ(f.state().activeComposition()->name, "Comp 2");
    EXPECT_EQ(f.state().activeComposition()->fps, 25.0);
}

TEST(SheetsWindow, CompositionSheetAdvancedWithTheChosenAnchorLit) {
    WindowFixture f;
    CompSettingsSheet sheet(f.state(), &f.window);
    f.state().beginCompSettings();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const int basicHeight = sheet.height();
    // Tab 1 is the second tab, the advanced one; clicking its centre switches pages the way a user
    // would.
    QTest::mouseClick(sheet.tabBar(), Qt::LeftButton, {}, sheet.tabBar()->tabRect(1).center());
    ASSERT_TRUE(sheet.advancedTab()->isVisible());
    // Index 2 is the top row's right cell: cells[3] starts the next row (see the 22-point step
    // below), so rows hold three cells.
    AnchorCell* topRight = sheet.advancedTab()->cells()[2];
    QTest::mouseClick(topRight, Qt::LeftButton);
    EXPECT_EQ(f.state().compDraft().resizeAnchor, QStringLiteral("Top Right"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.height() < basicHeight; })) << "the height follows the content";

    const QImage image = checkFrame(sheet, CompSettingsSheet::kWidth, QStringLiteral("Composition Settings"),
                                    sheet.buttons()->okButton(), QStringLiteral("comp-settings-advanced"));
    // The grid: 36-point columns 4 apart, faces 28 × 18, only the chosen one amber.
    const auto& cells = sheet.advancedTab()->cells();
    // A 36-point column plus the 4-point gap gives 40 between neighbouring cells.
    EXPECT_EQ(cells[1]->mapTo(&sheet, QPoint(0, 0)).x() - cells[0]->mapTo(&sheet, QPoint(0, 0)).x(), 40);
    // The 18-point face height plus a 4-point gap gives the 22-point row pitch.
    EXPECT_EQ(cells[3]->mapTo(&sheet, QPoint(0, 0)).y() - cells[0]->mapTo(&sheet, QPoint(0, 0)).y(), 22);
    for (AnchorCell* cell : cells) {
        EXPECT_EQ(cell->faceRect().size(), QSize(28, 18));
        const QPoint centre = cell->mapTo(&sheet, cell->faceRect().center());
        expectColour(image, centre, cell == topRight ? Theme::accent() : Theme::line(), 1,
                     cell->anchor().toUtf8().constData());
        // Beside the face, within the 36-point column, the panel shows.
        expectColour(image, cell->mapTo(&sheet, QPoint(1, 9)), Theme::panel(), 1, "beside the face");
    }
    EXPECT_EQ(sheet.advancedTab()->heading()->text(), QStringLiteral("Resize anchor"));
    EXPECT_EQ(sheet.advancedTab()->shutterAngleRow()->field()->text(), QStringLiteral("180"));

    // Escape is Cancel: the sheet closes and the composition keeps its settings.
    const Project before = f.state().project();
    pressKey(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(f.state().showCompSettings());
    EXPECT_EQ(f.state().project(), before);
}

TEST(SheetsWindow, SolidSheet) {
    WindowFixture f;
    SolidSettingsSheet sheet(f.state(), &f.window);
    f.state().beginSolidSettings();
    // This label is matched by its text once no entry's data equals it; its 1.46 is the pixel
    // aspect expected on the solid.
    pick(sheet.pixelAspectPicker(), QStringLiteral("D1/DV PAL Widescreen (1.46)"));
    const QImage image = checkFrame(sheet, SolidSettingsSheet::kWidth, QStringLiteral("Solid Settings"),
                                    sheet.buttons()->okButton(), QStringLiteral("solid-settings"));
    expectFieldColumn(sheet, {sheet.pixelAspectPicker(), sheet.colorWell()});
    EXPECT_EQ(sheet.colorWell()->size(), QSize(48, 22));
    const QPoint swatch = sheet.colorWell()->mapTo(&sheet, sheet.colorWell()->rect().center());
    expectColour(image, swatch, ColorWell::toQColor(f.state().solidDraft().color), 1, "the solid's blue");
    EXPECT_GE(sheet.pixelAspectPicker()->width(), sheet.pixelAspectPicker()->sizeHint().width())
        << "the longest label fits";
    // Name across the content; Width, Height and the button across the row below, none clipped.
    const int right = SolidSettingsSheet::kWidth - SheetDialog::kPadding - 1;
    const auto leftOf = [&](QWidget* w) { return w->mapTo(&sheet, QPoint(0, 0)).x(); };
    const auto rightOf = [&](QWidget* w) { return w->mapTo(&sheet, QPoint(w->width() - 1, 0)).x(); };
    EXPECT_EQ(leftOf(sheet.nameField()), SheetDialog::kPadding);
    EXPECT_EQ(rightOf(sheet.nameField()), right);
    EXPECT_EQ(leftOf(sheet.widthField()), SheetDialog::kPadding);
    // Width, Height and the button must come left to right without overlapping, each right edge
    // before the next left edge.
    EXPECT_LT(rightOf(sheet.widthField()), leftOf(sheet.heightField()));
    EXPECT_LT(rightOf(sheet.heightField()), leftOf(sheet.compSizeButton()));
    EXPECT_EQ(rightOf(sheet.compSizeButton()), right);
    EXPECT_GE(sheet.compSizeButton()->width(), sheet.compSizeButton()->sizeHint().width());

    // typeOver selects the whole field and replaces it, so only the width changes; the height
    // stays at the composition's 1080.
    typeOver(sheet.widthField(), QStringLiteral("640"));
    pressKey(&sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    const Layer& solid = f.state().activeComposition()->layers.front();
    EXPECT_EQ(solid.kind, LayerKind::solid);
    EXPECT_EQ(solid.solidWidth, std::optional<double>(640));
    EXPECT_EQ(solid.solidHeight, std::optional<double>(1080));
    EXPECT_EQ(solid.solidPixelAspect, std::optional<double>(1.46));
}

TEST(SheetsWindow, LightSheet) {
    WindowFixture f;
    LightSettingsSheet sheet(f.state(), &f.window);
    f.state().beginLightSettings();
    pick(sheet.typePicker(), QStringLiteral("Spot"));
    const QImage image = checkFrame(sheet, LightSettingsSheet::kWidth, QStringLiteral("Light Settings"),
                                    sheet.buttons()->okButton(), QStringLiteral("light-settings"));
    expectFieldColumn(sheet, {sheet.typePicker(), sheet.colorWell(), sheet.shadowsBox()});
    for (LabeledRow* row : sheet.numberRows()) {
        expectFieldColumn(sheet, {row->field()});
        EXPECT_GE(row->titleLabel()->width(), row->titleLabel()->sizeHint().width()) << "titles are not clipped";
    }
    const QPoint swatch = sheet.colorWell()->mapTo(&sheet, sheet.colorWell()->rect().center());
    expectColour(image, swatch, QColor(Qt::white), 1, "white light");

    // The first number row is the one that reaches the light's intensity, as the check below
    // shows; a negative value is kept as typed.
    typeOver(sheet.numberRows()[0]->field(), QStringLiteral("-20"));
    pressKey(&sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    const Layer& light = f.state().activeComposition()->layers.front();
    ASSERT_TRUE(light.light);
    EXPECT_EQ(light.light->intensity.value, -20.0);
    EXPECT_EQ(light.light->lightType, LightType::spot);
}

TEST(SheetsWindow, CameraSheetAngleTyped) {
    WindowFixture f;
    CameraSettingsSheet sheet(f.state(), &f.window);
    f.state().beginCameraSettings();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // 60 degrees across 1920 pixels: zoom 960 ÷ tan 30°, a lens of 31.18 mm that no preset is.
    typeOver(sheet.angleRow()->field(), QStringLiteral("60"));
    EXPECT_EQ(sheet.zoomRow()->field()->text(), QStringLiteral("1662.8"));
    // No lens preset matches 31.18 mm, so the picker shows no entry, index -1.
    EXPECT_EQ(sheet.lensPicker()->currentIndex(), -1);
    EXPECT_NEAR(f.state().cameraDraft().lens, 31.18, 0.01);
    // The typed angle is left as typed and not rewritten from the derived zoom.
    EXPECT_EQ(sheet.angleRow()->field()->text(), QStringLiteral("60"));
    checkFrame(sheet, CameraSettingsSheet::kWidth, QStringLiteral("Camera Settings"), sheet.buttons()->okButton(),
               QStringLiteral("camera-settings"));
    expectFieldColumn(sheet,
                      {sheet.zoomRow()->field(), sheet.angleRow()->field(), sheet.focusRow()->field(),
                       sheet.apertureRow()->field(), sheet.lensPicker(), sheet.typePicker(), sheet.depthOfFieldBox()});
    EXPECT_GE(sheet.angleRow()->titleLabel()->width(), sheet.angleRow()->titleLabel()->sizeHint().width());

    pressKey(&sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    const Layer& camera = f.state().activeComposition()->layers.front();
    ASSERT_TRUE(camera.camera);
    // The camera is placed at a distance from the composition equal to its zoom, on the negative z
    // side.
    EXPECT_NEAR(camera.positionZ.value, -camera.camera->zoom.value, 1e-9);
    // An exact double match with 1662.8 shows the stored zoom is the rounded figure from the
    // field, not 1662.77.
    EXPECT_DOUBLE_EQ(camera.camera->zoom.value, 1662.8);
}

}  // namespace sheets_window_tests
}  // namespace kavren::testing
