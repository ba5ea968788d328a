/*
 * Tests the rules that stop the mouse wheel from changing a value control the user has not
 * focused, and that keep pop-ups on screen. The first three tests call the deciding functions
 * directly: valueControlUnder finds the control a wheel would change, valueControlOf names its
 * kind, wheelChangesValue decides from kind and focus, and popupInside places a pop-up. WheelPanel
 * then sends real wheel events into a scrolling panel while a ControlRules object lives. The last
 * test checks how pickers size themselves in a layout under the same object.
 */
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "app/controls/ControlRules.h"
#include "app/controls/NumberRow.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace control_rules_tests {

using controlrules::ValueControl;

TEST(ControlRules, WhatTheWheelMayChange) {
    QSlider slider;
    QScrollBar scrollBar;
    QSpinBox spin;
    QDoubleSpinBox doubleSpin;
    QComboBox picker;
    QComboBox editablePicker;
    editablePicker.setEditable(true);
    QLineEdit line;
    struct Case {
        const char* name;
        QWidget* receiver;
        QWidget* control;  // what a wheel turn over the receiver would change
        ValueControl kind;
    };
    // A wheel landing on a spin box's inner line edit or an editable picker's field counts as over
    // the spin box or picker; a plain line edit, a scroll bar and null give no control and the
    // kind none.
    const std::vector<Case> cases{
        {"slider", &slider, &slider, ValueControl::slider},
        {"scroll bar", &scrollBar, nullptr, ValueControl::none},
        {"spin box", &spin, &spin, ValueControl::spinBox},
        {"spin box's own field", spin.findChild<QLineEdit*>(), &spin, ValueControl::spinBox},
        {"double spin box", &doubleSpin, &doubleSpin, ValueControl::spinBox},
        {"picker", &picker, &picker, ValueControl::picker},
        {"editable picker's field", editablePicker.lineEdit(), &editablePicker, ValueControl::picker},
        {"line edit", &line, nullptr, ValueControl::none},
        {"nothing", nullptr, nullptr, ValueControl::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controlrules::valueControlUnder(c.receiver), c.control);
        EXPECT_EQ(controlrules::valueControlOf(c.control), c.kind);
    }
}

TEST(ControlRules, TheWheelChangesAValueOnlyWithTheKeyboardFocus) {
    struct Case {
        ValueControl kind;
        bool focused;
        bool changes;
    };
    // The kind none stands for ordinary widgets, which keep their wheel whatever the focus; the
    // three value kinds take it only when focused.
    const std::vector<Case> cases{
        {ValueControl::slider, false, false},  {ValueControl::slider, true, true},
        {ValueControl::spinBox, false, false}, {ValueControl::spinBox, true, true},
        {ValueControl::picker, false, false},  {ValueControl::picker, true, true},
        {ValueControl::none, false, true},     {ValueControl::none, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.kind) << (c.focused ? " focused" : " unfocused"));
        EXPECT_EQ(controlrules::wheelChangesValue(c.kind, c.focused), c.changes);
    }
}

TEST(ControlRules, PopUpsAreMovedInsideTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        const char* name;
        QRect popup;
        QRect placed;
    };
    // Each pop-up moves back by its overhang. For example, 1800 + 300 = 2100 passes 1920 by 180,
    // so x becomes 1620, and 1000 + 300 = 1300 passes 1080 by 220, so y becomes 780. Negative
    // corners go to 0, and a 2500-wide pop-up is cut to 1920 and set at the left.
    const std::vector<Case> cases{
        {"inside", {100, 100, 200, 300}, {100, 100, 200, 300}},
        {"past the right edge", {1800, 100, 300, 200}, {1620, 100, 300, 200}},
        {"past the bottom", {100, 1000, 200, 300}, {100, 780, 200, 300}},
        {"past the left and top", {-40, -10, 200, 100}, {0, 0, 200, 100}},
        {"wider than the screen", {300, 0, 2500, 100}, {0, 0, 1920, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controlrules::popupInside(c.popup, screen), c.placed);
    }
    EXPECT_EQ(controlrules::popupInside({10, 10, 50, 50}, {}), QRect(10, 10, 50, 50)) << "no screen, no move";
}

// A short scroll area over a tall column of value controls, as a panel holds them, with the rules
// installed while it lives.
struct WheelPanel {
    // The column is more than 2000 points tall in a 200-high window, so the scroll bar has room to
    // move and a refused wheel visibly scrolls the panel.
    explicit WheelPanel(AppState& state) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        NumberRowModel model;
        model.title = QStringLiteral("Anchor X");
        model.field = QStringLiteral("anchorX");
        model.value = 1050;
        model.range = {-4000, 4000};
        // Writes each change back into the row, so model().value shows any change the wheel made.
        // The lambda runs only after row is set, and it captures this, so the panel must not be
        // moved.
        model.onChange = [this](double v) {
            NumberRowModel shown = row->model();
            shown.value = v;
            row->setModel(std::move(shown));
        };
        row = new NumberRow(state, model);
        column->addWidget(row);
        picker = new QComboBox;
        picker->addItems({"Normal", "Add", "Multiply", "Screen"});
        column->addWidget(picker);
        spin = new QSpinBox;
        spin->setRange(0, 100);
        spin->setValue(50);
        column->addWidget(spin);
        column->addSpacing(2000);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(360, 200);
        area.show();
    }
    // One notch down over the widget's centre.
    static void wheel(QWidget* over) {
        const QPointF local = over->rect().center();
        // A vertical angle delta of -120 is one standard notch down, with no pixel delta.
        QWheelEvent turn(local, over->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        // sendEvent delivers at once, through event filters; processEvents lets queued scrolling
        // finish before values are read.
        QApplication::sendEvent(over, &turn);
        QApplication::processEvents();
    }
    // Declared before area, so it is built before the panel's widgets and destroyed after them.
    ControlRules rules;
    QScrollArea area;
    NumberRow* row = nullptr;
    QComboBox* picker = nullptr;
    QSpinBox* spin = nullptr;
};

TEST(ControlRules, AWheelOverAnUnfocusedControlScrollsThePanelInstead) {
    StateHarness h;
    WheelPanel panel(*h.state);
    // Waits for the window to be exposed, so the controls have real geometry for the wheel to land
    // on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel.area));
    struct Case {
        const char* name;
        QWidget* control;
        std::function<double()> value;
    };
    const std::vector<Case> cases{
        {"number row's slider", panel.row->slider(), [&] { return panel.row->model().value; }},
        {"picker", panel.picker, [&] { return double(panel.picker->currentIndex()); }},
        {"spin box", panel.spin, [&] { return double(panel.spin->value()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollBar* bar = panel.area.verticalScrollBar();
        // Each case starts at the top, so a positive value afterwards comes from this case's own
        // wheel.
        bar->setValue(0);
        const double before = c.value();
        panel.wheel(c.control);
        EXPECT_EQ(c.value(), before) << "the value stays";
        EXPECT_GT(bar->value(), 0) << "the panel scrolled";
        EXPECT_FALSE(c.control->hasFocus()) << "the wheel gives no focus";
    }
}

TEST(ControlRules, AFocusedControlTakesTheWheel) {
    StateHarness h;
    WheelPanel panel(*h.state);
    // Focus can only go to a widget in the active window, and both activation and focus arrive as
    // events, hence the two waits.
    panel.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel.area));
    panel.spin->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.spin->hasFocus(); }));
    panel.area.verticalScrollBar()->setValue(0);
    panel.wheel(panel.spin);
    // With focus, one notch down lowers the spin box by one step, from 50 to 49, and the panel
    // does not scroll.
    EXPECT_EQ(panel.spin->value(), 49);
    EXPECT_EQ(panel.area.verticalScrollBar()->value(), 0);
}

TEST(ControlRules, PickersTakeTheWidthOfTheirLongestEntry) {
    ControlRules rules;
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* picker = new QComboBox;
    picker->addItems({"ProRes 422", "ProRes 422 HQ", "H.264"});
    column->addWidget(picker);
    // Beside its title in a row, given a stretch: it stays next to the title.
    auto* row = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Font"));
    title->setFixedWidth(60);
    auto* titled = new QComboBox;
    titled->addItems({"Helvetica Neue", "Impact"});
    row->addWidget(title);
    row->addWidget(titled, 1);
    column->addLayout(row);
    // The 1800-point width gives the stretched picker room to grow. A width still equal to its
    // size hint therefore shows the picker was held to its entries.
    host.resize(1800, 200);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(picker->width(), picker->sizeHint().width());
    EXPECT_LT(picker->width(), 400) << "not stretched across the row";
    EXPECT_EQ(picker->x(), column->contentsMargins().left());
    EXPECT_EQ(titled->width(), titled->sizeHint().width());
    EXPECT_GT(titled->x(), title->geometry().right());
    EXPECT_LT(titled->x(), title->geometry().right() + 20) << "not spread away from its title";
    // A longer entry added later widens it.
    const int before = picker->width();
    picker->addItem(QStringLiteral("A much longer entry than any of the others"));
    // processEvents lets the new size hint be posted, and activate makes the layout apply it
    // before the width is read again.
    QApplication::processEvents();
    host.layout()->activate();
    EXPECT_GT(picker->width(), before);
}

}  // namespace control_rules_tests
}  // namespace kavren::testing
