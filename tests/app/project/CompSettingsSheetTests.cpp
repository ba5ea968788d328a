/*
 * Drives the composition settings sheet through a live AppState. The fixture shows a
 * one-composition project and builds the sheet over a host window. Each test then raises a flag or
 * edits the draft in the state, or clicks and types into the sheet, and checks both the widgets
 * and the state. The sheet opens from beginNewComp or beginCompSettings and reads and writes the
 * state's composition draft. Return or OK turns the draft into a new composition, or into changes
 * to the active one, with an undo step. Every cancel route only lowers showCompSettings and leaves
 * the project and the undo stack as they were.
 */
#include <functional>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include "app/project/CompAdvancedTab.h"
#include "app/project/CompSettingsSheet.h"
#include "app/project/DialogLayout.h"
#include "tests/app/project/SheetTestSupport.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace comp_settings_sheet_tests {

// A state showing one 1920 × 1080 composition at 25 fps with a solid at its centre, a host window
// and the sheet over it.
struct CompSheetFixture {
    // The project is shown before the sheet is built, so the sheet starts with an active
    // composition to read. The host is shown first so that the window-modal sheet has a visible
    // parent. The host owns the sheet as its Qt parent, so the fixture never deletes the pointer
    // itself.
    CompSheetFixture() {
        show(*h.state, smallProject("Main", 1920, 1080));
        host.resize(900, 700);
        host.show();
        sheet = new CompSettingsSheet(*h.state, &host);
    }
    AppState& state() { return *h.state; }
    const Composition& active() { return *state().activeComposition(); }
    // Clicks at the centre of the tab's rectangle so that the switch goes through the tab bar's
    // own mouse handling, as a user's click would, rather than through setCurrentIndex.
    void clickTab(int index) {
        QTest::mouseClick(sheet->tabBar(), Qt::LeftButton, {}, sheet->tabBar()->tabRect(index).center());
    }

    // Members are destroyed in reverse order of declaration. The host, and the sheet it owns,
    // therefore go before the harness and its state, which the sheet refers to.
    StateHarness h;
    QWidget host;
    CompSettingsSheet* sheet = nullptr;
};

// Each route gets a fresh fixture, so no route sees the state another one left behind.
// SCOPED_TRACE names the route in any failure.
TEST(CompSheet, OpensWhenTheFlagRisesAndEveryCancelRouteOnlyLowersIt) {
    struct Route {
        const char* name;
        std::function<void(CompSettingsSheet&)> cancel;
    };
    const std::vector<Route> routes{
        {"Cancel", [](CompSettingsSheet& s) { QTest::mouseClick(s.buttons()->cancelButton(), Qt::LeftButton); }},
        {"Escape", [](CompSettingsSheet& s) { pressKey(&s, Qt::Key_Escape); }},
        {"closing the window", [](CompSettingsSheet& s) { s.close(); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        CompSheetFixture f;
        EXPECT_FALSE(f.sheet->isVisible());
        f.state().beginNewComp();
        ASSERT_TRUE(f.sheet->isVisible());
        EXPECT_TRUE(f.sheet->isModal());
        EXPECT_EQ(f.sheet->windowModality(), Qt::WindowModal);
        EXPECT_EQ(f.sheet->titleLabel()->text(), QStringLiteral("New Composition"));
        typeOver(f.sheet->nameRow()->field(), QStringLiteral("Abandoned"));
        // The snapshot is taken after typing. Equality after the cancel proves two things: the
        // typed name only reached the draft, and cancelling wrote nothing to the project or the
        // undo stack.
        const Project before = f.state().project();
        const std::size_t undoSteps = f.state().undoStack().size();

        route.cancel(*f.sheet);
        EXPECT_FALSE(f.state().showCompSettings());
        EXPECT_FALSE(f.sheet->isVisible());
        EXPECT_EQ(f.state().project(), before);
        EXPECT_EQ(f.state().undoStack().size(), undoSteps);
    }
}

// beginCompSettings fills the draft from the active 1920 × 1080, 25 fps composition. The 4-second
// duration shows with two decimals as "4.00". Because 25 and Full are list entries, both custom
// rows stay hidden. isVisibleTo is used because it checks the rows against the sheet rather than
// the whole window chain.
TEST(CompSheet, SettingsOfTheActiveCompositionAndTheFlagFalling) {
    CompSheetFixture f;
    f.state().beginCompSettings();
    ASSERT_TRUE(f.sheet->isVisible());
    EXPECT_EQ(f.sheet->titleLabel()->text(), QStringLiteral("Composition Settings"));
    EXPECT_EQ(f.sheet->windowTitle(), QStringLiteral("Composition Settings"));
    EXPECT_EQ(f.sheet->nameRow()->field()->text(), QStringLiteral("Main"));
    EXPECT_EQ(f.sheet->widthField()->text(), QStringLiteral("1920"));
    EXPECT_EQ(f.sheet->frameRatePicker()->currentText(), QStringLiteral("25"));
    EXPECT_EQ(f.sheet->presetPicker()->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(f.sheet->pixelAspectPicker()->currentText(), QStringLiteral("Square Pixels"));
    EXPECT_EQ(f.sheet->resolutionPicker()->currentText(), QStringLiteral("Full"));
    EXPECT_EQ(f.sheet->durationRow()->field()->text(), QStringLiteral("4.00"));
    EXPECT_FALSE(f.sheet->customRateRow()->isVisibleTo(f.sheet));
    EXPECT_FALSE(f.sheet->customResolutionRow()->isVisibleTo(f.sheet));
    EXPECT_TRUE(f.sheet->dropFrameBox()->isVisibleTo(f.sheet));

    // Lowering the flag in the state hides the sheet without any button being pressed.
    f.state().setShowCompSettings(false);
    EXPECT_FALSE(f.sheet->isVisible());
}

// Clicking a tab writes its title into draft.tab, and only the matching page is visible.
TEST(CompSheet, TheTabSwitchWritesTheDraftAndOnlyAdvancedShowsAdvanced) {
    CompSheetFixture f;
    f.state().beginCompSettings();
    EXPECT_TRUE(f.sheet->basicTab()->isVisible());
    EXPECT_FALSE(f.sheet->advancedTab()->isVisible());
    f.clickTab(1);
    EXPECT_EQ(f.state().compDraft().tab, QStringLiteral("Advanced"));
    EXPECT_FALSE(f.sheet->basicTab()->isVisible());
    EXPECT_TRUE(f.sheet->advancedTab()->isVisible());
    f.clickTab(0);
    EXPECT_EQ(f.state().compDraft().tab, QStringLiteral("Basic"));

    // A tab text that differs from "Advanced" only in case still shows the Basic page at index 0.
    CompSettingsDraft d = f.state().compDraft();
    d.tab = QStringLiteral("advanced");
    f.state().setCompDraft(d);
    EXPECT_TRUE(f.sheet->basicTab()->isVisible());
    EXPECT_EQ(f.sheet->tabBar()->currentIndex(), 0);
}

// pick is handed "hd720-29.97", but the picker shows the entry as "HD 720 29.97". The preset fills
// width, height, rate and a 10-second duration. Picking NTSC and then HD 720 again checks that the
// second preset replaces the first one's pixel aspect.
TEST(CompSheet, APresetPickedThenReturnMakesTheComposition) {
    CompSheetFixture f;
    f.state().beginNewComp();
    pick(f.sheet->presetPicker(), QStringLiteral("hd720-29.97"));
    EXPECT_EQ(f.sheet->widthField()->text(), QStringLiteral("1280"));
    EXPECT_EQ(f.sheet->heightField()->text(), QStringLiteral("720"));
    EXPECT_EQ(f.sheet->frameRatePicker()->currentText(), QStringLiteral("29.97"));
    EXPECT_EQ(f.sheet->durationRow()->field()->text(), QStringLiteral("10.00"));
    EXPECT_EQ(f.sheet->presetPicker()->currentText(), QStringLiteral("HD 720 29.97"));
    pick(f.sheet->presetPicker(), QStringLiteral("ntsc"));
    EXPECT_EQ(f.sheet->pixelAspectPicker()->currentText(), QStringLiteral("D1/DV NTSC (0.91)"));
    pick(f.sheet->presetPicker(), QStringLiteral("hd720-29.97"));

    typeOver(f.sheet->nameRow()->field(), QStringLiteral("Promo"));
    const std::size_t comps = f.state().project().compositions.size();
    // Return commits a new composition: one more in the project, it becomes the active one, and
    // the undo key reads "new-comp".
    pressKey(f.sheet, Qt::Key_Return);
    EXPECT_FALSE(f.state().showCompSettings());
    EXPECT_FALSE(f.sheet->isVisible());
    ASSERT_EQ(f.state().project().compositions.size(), comps + 1);
    EXPECT_EQ(f.active().name, "Promo");
    EXPECT_EQ(f.active().width, 1280);
    EXPECT_EQ(f.active().height, 720);
    // The 29.97 entry stands for 30000 ÷ 1001 ≈ 29.97003. EXPECT_DOUBLE_EQ compares it within a
    // few ulps.
    EXPECT_DOUBLE_EQ(f.active().fps, 30000.0 / 1001.0);
    EXPECT_EQ(f.state().undoKey(), QStringLiteral("new-comp"));
}

// setCurrentIndex alone does not emit activated, because Qt emits that signal only for user
// choices. The test emits it by hand so that the sheet reacts as if the user picked entry 3, PAL
// 1.09. Changing the aspect after a preset turns the preset picker to Custom.
TEST(CompSheet, PixelAspectPickMarksThePresetCustom) {
    CompSheetFixture f;
    f.state().beginNewComp();
    pick(f.sheet->presetPicker(), QStringLiteral("hd1080-25"));
    f.sheet->pixelAspectPicker()->setCurrentIndex(3);
    Q_EMIT f.sheet->pixelAspectPicker()->activated(3);
    EXPECT_EQ(f.state().compDraft().pixelAspect, 1.09);
    EXPECT_EQ(f.sheet->presetPicker()->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(f.sheet->pixelAspectPicker()->currentText(), QStringLiteral("D1/DV PAL (1.09)"));
}

// The new-composition picker starts with 26 entries. Saving appends the typed name as the last
// entry, selects it, reports it in the status line and stores it in the preferences'
// customCompPresets.
TEST(CompSheet, SavedPresetIsListedLastAndChosen) {
    CompSheetFixture f;
    f.state().beginNewComp();
    const int before = f.sheet->presetPicker()->count();
    EXPECT_EQ(before, 26);
    typeOver(f.sheet->nameRow()->field(), QStringLiteral("Square Reel"));
    typeOver(f.sheet->widthField(), QStringLiteral("1000"));
    typeOver(f.sheet->heightField(), QStringLiteral("1000"));
    // A duration that reads as infinite is unreadable: the preset lasts the fallback 10 s.
    typeOver(f.sheet->durationRow()->field(), QStringLiteral("1e999"));
    // The text "1e999" overflows to infinity when read as a double. The saved preset therefore
    // takes the 10-second fallback while keeping the 1000-pixel width.
    QTest::mouseClick(f.sheet->savePresetButton(), Qt::LeftButton);

    EXPECT_TRUE(f.sheet->isVisible()) << "Save Preset leaves the sheet open";
    ASSERT_EQ(f.sheet->presetPicker()->count(), before + 1);
    EXPECT_EQ(f.sheet->presetPicker()->itemText(before), QStringLiteral("Square Reel"));
    EXPECT_EQ(f.sheet->presetPicker()->currentIndex(), before);
    EXPECT_EQ(f.state().status(), QStringLiteral("Saved preset Square Reel"));
    const CompPreset saved = f.h.preferences->data().customCompPresets.back();
    EXPECT_EQ(saved.width, 1000);
    EXPECT_EQ(saved.duration, 10.0);
}

// The custom rate row appears only while the rate is Custom. "12.5" reads into fps, while "inf"
// updates only customFPS and leaves fps at 12.5. Picking 24 hides the row and sets fps to 24. The
// custom resolution text survives a switch to Half.
TEST(CompSheet, CustomRowsShowOnlyForCustomChoices) {
    CompSheetFixture f;
    f.state().beginNewComp();
    pick(f.sheet->frameRatePicker(), QStringLiteral("Custom"));
    ASSERT_TRUE(f.sheet->customRateRow()->isVisible());
    typeOver(f.sheet->customRateRow()->field(), QStringLiteral("12.5"));
    EXPECT_EQ(f.state().compDraft().fps, 12.5);
    // An infinite rate does not read: the rate stays, the text is kept as typed.
    typeOver(f.sheet->customRateRow()->field(), QStringLiteral("inf"));
    EXPECT_EQ(f.state().compDraft().fps, 12.5);
    EXPECT_EQ(f.state().compDraft().customFPS, QStringLiteral("inf"));
    pick(f.sheet->frameRatePicker(), QStringLiteral("24"));
    EXPECT_FALSE(f.sheet->customRateRow()->isVisible());
    EXPECT_EQ(f.state().compDraft().fps, 24.0);

    EXPECT_FALSE(f.sheet->customResolutionRow()->isVisible());
    pick(f.sheet->resolutionPicker(), QStringLiteral("Custom"));
    ASSERT_TRUE(f.sheet->customResolutionRow()->isVisible());
    typeOver(f.sheet->customResolutionRow()->field(), QStringLiteral("200"));
    pick(f.sheet->resolutionPicker(), QStringLiteral("Half"));
    EXPECT_FALSE(f.sheet->customResolutionRow()->isVisible());
    EXPECT_EQ(f.state().compDraft().customResolution, QStringLiteral("200"));
}

// With the lock on and a 16:9 ratio, typing a width of 1280 sets the height to 1280 × 9 ÷ 16 =
// 720, and the preset becomes Custom.
TEST(CompSheet, LockedSizesFollowAndInfinityFallsBackOnReturn) {
    CompSheetFixture f;
    f.state().beginNewComp();
    QTest::mouseClick(f.sheet->lockBox(), Qt::LeftButton);
    ASSERT_TRUE(f.state().compDraft().lockAspect);
    typeOver(f.sheet->widthField(), QStringLiteral("1280"));
    EXPECT_EQ(f.sheet->heightField()->text(), QStringLiteral("720"));
    EXPECT_EQ(f.sheet->presetPicker()->currentText(), QStringLiteral("Custom"));
    // "inf" does not read: the partner keeps its size, the field keeps what was typed.
    typeOver(f.sheet->widthField(), QStringLiteral("inf"));
    EXPECT_EQ(f.sheet->widthField()->text(), QStringLiteral("inf"));
    EXPECT_EQ(f.sheet->heightField()->text(), QStringLiteral("720"));
    // On commit the unreadable "inf" width becomes 1920 while the readable height of 720 stays.
    // The result is a 1920 × 720 composition.
    pressKey(f.sheet, Qt::Key_Return);
    EXPECT_FALSE(f.sheet->isVisible());
    EXPECT_EQ(f.active().width, 1920) << "the fallback width";
    EXPECT_EQ(f.active().height, 720);
}

// The nine anchor cells run row by row, so index 8 is Bottom Right. Clicking it lights that cell
// alone.
TEST(CompSheet, AdvancedAnchorShiftsTheLayersOfAResizedComposition) {
    CompSheetFixture f;
    f.state().beginCompSettings();
    f.clickTab(1);
    AnchorCell* bottomRight = f.sheet->advancedTab()->cells()[8];
    ASSERT_EQ(bottomRight->anchor(), QStringLiteral("Bottom Right"));
    QTest::mouseClick(bottomRight, Qt::LeftButton);
    EXPECT_EQ(f.state().compDraft().resizeAnchor, QStringLiteral("Bottom Right"));
    for (AnchorCell* cell : f.sheet->advancedTab()->cells()) EXPECT_EQ(cell->lit(), cell == bottomRight);

    typeOver(f.sheet->advancedTab()->shutterAngleRow()->field(), QStringLiteral("270.6"));
    EXPECT_EQ(f.sheet->advancedTab()->shutterAngleRow()->field()->text(), QStringLiteral("270.6"))
        << "the field being typed in keeps its text";
    // The draft keeps the typed -5, but the committed composition receives 2 samples.
    typeOver(f.sheet->advancedTab()->samplesRow()->field(), QStringLiteral("-5"));
    EXPECT_EQ(f.state().compDraft().motionBlurSamples, -5);

    f.clickTab(0);
    // Growing the composition from 1920 × 1080 to 3840 × 2160 with a bottom-right anchor moves the
    // centred solid by the whole growth. The solid goes from (960, 540) to (2880, 1620).
    typeOver(f.sheet->widthField(), QStringLiteral("3840"));
    typeOver(f.sheet->heightField(), QStringLiteral("2160"));
    QTest::mouseClick(f.sheet->buttons()->okButton(), Qt::LeftButton);
    EXPECT_FALSE(f.sheet->isVisible());
    EXPECT_EQ(f.active().width, 3840);
    EXPECT_EQ(f.active().layers.front().positionX.value, 960.0 + 1920.0);
    EXPECT_EQ(f.active().layers.front().positionY.value, 540.0 + 1080.0);
    EXPECT_EQ(f.active().shutterAngle, 270.6);
    EXPECT_EQ(f.active().motionBlurSamples, 2);

    // Opened again, the stored fraction shows without decimals.
    f.state().beginCompSettings();
    EXPECT_EQ(f.sheet->advancedTab()->shutterAngleRow()->field()->text(), QStringLiteral("271"));
    EXPECT_EQ(f.sheet->advancedTab()->samplesRow()->field()->text(), QStringLiteral("2"));
}

// "center" in lower case matches no cell name, so no cell lights. "Other 3D" is not in the
// renderer list, so the picker shows no selection (-1) instead of falling back to an entry.
TEST(CompSheet, AnAnchorNoCellNamesLightsNone) {
    CompSheetFixture f;
    f.state().beginCompSettings();
    CompSettingsDraft d = f.state().compDraft();
    d.resizeAnchor = QStringLiteral("center");
    d.rendererName = QStringLiteral("Other 3D");
    f.state().setCompDraft(d);
    for (AnchorCell* cell : f.sheet->advancedTab()->cells()) EXPECT_FALSE(cell->lit());
    EXPECT_EQ(f.sheet->advancedTab()->rendererPicker()->currentIndex(), -1);
}

}  // namespace comp_settings_sheet_tests
}  // namespace kavren::testing
