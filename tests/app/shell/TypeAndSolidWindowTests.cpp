/*
 * Drives the editor's solid settings sheet and character panel in-process through Qt's test tools,
 * then checks both the app state they change and the pixels they draw. The first test opens the
 * sheet from the state, picks a pixel aspect through the combo's popup, and types a width that
 * Make Comp Size then overwrites. It confirms with Return and inspects the new top layer. The
 * second test moves the character panel from its empty state to a text layer, picks a font, and
 * drags the size slider with raw mouse events while advancing the harness clock. It then checks
 * the layout, the hover tip, and that one undo takes back the drag but not the font.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/NumberRow.h"
#include "app/controls/Theme.h"
#include "app/controls/ValueSlider.h"
#include "app/panels/CharacterPanel.h"
#include "app/project/DialogLayout.h"
#include "app/project/SolidSettingsSheet.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/shell/EditorHarness.h"

namespace kavren::testing {
namespace type_and_solid_window_tests {

// The slider's handle centre, in the slider's coordinates.
QPoint handleCentre(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    // Asking the slider's own style for the handle rectangle, with the option mirroring the
    // current position, puts the press on the painted handle rather than on the groove, whatever
    // style is active.
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// The event's button is always LeftButton, while `buttons` carries what is still held: LeftButton
// for press and moves, NoButton on release. sendEvent delivers synchronously, so the slider has
// reacted by the time this returns.
void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const QPointF local(at);
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The user's pick through the picker's own list: opened with a click, the row chosen with Return.
void pickFromList(QComboBox* picker, int row) {
    QTest::mouseClick(picker, Qt::LeftButton);
    // The popup opens after the click is processed, so the test polls for it before touching its
    // list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->view()->isVisible(); }));
    QAbstractItemView* list = picker->view();
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
    // Waiting for the list to hide means the combo has taken the row before the caller checks the
    // state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
}

TEST(TypeAndSolidWindow, SolidSheetOverTheEditor) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    // The count before, so the end can require exactly one added layer.
    const std::size_t layers = s.activeComposition()->layers.size();
    s.beginSolidSettings();
    SolidSettingsSheet* sheet = nullptr;
    // The sheet is created in answer to the state change, so it is found by polling rather than at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = e.find<SolidSettingsSheet>()) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(sheet->parentWidget()->window(), &e.window);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->width(), SolidSettingsSheet::kWidth);
    QPushButton* compSize = sheet->compSizeButton();

    // Row 4 is expected to carry the 1.46 aspect checked on the next line.
    pickFromList(sheet->pixelAspectPicker(), 4);
    EXPECT_EQ(s.solidDraft().pixelAspect, 1.46);
    // Pending paints run and settle before the grab, so the pixels reflect the picked aspect.
    QApplication::processEvents();
    QTest::qWait(50);
    const QImage image = sheet->grab().toImage();
    EXPECT_FALSE(saveScreenshot(image, QStringLiteral("editor-solid-settings")).isEmpty());
    expectColour(image, QPoint(4, 4), Theme::panel(), 1, "panel, top left");
    const QPoint swatch = sheet->colorWell()->mapTo(sheet, sheet->colorWell()->rect().center());
    expectColour(image, swatch, ColorWell::toQColor(s.solidDraft().color), 1, "the draft's blue");

    // Typed sizes, then Make Comp Size over them, then Return from a field: a new top layer.
    const Composition& comp = *s.activeComposition();
    // The || skips activation when the sheet is already active; otherwise the comma runs
    // activateWindow and then waits for it to take effect.
    ASSERT_TRUE(sheet->isActiveWindow() || (sheet->activateWindow(), QTest::qWaitForWindowActive(sheet)));
    sheet->widthField()->setFocus();
    // Selecting all makes the typed "33" replace the field's text; the draft keeps the width as a
    // string.
    sheet->widthField()->selectAll();
    QTest::keyClicks(sheet->widthField(), "33");
    EXPECT_EQ(s.solidDraft().width, QStringLiteral("33"));
    // Make Comp Size overwrites the typed 33 with the composition's width.
    QTest::mouseClick(compSize, Qt::LeftButton);
    EXPECT_EQ(sheet->widthField()->text(), QString::number(comp.width));
    sheet->heightField()->setFocus();
    // Return from a field other than the width confirms the whole sheet, which then hides and
    // clears showSolidSettings.
    QTest::keyClick(sheet->heightField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }));
    EXPECT_FALSE(s.showSolidSettings());
    ASSERT_EQ(s.activeComposition()->layers.size(), layers + 1);
    // The new layer is expected at front(), the top of the stack.
    const Layer& top = s.activeComposition()->layers.front();
    EXPECT_EQ(top.kind, LayerKind::solid);
    // The layer takes the composition width set by the button, not the 33 typed earlier.
    EXPECT_EQ(top.solidWidth, std::optional<double>(double(s.activeComposition()->width)));
    EXPECT_EQ(top.solidPixelAspect, std::optional<double>(1.46));
}

TEST(TypeAndSolidWindow, CharacterPanelPickAFontAndDragTheSize) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    e.front(PanelID::character);
    CharacterPanel* panel = e.find<CharacterPanel>();
    ASSERT_NE(panel, nullptr);
    // With no primary layer the panel shows its empty label instead of its controls.
    s.setPrimaryLayerID(std::nullopt);
    QApplication::processEvents();
    EXPECT_TRUE(panel->emptyLabel()->isVisible());
    QImage shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, QStringLiteral("editor-character-empty")).isEmpty());
    const QRect emptyRect(panel->emptyLabel()->mapTo(&e.window, QPoint(0, 0)), panel->emptyLabel()->size());
    // More than 10 pixels within 30 of the dim colour inside the label's rectangle count as the
    // label being drawn.
    EXPECT_GT(countNear(shot, emptyRect, Theme::dim(), 30), 10) << "the empty state reads, dim";

    const Uuid id = s.addTextLayer();
    e.front(PanelID::character);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->controls()->isVisible(); }));
    EXPECT_FALSE(panel->emptyLabel()->isVisible());

    pickFromList(panel->fontPicker(), 3);
    EXPECT_EQ(e.layer(id).text->fontName, "Georgia");
    EXPECT_EQ(panel->fontPicker()->currentText(), QStringLiteral("Georgia"));

    // A drag of the size slider, press to release, with time passing between the moves: one step.
    const double sizeBefore = e.layer(id).text->fontSize;
    // The stack size before the drag; the font pick above is already on it.
    const std::size_t undos = s.undoStack().size();
    QSlider* slider = panel->sizeSlider();
    const QPoint start = handleCentre(slider);
    send(slider, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int step = 1; step <= 6; ++step) {
        // Each move advances the harness clock by 0.1, for 0.6 in all, and six 8-pixel moves end
        // 48 pixels right of the press, where the release lands.
        e.h.clock.t += 0.1;
        send(slider, QEvent::MouseMove, start + QPoint(step * 8, 0), Qt::LeftButton);
    }
    send(slider, QEvent::MouseButtonRelease, start + QPoint(48, 0), Qt::NoButton);
    const double sizeAfter = e.layer(id).text->fontSize;
    EXPECT_GT(sizeAfter, sizeBefore);
    EXPECT_LE(sizeAfter, character::kSizeRange.high);
    // Any number of moves between one press and one release must add a single undo entry.
    EXPECT_EQ(s.undoStack().size(), undos + 1) << "the whole drag is one undo step";

    shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, QStringLiteral("editor-character")).isEmpty());
    EXPECT_FALSE(saveScreenshot(panel->grab().toImage(), QStringLiteral("character-panel")).isEmpty());
    ColorWell* well = panel->colorWell();
    EXPECT_EQ(well->size(), QSize(44, 22));
    expectColour(shot, well->mapTo(&e.window, well->rect().center()), ColorWell::toQColor(well->color()), 1,
                 "the text colour in the well");
    // The controls stack inside the panel, the words first, nothing clipped at the right.
    const QRect panelRect(panel->mapTo(&e.window, QPoint(0, 0)), panel->size());
    for (QWidget* control : {static_cast<QWidget*>(panel->textField()), static_cast<QWidget*>(panel->fontPicker()),
                             static_cast<QWidget*>(panel->sizeSlider()), static_cast<QWidget*>(panel->trackingSlider()),
                             static_cast<QWidget*>(panel->alignPicker())}) {
        const QRect r(control->mapTo(&e.window, QPoint(0, 0)), control->size());
        // Each control's rectangle, mapped into window coordinates, must lie wholly inside the
        // panel's.
        EXPECT_TRUE(panelRect.contains(r)) << control->metaObject()->className();
    }
    EXPECT_LT(panel->textField()->mapTo(panel, QPoint(0, 0)).y(), panel->fontPicker()->mapTo(panel, QPoint(0, 0)).y());
    // The font picker's left edge defines the column that the align picker, the well and both
    // sliders must share.
    const int column = panel->fontPicker()->mapTo(panel, QPoint(0, 0)).x();
    EXPECT_EQ(panel->alignPicker()->mapTo(panel, QPoint(0, 0)).x(), column);
    EXPECT_EQ(well->mapTo(panel, QPoint(0, 0)).x(), column);
    // Size and tracking: the title in the titles' column, then the slider alone to the right edge.
    for (QSlider* s : {static_cast<QSlider*>(panel->sizeSlider()), static_cast<QSlider*>(panel->trackingSlider())}) {
        EXPECT_EQ(s->mapTo(panel, QPoint(0, 0)).x(), column);
        // Each slider's right edge must meet the text field's right edge.
        EXPECT_EQ(s->mapTo(panel, QPoint(s->width(), 0)).x(),
                  panel->textField()->mapTo(panel, QPoint(panel->textField()->width(), 0)).x());
    }
    EXPECT_EQ(panel->sizeSlider()->toolTip(), QStringLiteral("Font size"));
    EXPECT_EQ(panel->trackingSlider()->toolTip(), QStringLiteral("Tracking: space between characters"));
    // The six rows stack top to bottom without touching.
    const std::vector<QWidget*> order{panel->textField(),      panel->fontPicker(),  panel->sizeSlider(),
                                      panel->trackingSlider(), panel->alignPicker(), well};
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(order[i - 1]->mapTo(panel, QPoint(0, order[i - 1]->height())).y(),
                  order[i]->mapTo(panel, QPoint(0, 0)).y())
            << i;
    // Hovering the size slider shows its help, whole on the screen.
    const QPoint over = panel->sizeSlider()->rect().center();
    QTest::mouseMove(panel->sizeSlider(), over);
    // A ToolTip help event sent straight to the slider shows the tip without depending on a hover
    // delay.
    QHelpEvent hover(QEvent::ToolTip, over, panel->sizeSlider()->mapToGlobal(over));
    QApplication::sendEvent(panel->sizeSlider(), &hover);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Font size"));
    QTest::qWait(100);  // the tip fades in
    QScreen* screen = e.window.screen();
    // The panel in global coordinates, stretched 40 pixels down to take in a tip drawn below it.
    const QRect around = e.rectOf(panel).translated(e.window.mapToGlobal(QPoint(0, 0))).adjusted(0, 0, 0, 40);
    // Intersecting with the screen keeps the copied area on the grabbed screen image.
    EXPECT_FALSE(saveScreenshot(screen->grabWindow(0).toImage().copy(around.intersected(screen->geometry())),
                                QStringLiteral("character-panel-size-help"))
                     .isEmpty());
    QToolTip::hideText();
    for (QLabel* title : panel->controls()->findChildren<QLabel*>())
        EXPECT_GE(title->width(), title->sizeHint().width()) << "not clipped: " << title->text().toStdString();

    // One undo reverts the slider drag to sizeBefore; the earlier font pick stays.
    s.undo();
    EXPECT_EQ(e.layer(id).text->fontSize, sizeBefore);
    EXPECT_EQ(e.layer(id).text->fontName, "Georgia") << "the font pick is a step of its own";
}

}  // namespace type_and_solid_window_tests
}  // namespace kavren::testing
