#include <functional>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/NumberRow.h"
#include "app/controls/Picker.h"
#include "app/panels/CharacterPanel.h"
#include "app/panels/EffectBlockView.h"
#include "app/panels/EffectControlsPanel.h"
#include "app/panels/InspectorPanel.h"
#include "app/panels/RenderQueuePanel.h"
#include "app/panels/RenderQueueRowView.h"
#include "app/shell/KeyCatcher.h"
#include "tests/app/Screenshots.h"
#include "tests/app/shell/EditorHarness.h"
#include "tests/app/shell/XInput.h"

// The shared controls' rules in the furnished main window, driven through the X server: wheel
// turns, clicks and key presses arrive as they do from a person's mouse and keyboard.

namespace kavren::testing {
namespace control_rules_window_tests {

using namespace xinput;

QScrollArea* scrollAreaOf(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) return area;
    return nullptr;
}

// The editor with key capture, a text layer primary with three effects, and two queued renders:
// every panel the wheel crosses has sliders, number fields or pickers, and the Layer panel is taller
// than its dock.
struct ControlsEditor : Editor {
    ControlsEditor() {
        AppState& s = *h.state;
        layerID = s.addTextLayer();
        for (EffectKind kind : {EffectKind::gaussianBlur, EffectKind::levels, EffectKind::glow}) s.applyEffect(kind);
        Project project = s.project();
        for (int i = 0; i < 2; ++i) {
            RenderItem item;
            item.id = Uuid::random();
            item.compID = project.compositions.front().id;
            item.outputPath = "/renders/Comp " + std::to_string(i + 1) + ".mov";
            item.status = "waiting";
            project.renderQueue.push_back(item);
        }
        s.setProject(project);
        window.activateWindow();
    }
    AppState& s = *h.state;
    Uuid layerID;
    KeyCatcher catcher{window, *h.state};
};

TEST(ControlRulesWindow, TheWheelScrollsPanelsAndChangesNoValue) {
    ControlsEditor e;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
    struct Case {
        const char* name;
        PanelID panel;
        std::function<QWidget*()> target;  // the control under the pointer when the wheel turns
    };
    const std::vector<Case> cases{
        {"Layer: Anchor X's slider", PanelID::inspector,
         [&] { return e.find<InspectorPanel>()->transformRows()[0]->slider(); }},
        {"Layer: the Blend picker", PanelID::inspector, [&] { return e.find<InspectorPanel>()->blendPicker(); }},
        {"Effect Controls: a parameter's slider", PanelID::effectControls,
         [&] { return e.find<EffectControlsPanel>()->blocks()[0]->paramRows()[0]->slider(); }},
        {"Character: the Font picker", PanelID::character, [&] { return e.find<CharacterPanel>()->fontPicker(); }},
        {"Render Queue: the Codec picker", PanelID::renderQueue,
         [&] { return e.find<RenderQueuePanel>()->rows()[0]->codecPicker(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.front(c.panel);
        QWidget* target = c.target();
        ASSERT_NE(target, nullptr);
        QScrollArea* area = scrollAreaOf(target);
        ASSERT_NE(area, nullptr);
        area->verticalScrollBar()->setValue(0);
        e.reveal(target);
        const Project before = e.s.project();
        ASSERT_TRUE(pointAt(centreOf(target)));
        ASSERT_TRUE(xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"),
                         QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("5")}));
        const bool scrolls = area->verticalScrollBar()->maximum() > 0;
        if (scrolls)
            EXPECT_TRUE(QTest::qWaitFor([&] { return area->verticalScrollBar()->value() > 0; }, 5000))
                << "the panel scrolled";
        else
            QTest::qWait(300);  // nothing to wait for: the panel has no room to scroll
        EXPECT_TRUE(e.s.project() == before) << "no value changed";
        EXPECT_FALSE(target->hasFocus());
        EXPECT_FALSE(
            saveScreenshot(e.grab(), QStringLiteral("control-rules-wheel-") + QString::number(int(c.panel))).isEmpty());
    }
}

TEST(ControlRulesWindow, ReturnAndEscapeInAFieldGiveTheKeysBack) {
    ControlsEditor e;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
    e.front(PanelID::inspector);
    InspectorPanel* inspector = e.find<InspectorPanel>();
    ASSERT_NE(inspector, nullptr);
    QLineEdit* field = inspector->transformRows()[0]->valueField();
    e.reveal(field);
    const double frame = 1.0 / e.s.activeComposition()->fps;

    // Typed and taken with Return; Page Down then steps a frame.
    ASSERT_TRUE(clickOn(field));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 3000));
    ASSERT_TRUE(keys({"ctrl+a", "1", "2", "Return"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.layer(e.layerID).anchorX.value == 12; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !field->hasFocus(); }, 3000));
    const double t0 = e.s.currentTime();
    ASSERT_TRUE(keys({"Next"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(e.s.currentTime() - (t0 + frame)) < 1e-9; }, 3000))
        << e.s.currentTime();

    // Refused text ended with Escape: the field shows the stored number and the keys are the
    // editor's again.
    ASSERT_TRUE(clickOn(field));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 3000));
    ASSERT_TRUE(keys({"ctrl+a", "a", "b", "c"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->text() == "abc"; }, 3000));
    ASSERT_TRUE(keys({"Escape"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == "12" && !field->hasFocus(); }, 3000))
        << field->text().toStdString();
    const double t1 = e.s.currentTime();
    ASSERT_TRUE(keys({"Next"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(e.s.currentTime() - (t1 + frame)) < 1e-9; }, 3000));

    // Digits typed into a field stay there: neither starts a RAM preview.
    ASSERT_TRUE(clickOn(field));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 3000));
    ASSERT_TRUE(keys({"ctrl+a", "0", "KP_0"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == "00"; }, 3000)) << field->text().toStdString();
    EXPECT_FALSE(e.s.ramProgress().has_value());
    EXPECT_FALSE(saveScreenshot(e.grab(), "control-rules-field-keys").isEmpty());
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return e.layer(e.layerID).anchorX.value == 0; }, 3000));
}

// The Blend picker of a locked layer, chosen from its own pop-up with the keyboard: the choice is
// refused and the picker shows the stored mode.
TEST(ControlRulesWindow, ARefusedChoiceLeavesThePickerOnTheStoredEntry) {
    ControlsEditor e;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
    e.s.toggleSwitch(LayerSwitch::lock, e.layerID);
    e.front(PanelID::inspector);
    Picker* blend = e.find<InspectorPanel>()->blendPicker();
    ASSERT_NE(blend, nullptr);
    e.reveal(blend);
    ASSERT_EQ(blend->currentText(), "Normal");
    ASSERT_TRUE(clickOn(blend));
    ASSERT_TRUE(QTest::qWaitFor([&] { return blend->view()->isVisible(); }, 3000));
    ASSERT_TRUE(keys({"Down", "Down", "Return"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !blend->view()->isVisible(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return e.s.status().startsWith("Unlock "); }, 3000))
        << e.s.status().toStdString();
    EXPECT_EQ(e.layer(e.layerID).blendMode, LayerBlendMode::normal);
    EXPECT_EQ(blend->currentText(), "Normal");
    EXPECT_FALSE(saveScreenshot(e.grab(), "control-rules-refused-blend").isEmpty());
}

// Pickers as wide as their longest entry, and their pop-ups inside the screen even with the
// window pushed past its right edge.
TEST(ControlRulesWindow, PickersFitTheirEntriesAndPopUpInsideTheScreen) {
    ControlsEditor e;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
    e.front(PanelID::renderQueue);
    RenderQueuePanel* queue = e.find<RenderQueuePanel>();
    ASSERT_NE(queue, nullptr);
    Picker* codec = queue->rows()[0]->codecPicker();
    QApplication::processEvents();
    EXPECT_EQ(codec->width(), codec->sizeHint().width());
    EXPECT_LT(codec->width(), queue->width() / 2) << "not stretched across the panel";
    EXPECT_FALSE(saveScreenshot(e.grab(), "control-rules-codec-width").isEmpty());

    const QRect screen = e.window.screen()->availableGeometry();
    e.window.move(screen.right() - e.window.width() / 2, screen.top());
    QApplication::processEvents();
    struct Case {
        const char* name;
        PanelID panel;
        std::function<Picker*()> picker;
    };
    const std::vector<Case> cases{
        {"Blend", PanelID::inspector, [&] { return e.find<InspectorPanel>()->blendPicker(); }},
        {"Track Matte", PanelID::inspector, [&] { return e.find<InspectorPanel>()->mattePicker(); }},
        {"Codec", PanelID::renderQueue, [&] { return e.find<RenderQueuePanel>()->rows()[0]->codecPicker(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.front(c.panel);
        Picker* picker = c.picker();
        ASSERT_NE(picker, nullptr);
        e.reveal(picker);
        picker->showPopup();
        QWidget* popup = picker->view()->window();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 3000));
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(popup->geometry()))
            << popup->geometry().x() << "," << popup->geometry().y() << " " << popup->width() << "x" << popup->height();
        EXPECT_FALSE(
            saveScreenshot(popup->screen()->grabWindow(0).toImage(), QStringLiteral("control-rules-popup-") + c.name)
                .isEmpty());
        picker->hidePopup();
    }
}

}  // namespace control_rules_window_tests
}  // namespace kavren::testing
