/*
 * Widget tests for the shared dialog pieces, LabeledRow and DialogButtons, and for the solid,
 * light and camera settings sheets. SheetFixture<S> optionally shows a one-composition project and
 * builds a sheet of type S over a host window. Each sheet opens from its begin…Settings call on
 * the state. Every keystroke or pick goes straight into the state's draft, while the project
 * changes only when Return or OK commits a new layer as a single undo step. Cancel, Escape and
 * closing the window only lower the sheet's flag, and the next opening starts again from a fresh
 * draft.
 */
#include <functional>
#include <vector>

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/project/CameraSettingsSheet.h"
#include "app/project/DialogLayout.h"
#include "app/project/LightSettingsSheet.h"
#include "app/project/SolidSettingsSheet.h"
#include "tests/app/project/SheetTestSupport.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace layer_sheets_tests {

// A host window over a state showing one composition `width` pixels wide (none for width 0), and
// the sheet of type S over it.
template <class S>
struct SheetFixture {
    // The height is width × 9 ÷ 16 in integer arithmetic: 1280 gives 720 and 1920 gives 1080. A
    // width of 0 shows no project, which gives the sheet no composition to work with.
    explicit SheetFixture(std::int64_t width = 1920) {
        if (width > 0) show(*h.state, smallProject("Main", width, width * 9 / 16));
        host.resize(700, 600);
        host.show();
        sheet = new S(*h.state, &host);
    }
    AppState& state() { return *h.state; }
    // Returns 0 when no composition is active, so a count can be taken before one exists.
    std::size_t layerCount() {
        const Composition* comp = state().activeComposition();
        return comp ? comp->layers.size() : 0;
    }
    // The tests expect a new layer at the front of the list. The caller must make sure a
    // composition is active.
    const Layer& top() { return state().activeComposition()->layers.front(); }

    // Members are destroyed in reverse order of declaration, so the host and the sheet it owns go
    // before the harness's state.
    StateHarness h;
    QWidget host;
    S* sheet = nullptr;
};

// labeled takes a title, a getter and setter pair over some stored text, and a help text. The
// title becomes the placeholder, and the help becomes the tooltip.
TEST(LabeledRow, TitleColumnPlaceholderHelpAndTheUsersKeystrokesOnly) {
    QString stored = QStringLiteral("40");
    std::vector<QString> writes;
    QWidget host;
    LabeledRow* row =
        labeled(QStringLiteral("Cone Angle"), {[&] { return stored; }, [&](const QString& t) { writes.push_back(t); }},
                QStringLiteral("Spot cone angle in degrees"));
    row->setParent(&host);
    host.show();
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("Cone Angle"));
    EXPECT_EQ(row->titleLabel()->width(), TitledRow::kTitleWidth);
    EXPECT_EQ(row->field()->placeholderText(), QStringLiteral("Cone Angle"));
    EXPECT_EQ(row->field()->toolTip(), QStringLiteral("Spot cone angle in degrees"));
    EXPECT_EQ(row->field()->text(), QStringLiteral("40"));

    // refresh re-reads the getter without calling the setter, so showing the draft never writes
    // back.
    stored = QStringLiteral("35");
    row->refresh(false);
    EXPECT_EQ(row->field()->text(), QStringLiteral("35"));
    EXPECT_TRUE(writes.empty()) << "showing the draft writes nothing";
    // Each keystroke calls the setter with the whole text so far: "1", then "12".
    typeOver(row->field(), QStringLiteral("12"));
    EXPECT_EQ(writes, (std::vector<QString>{"1", "12"}));
    // refresh(false) skips the field being typed in, so a reformatted "12.0" does not jump under
    // the cursor. refresh(true) overwrites it anyway.
    stored = QStringLiteral("12.0");
    row->refresh(false);
    EXPECT_EQ(row->field()->text(), QStringLiteral("12")) << "the field being typed in is left alone";
    row->refresh(true);
    EXPECT_EQ(row->field()->text(), QStringLiteral("12.0"));
}

// On a 400-pixel-wide bar, OK's right edge sits at x = 399 because QRect::right is the left edge
// plus the width minus 1. Cancel lies wholly to its left. OK is the default button. Cancel is not
// auto-default, so Return still reaches OK when Cancel has focus.
TEST(DialogButtons, CancelThenDefaultOKAtTheTrailingEdge) {
    int cancels = 0;
    int oks = 0;
    QWidget host;
    DialogButtons* buttons = dialogButtons([&] { ++cancels; }, [&] { ++oks; });
    buttons->setParent(&host);
    buttons->setFixedWidth(400);
    host.show();
    EXPECT_EQ(buttons->cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(buttons->okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(buttons->cancelButton()->toolTip(), QStringLiteral("Close without creating the layer"));
    EXPECT_EQ(buttons->okButton()->toolTip(), QStringLiteral("Create the layer"));
    EXPECT_TRUE(buttons->okButton()->isDefault());
    EXPECT_FALSE(buttons->cancelButton()->isDefault());
    EXPECT_FALSE(buttons->cancelButton()->autoDefault()) << "a focused Cancel does not take Return";
    EXPECT_EQ(buttons->okButton()->geometry().right(), 399);
    EXPECT_LT(buttons->cancelButton()->geometry().right(), buttons->okButton()->geometry().left());
    QTest::mouseClick(buttons->cancelButton(), Qt::LeftButton);
    QTest::mouseClick(buttons->okButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 1);
}

// A fresh solid draft takes its size from the 1280 × 720 composition and its name from "Solid".
// The pixel aspect picker lists all 8 ratios.
TEST(SolidSheet, OpensOnAFreshDraftWithItsBindings) {
    SheetFixture<SolidSettingsSheet> f(1280);
    f.state().beginSolidSettings();
    ASSERT_TRUE(f.sheet->isVisible());
    EXPECT_EQ(f.sheet->titleLabel()->text(), QStringLiteral("Solid Settings"));
    EXPECT_EQ(f.sheet->nameField()->text(), QStringLiteral("Solid"));
    EXPECT_EQ(f.sheet->widthField()->text(), QStringLiteral("1280"));
    EXPECT_EQ(f.sheet->heightField()->text(), QStringLiteral("720"));
    EXPECT_EQ(f.sheet->pixelAspectPicker()->count(), 8);
    EXPECT_EQ(f.sheet->pixelAspectPicker()->currentText(), QStringLiteral("Square Pixels"));
    EXPECT_EQ(f.sheet->colorWell()->color(), (RGBA{0.2, 0.45, 0.85, 1}));
    struct Help {
        QWidget* control;
        const char* placeholder;
        const char* help;
    };
    const std::vector<Help> helps{
        {f.sheet->nameField(), "Name", "Solid name"},
        {f.sheet->widthField(), "Width", "Solid width in pixels"},
        {f.sheet->heightField(), "Height", "Solid height in pixels"},
        {f.sheet->compSizeButton(), nullptr, "Match the composition width and height"},
        {f.sheet->pixelAspectPicker(), nullptr, "Pixel aspect ratio for this solid"},
        {f.sheet->colorWell(), nullptr, "Solid color"},
    };
    // Only line edits carry placeholders, so the null placeholders of the button, picker and well
    // are never read.
    for (const Help& h : helps) {
        EXPECT_EQ(h.control->toolTip(), QString::fromUtf8(h.help));
        if (auto* field = qobject_cast<QLineEdit*>(h.control)) {
            EXPECT_EQ(field->placeholderText(), QString::fromUtf8(h.placeholder));
        }
    }

    // Every keystroke and pick reaches the draft at once; the project waits for OK.
    const Project before = f.state().project();
    typeOver(f.sheet->nameField(), QStringLiteral("Backdrop"));
    typeOver(f.sheet->widthField(), QStringLiteral("640 px"));
    pick(f.sheet->pixelAspectPicker(), QStringLiteral("D1/DV NTSC (0.91)"));
    EXPECT_EQ(f.state().solidDraft().name, QStringLiteral("Backdrop"));
    EXPECT_EQ(f.state().solidDraft().width, QStringLiteral("640 px"));
    EXPECT_EQ(f.state().solidDraft().pixelAspect, 0.91);
    f.sheet->colorWell()->openDialog();
    f.sheet->colorWell()->dialog()->setCurrentColor(QColor::fromRgbF(1.0f, 0.5f, 0.25f, 1.0f));
    const RGBA picked = f.state().solidDraft().color;
    // A 0.005 tolerance covers the 1 ÷ 255 ≈ 0.0039 step of 8-bit channels.
    EXPECT_NEAR(picked.r, 1, 0.005);     // the dialog keeps 8 bits a channel
    EXPECT_NEAR(picked.g, 0.5, 0.005);   // the dialog keeps 8 bits a channel
    EXPECT_NEAR(picked.b, 0.25, 0.005);  // the dialog keeps 8 bits a channel
    EXPECT_EQ(f.state().project(), before);
}

// Return with focus in the height field still commits. The unreadable width becomes the
// composition's 1280, 20000 is stored as 16384, and the empty name becomes "Solid".
TEST(SolidSheet, ReturnMakesTheSolidFromTheDraft) {
    SheetFixture<SolidSettingsSheet> f(1280);
    f.state().beginSolidSettings();
    typeOver(f.sheet->widthField(), QStringLiteral("abc"));
    typeOver(f.sheet->heightField(), QStringLiteral("20000"));
    typeOver(f.sheet->nameField(), QString());
    pick(f.sheet->pixelAspectPicker(), QStringLiteral("D1/DV NTSC (0.91)"));
    EXPECT_EQ(f.sheet->pixelAspectPicker()->currentText(), QStringLiteral("D1/DV NTSC (0.91)"));

    const std::size_t layers = f.layerCount();
    ASSERT_TRUE(focusOn(f.sheet->heightField()));
    pressKey(f.sheet, Qt::Key_Return);
    EXPECT_FALSE(f.sheet->isVisible());
    EXPECT_FALSE(f.state().showSolidSettings());
    ASSERT_EQ(f.layerCount(), layers + 1);
    EXPECT_EQ(f.top().kind, LayerKind::solid);
    EXPECT_EQ(f.top().name, "Solid") << "an empty name";
    EXPECT_EQ(f.top().solidWidth, std::optional<double>(1280)) << "unreadable width: the composition's";
    EXPECT_EQ(f.top().solidHeight, std::optional<double>(16384));
    EXPECT_EQ(f.top().solidPixelAspect, std::optional<double>(0.91));
    // Undoing once removes the solid and shrinks the undo stack by one, which shows that the
    // commit was a single step.
    const std::size_t undos = f.state().undoStack().size();
    f.state().undo();
    EXPECT_EQ(f.layerCount(), layers) << "one undo step";
    EXPECT_EQ(f.state().undoStack().size(), undos - 1);
}

// Make Comp Size overwrites even the focused height field, unlike refresh(false). The sheet stays
// open.
TEST(SolidSheet, MakeCompSizeOverwritesBothFieldsAndNothingWithoutAComposition) {
    SheetFixture<SolidSettingsSheet> f(1280);
    f.state().beginSolidSettings();
    typeOver(f.sheet->widthField(), QStringLiteral("33"));
    typeOver(f.sheet->heightField(), QStringLiteral("44"));
    ASSERT_TRUE(f.sheet->heightField()->hasFocus());
    QTest::mouseClick(f.sheet->compSizeButton(), Qt::LeftButton);
    EXPECT_EQ(f.state().solidDraft().width, QStringLiteral("1280"));
    EXPECT_EQ(f.state().solidDraft().height, QStringLiteral("720"));
    EXPECT_EQ(f.sheet->widthField()->text(), QStringLiteral("1280"));
    EXPECT_EQ(f.sheet->heightField()->text(), QStringLiteral("720"));
    EXPECT_TRUE(f.sheet->isVisible()) << "the button only fills the fields";

    // With no active composition, the button leaves both the draft and the fields exactly as
    // typed.
    typeOver(f.sheet->widthField(), QStringLiteral("33"));
    f.state().setActiveCompID(std::nullopt);
    const SolidDraft typed = f.state().solidDraft();
    QTest::mouseClick(f.sheet->compSizeButton(), Qt::LeftButton);
    EXPECT_EQ(f.state().solidDraft(), typed);
    EXPECT_EQ(f.sheet->widthField()->text(), QStringLiteral("33"));
}

// Each cancel route runs on a fresh fixture. Reopening afterwards shows the defaults, not the
// abandoned edits.
TEST(SolidSheet, CancelRoutesKeepNothingAndTheNextOpenStartsAfresh) {
    for (const char* route : {"Escape", "Cancel", "Close"}) {
        SCOPED_TRACE(route);
        SheetFixture<SolidSettingsSheet> f(1280);
        f.state().beginSolidSettings();
        typeOver(f.sheet->nameField(), QStringLiteral("Unused"));
        typeOver(f.sheet->widthField(), QStringLiteral("5"));
        pick(f.sheet->pixelAspectPicker(), QStringLiteral("Anamorphic 2:1"));
        const Project before = f.state().project();
        if (route == std::string("Escape"))
            pressKey(f.sheet, Qt::Key_Escape);
        else if (route == std::string("Cancel"))
            QTest::mouseClick(f.sheet->buttons()->cancelButton(), Qt::LeftButton);
        else
            f.sheet->close();
        EXPECT_FALSE(f.sheet->isVisible());
        EXPECT_FALSE(f.state().showSolidSettings());
        EXPECT_EQ(f.state().project(), before);

        f.state().beginSolidSettings();
        ASSERT_TRUE(f.sheet->isVisible());
        EXPECT_EQ(f.sheet->nameField()->text(), QStringLiteral("Solid"));
        EXPECT_EQ(f.sheet->widthField()->text(), QStringLiteral("1280"));
        EXPECT_EQ(f.sheet->pixelAspectPicker()->currentText(), QStringLiteral("Square Pixels"));
    }
}

// The four number rows hold intensity 100, cone angle 40, cone feather 50 and falloff 0. All four
// show whatever the type.
TEST(LightSheet, OpensOnTheDraftAndReturnMakesTheLight) {
    SheetFixture<LightSettingsSheet> f;
    f.state().beginLightSettings();
    ASSERT_TRUE(f.sheet->isVisible());
    EXPECT_EQ(f.sheet->titleLabel()->text(), QStringLiteral("Light Settings"));
    EXPECT_EQ(f.sheet->nameField()->text(), QStringLiteral("Light"));
    EXPECT_EQ(f.sheet->typePicker()->currentText(), QStringLiteral("Parallel"));
    QStringList texts;
    for (LabeledRow* row : f.sheet->numberRows()) texts << row->field()->text();
    EXPECT_EQ(texts, (QStringList{"100", "40", "50", "0"}));
    EXPECT_FALSE(f.sheet->shadowsBox()->isChecked());

    pick(f.sheet->typePicker(), QStringLiteral("Spot"));
    EXPECT_EQ(f.state().lightDraft().type, LightType::spot);
    EXPECT_EQ(f.sheet->numberRows().size(), 4u) << "every row shows for every type";
    for (LabeledRow* row : f.sheet->numberRows()) EXPECT_TRUE(row->isVisible());
    // The unreadable "abc" intensity falls back to 100 on commit, while the untouched cone angle
    // of 40 carries through.
    typeOver(f.sheet->numberRows()[0]->field(), QStringLiteral("abc"));
    QTest::mouseClick(f.sheet->shadowsBox(), Qt::LeftButton);
    EXPECT_EQ(f.state().lightDraft().castsShadows, true);
    typeOver(f.sheet->nameField(), QStringLiteral("Key"));

    const std::size_t layers = f.layerCount();
    ASSERT_TRUE(focusOn(f.sheet->numberRows()[1]->field()));
    pressKey(f.sheet, Qt::Key_Return);
    EXPECT_FALSE(f.sheet->isVisible());
    EXPECT_FALSE(f.state().showLightSettings());
    ASSERT_EQ(f.layerCount(), layers + 1);
    ASSERT_TRUE(f.top().light);
    EXPECT_EQ(f.top().name, "Key");
    EXPECT_EQ(f.top().light->lightType, LightType::spot);
    EXPECT_EQ(f.top().light->intensity.value, 100.0) << "unreadable intensity falls back";
    EXPECT_EQ(f.top().light->coneAngle.value, 40.0);
    EXPECT_EQ(f.top().light->castsShadows, std::optional<bool>(true));
}

TEST(LightSheet, CancelRoutesAddNothing) {
    for (const char* route : {"Escape", "Cancel"}) {
        SCOPED_TRACE(route);
        SheetFixture<LightSettingsSheet> f;
        f.state().beginLightSettings();
        typeOver(f.sheet->numberRows()[0]->field(), QStringLiteral("5"));
        const Project before = f.state().project();
        if (route == std::string("Escape"))
            pressKey(f.sheet, Qt::Key_Escape);
        else
            QTest::mouseClick(f.sheet->buttons()->cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(f.sheet->isVisible());
        EXPECT_FALSE(f.state().showLightSettings());
        EXPECT_EQ(f.state().project(), before);
    }
}

// With no composition active, OK creates one to hold the light. A parallel light still stores the
// sheet's 40-degree cone angle, and castsShadows is stored as an explicit false rather than left
// empty.
TEST(LightSheet, WithoutACompositionOKMakesOne) {
    SheetFixture<LightSettingsSheet> f(0);
    f.state().setActiveCompID(std::nullopt);
    f.state().beginLightSettings();
    ASSERT_TRUE(f.sheet->isVisible());
    QTest::mouseClick(f.sheet->buttons()->okButton(), Qt::LeftButton);
    ASSERT_NE(f.state().activeComposition(), nullptr);
    EXPECT_EQ(f.top().light->lightType, LightType::parallel);
    EXPECT_EQ(f.top().light->coneAngle.value, 40.0) << "the sheet's cone angle whatever the type";
    EXPECT_EQ(f.top().light->castsShadows, std::optional<bool>(false)) << "stored explicitly";
}

// The draft comes from a 50 mm lens on 36 mm film across 1920 pixels. The zoom is 50 ÷ 36 × 1920 ≈
// 2666.67, shown as "2666.7". The angle is 2 × atan(18 ÷ 50) ≈ 39.60°. Focus starts equal to the
// zoom.
TEST(CameraSheet, OpensOnTheLensDerivedDraft) {
    SheetFixture<CameraSettingsSheet> f;
    f.state().beginCameraSettings();
    ASSERT_TRUE(f.sheet->isVisible());
    EXPECT_EQ(f.sheet->titleLabel()->text(), QStringLiteral("Camera Settings"));
    EXPECT_EQ(f.sheet->nameField()->text(), QStringLiteral("Camera"));
    EXPECT_EQ(f.sheet->typePicker()->currentText(), QStringLiteral("Two-Node"));
    EXPECT_EQ(f.sheet->lensPicker()->currentText(), QStringLiteral("50 mm"));
    EXPECT_EQ(f.sheet->lensPicker()->count(), 12);
    EXPECT_EQ(f.sheet->zoomRow()->field()->text(), QStringLiteral("2666.7"));
    EXPECT_EQ(f.sheet->angleRow()->field()->text(), QStringLiteral("39.60"));
    EXPECT_EQ(f.sheet->focusRow()->field()->text(), QStringLiteral("2666.7"));
    EXPECT_EQ(f.sheet->apertureRow()->field()->text(), QStringLiteral("5.6"));
    EXPECT_FALSE(f.sheet->depthOfFieldBox()->isChecked());
}

// A 35 mm lens gives a zoom of 35 ÷ 36 × 1920 ≈ 1866.7 and an angle of 2 × atan(18 ÷ 35) ≈ 54.43°.
TEST(CameraSheet, LensZoomAndAngleFollowEachOtherButNeverTheFieldTypedIn) {
    SheetFixture<CameraSettingsSheet> f;
    f.state().beginCameraSettings();
    pick(f.sheet->lensPicker(), QStringLiteral("35 mm"));
    EXPECT_EQ(f.sheet->zoomRow()->field()->text(), QStringLiteral("1866.7"));
    EXPECT_EQ(f.sheet->angleRow()->field()->text(), QStringLiteral("54.43"));
    EXPECT_EQ(f.sheet->focusRow()->field()->text(), QStringLiteral("2666.7")) << "focus is not synchronised";

    // A zoom of 1000 gives a lens of 36 × 1000 ÷ 1920 = 18.75 mm, which matches no preset. It also
    // gives an angle of 2 × atan(18 ÷ 18.75) ≈ 87.66°. The zoom field itself keeps its typed text.
    typeOver(f.sheet->zoomRow()->field(), QStringLiteral("1000"));
    EXPECT_EQ(f.state().cameraDraft().lens, 18.75);
    EXPECT_EQ(f.sheet->lensPicker()->currentIndex(), -1) << "no preset is 18.75 mm";
    EXPECT_EQ(f.sheet->angleRow()->field()->text(), QStringLiteral("87.66"));
    EXPECT_EQ(f.sheet->zoomRow()->field()->text(), QStringLiteral("1000"));

    // A 0.5 typed as the angle is read as 1 degree. That gives a zoom of roughly 960 ÷ tan(0.5°) ≈
    // 110000, and the angle field keeps "0.5".
    typeOver(f.sheet->angleRow()->field(), QStringLiteral("0.5"));
    EXPECT_EQ(f.sheet->angleRow()->field()->text(), QStringLiteral("0.5")) << "the typed angle stays";
    EXPECT_EQ(f.sheet->zoomRow()->field()->text(), f.state().cameraDraft().zoom);
    EXPECT_GT(f.sheet->zoomRow()->field()->text().toDouble(), 100000.0) << "read as 1 degree";

    // Clearing the zoom shows an angle of 170.00.
    typeOver(f.sheet->zoomRow()->field(), QString());
    EXPECT_EQ(f.sheet->angleRow()->field()->text(), QStringLiteral("170.00"));
}

TEST(CameraSheet, AnOverflowingZoomLeavesLensAndAngleAndOKStillApplies) {
    SheetFixture<CameraSettingsSheet> f;
    f.state().beginCameraSettings();
    // Pasted in one edit: the lens it derives (36 × 1e308 ÷ 1920) overflows, so the sync changes
    // nothing and lens and angle keep their values.
    ASSERT_TRUE(focusOn(f.sheet->zoomRow()->field()));
    // The value is pasted so that it arrives in one edit, with no partial texts such as "1e" going
    // through the sync on the way.
    QGuiApplication::clipboard()->setText(QStringLiteral("1e308"));
    f.sheet->zoomRow()->field()->selectAll();
    QTest::keyClick(f.sheet->zoomRow()->field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.state().cameraDraft().zoom, QStringLiteral("1e308"));
    EXPECT_EQ(f.state().cameraDraft().lens, 50.0);
    EXPECT_EQ(f.sheet->lensPicker()->currentText(), QStringLiteral("50 mm"));
    EXPECT_EQ(f.sheet->angleRow()->field()->text(), QStringLiteral("39.60"));
    typeOver(f.sheet->apertureRow()->field(), QStringLiteral("f/2.8"));

    // The commit uses the typed 1e308 as the zoom and places the camera at -1e308 on z. The
    // unreadable "f/2.8" aperture falls back to 5.6.
    const std::size_t layers = f.layerCount();
    pressKey(f.sheet, Qt::Key_Return);
    EXPECT_FALSE(f.sheet->isVisible());
    ASSERT_EQ(f.layerCount(), layers + 1);
    ASSERT_TRUE(f.top().camera);
    EXPECT_EQ(f.top().camera->zoom.value, 1e308);
    EXPECT_EQ(f.top().positionZ.value, -1e308);
    EXPECT_EQ(f.top().camera->aperture.value, 5.6);
}

TEST(CameraSheet, EscapeAddsNothing) {
    SheetFixture<CameraSettingsSheet> f;
    f.state().beginCameraSettings();
    const Project before = f.state().project();
    typeOver(f.sheet->nameField(), QStringLiteral("Unused"));
    pressKey(f.sheet, Qt::Key_Escape);
    EXPECT_FALSE(f.sheet->isVisible());
    EXPECT_FALSE(f.state().showCameraSettings());
    EXPECT_EQ(f.state().project(), before);
}

// Shows that the lens arithmetic uses the active composition's 1280-pixel width, not the 1920
// fallback. The depth-of-field box and the One-Node type also reach the committed camera.
TEST(CameraSheet, TheWidthOfTheActiveComposition) {
    SheetFixture<CameraSettingsSheet> f(1280);
    f.state().beginCameraSettings();
    pick(f.sheet->lensPicker(), QStringLiteral("35 mm"));
    // 35 mm on 36 mm film across 1280 pixels.
    EXPECT_EQ(f.sheet->zoomRow()->field()->text(), QStringLiteral("1244.4"));
    QTest::mouseClick(f.sheet->depthOfFieldBox(), Qt::LeftButton);
    pick(f.sheet->typePicker(), QStringLiteral("One-Node"));
    QTest::mouseClick(f.sheet->buttons()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(f.top().camera);
    EXPECT_TRUE(f.top().camera->depthOfField);
    EXPECT_EQ(f.top().camera->nodeType, CameraNodeType::oneNode);
    // The zoom is the text the lens wrote, 35 ÷ 36 × 1280 to one decimal.
    EXPECT_DOUBLE_EQ(f.top().camera->zoom.value, 1244.4);
    EXPECT_DOUBLE_EQ(f.top().positionZ.value, -1244.4);
}

}  // namespace layer_sheets_tests
}  // namespace kavren::testing
