#include <algorithm>
#include <functional>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/NumberRow.h"
#include "app/controls/Picker.h"
#include "app/controls/ValueSlider.h"
#include "app/panels/CharacterPanel.h"
#include "app/panels/EffectBlockView.h"
#include "app/panels/EffectControlsPanel.h"
#include "app/panels/InspectorPanel.h"
#include "app/panels/InspectorSections.h"
#include "app/panels/ShapeSection.h"
#include "app/panels/TextSection.h"
#include "app/shell/KeyCatcher.h"
#include "tests/app/ColourDialogFields.h"
#include "tests/app/Screenshots.h"
#include "tests/app/shell/EditorHarness.h"
#include "tests/app/shell/XInput.h"

// A locked layer refuses every edit but its switches. In the furnished main window each kind of
// control of the Layer panel, Effect Controls and the Character panel is tried on one, through the
// X server as a person would, and must then show what the state holds: the refused change never
// stays on screen.

namespace kavren::testing {
namespace refused_edits_window_tests {

using namespace xinput;

// What a control shows, as text, so that every kind of control compares alike.
QString shownBy(QWidget* w) {
    if (auto* box = qobject_cast<QCheckBox*>(w)) return box->isChecked() ? "ticked" : "clear";
    if (auto* field = qobject_cast<QLineEdit*>(w)) return field->text();
    if (auto* area = qobject_cast<QPlainTextEdit*>(w)) return area->toPlainText();
    if (auto* picker = qobject_cast<QComboBox*>(w)) return picker->currentText();
    if (auto* slider = qobject_cast<QSlider*>(w)) return QString::number(slider->value());
    if (auto* well = dynamic_cast<ColorWell*>(w)) {
        const RGBA c = well->color();
        return QStringLiteral("%1 %2 %3 %4")
            .arg(c.r, 0, 'f', 3)
            .arg(c.g, 0, 'f', 3)
            .arg(c.b, 0, 'f', 3)
            .arg(c.a, 0, 'f', 3);
    }
    return {};
}

// The person's attempts, one per kind of control.
// On the box itself, at the start of the row: a switch may be wider than its box and title.
void clickTheBox(QWidget* w) {
    ASSERT_TRUE(clickAt(w->mapToGlobal(QPoint(std::min(8, w->width() / 2), w->height() / 2))));
}

void typeAtTheEnd(QWidget* w) {
    ASSERT_TRUE(clickOn(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }, 3000));
    ASSERT_TRUE(keys({"ctrl+End", "Z", "Z"}));
}

void typeANumber(QWidget* w) {
    ASSERT_TRUE(clickOn(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }, 3000));
    ASSERT_TRUE(keys({"ctrl+a", "7", "Return"}));
}

// A click on the groove moves the handle a page; End then takes it to the far end.
void slideToTheEnd(QWidget* w) {
    ASSERT_TRUE(clickOn(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }, 3000));
    ASSERT_TRUE(keys({"End"}));
}

void chooseAnother(QWidget* w) {
    auto* picker = static_cast<QComboBox*>(w);
    ASSERT_TRUE(clickOn(picker));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->view()->isVisible(); }, 3000));
    ASSERT_TRUE(keys({"Down", "Return"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->view()->isVisible(); }, 3000));
}

// A click opens the well's colour dialog; the colour is then picked in it as its own controls
// would (the dialog reports each colour it is given), and the dialog closed.
void pickAColour(QWidget* w) {
    auto* well = static_cast<ColorWell*>(w);
    ASSERT_TRUE(clickOn(well));
    ASSERT_TRUE(QTest::qWaitFor([&] { return well->picking(); }, 3000));
    well->dialog()->setCurrentColor(QColor(20, 200, 60));
    well->dialog()->close();
}

struct Case {
    const char* name;
    PanelID panel;
    std::function<QWidget*()> control;  // found afresh: a redraw may have rebuilt it
    std::function<void(QWidget*)> attempt;
};

struct LockedEditor : Editor {
    explicit LockedEditor(const std::function<Uuid(AppState&)>& make) {
        layerID = make(s);
        s.toggleSwitch(LayerSwitch::lock, layerID);
        window.activateWindow();
    }
    // Tries each case and expects the state unchanged, the lock message, and the control showing
    // what it showed before, the stored value; one screenshot per panel, saved as `shot`-<panel>.
    void tryEach(const std::vector<Case>& cases, const QString& shot) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            front(c.panel);
            QWidget* control = c.control();
            ASSERT_NE(control, nullptr);
            reveal(control);
            const QString before = shownBy(control);
            const Project project = s.project();
            s.setStatus({});
            ASSERT_NO_FATAL_FAILURE(c.attempt(control));
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.status().startsWith("Unlock "); }, 5000))
                << "the state refused the change";
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return shownBy(c.control()) == before; }, 3000))
                << "shows " << shownBy(c.control()).toStdString() << ", the state holds " << before.toStdString();
            EXPECT_TRUE(s.project() == project) << "the layer is unchanged";
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            EXPECT_FALSE(saveScreenshot(grab(), shot + QLatin1Char('-') + QString::number(int(c.panel))).isEmpty());
        }
    }
    AppState& s = *h.state;
    Uuid layerID;
    KeyCatcher catcher{window, *h.state};
};

// The effect block of the Layer panel's own copy of Effect Controls, or of the Effect Controls
// panel itself.
EffectBlockView* tintBlock(Editor& e, PanelID panel) {
    if (panel == PanelID::effectControls) {
        EffectControlsPanel* controls = e.find<EffectControlsPanel>();
        return controls && !controls->blocks().empty() ? controls->blocks().front() : nullptr;
    }
    InspectorPanel* inspector = e.find<InspectorPanel>();
    if (!inspector) return nullptr;
    // The block view has no meta-object of its own: found by its C++ type.
    for (QWidget* w : inspector->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<EffectBlockView*>(w)) return block;
    return nullptr;
}

QWidget* enableSwitchOf(EffectBlockView* block) { return block ? block->enableSwitch() : nullptr; }

ColorWell* mapWhite(Editor& e, PanelID panel) {
    EffectBlockView* block = tintBlock(e, panel);
    if (!block) return nullptr;
    for (std::size_t i = 0; i < block->block().colors.size(); ++i)
        if (block->block().colors[i].key == "white") return block->colorWells()[i];
    return nullptr;
}

TEST(RefusedEditsWindow, EveryControlOfALockedTextLayerShowsTheStoredValue) {
    LockedEditor e([](AppState& s) {
        const Uuid id = s.addTextLayer();
        s.setText(QStringLiteral("Kavren 1942"));
        s.applyEffect(EffectKind::tint);
        return id;
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
    const PanelID layer = PanelID::inspector, effects = PanelID::effectControls, character = PanelID::character;
    const auto inspector = [&e] { return e.find<InspectorPanel>(); };
    const auto characterPanel = [&e] { return e.find<CharacterPanel>(); };
    const std::vector<Case> cases{
        {"Layer: Name", layer, [&] { return inspector()->nameField(); }, typeAtTheEnd},
        {"Layer: Anchor X", layer, [&] { return inspector()->transformRows()[0]->valueField(); }, typeANumber},
        {"Layer: Blend", layer, [&] { return inspector()->blendPicker(); }, chooseAnother},
        {"Layer: Text", layer, [&] { return inspector()->textSection()->textField(); }, typeAtTheEnd},
        {"Layer: text Color", layer, [&] { return inspector()->textSection()->colorWell(); }, pickAColour},
        {"Layer: Tint's switch", layer, [&] { return enableSwitchOf(tintBlock(e, layer)); }, clickTheBox},
        {"Layer: Tint's Map White", layer, [&] { return mapWhite(e, layer); }, pickAColour},
        {"Effect Controls: Tint's switch", effects, [&] { return enableSwitchOf(tintBlock(e, effects)); }, clickTheBox},
        {"Effect Controls: Tint's Map White", effects, [&] { return mapWhite(e, effects); }, pickAColour},
        {"Effect Controls: Tint's Amount", effects,
         [&]() -> QWidget* {
             EffectBlockView* block = tintBlock(e, effects);
             return block ? block->paramRows()[0]->valueField() : nullptr;
         },
         typeANumber},
        {"Character: Text", character, [&] { return characterPanel()->textField(); }, typeAtTheEnd},
        {"Character: Font", character, [&] { return characterPanel()->fontPicker(); }, chooseAnother},
        {"Character: Size", character, [&] { return characterPanel()->sizeSlider(); }, slideToTheEnd},
        {"Character: Tracking", character, [&] { return characterPanel()->trackingSlider(); }, slideToTheEnd},
        {"Character: Color", character, [&] { return characterPanel()->colorWell(); }, pickAColour},
    };
    e.tryEach(cases, QStringLiteral("refused-edits-text"));

    // The words stay the stored ones after the panel has been away and back.
    e.front(PanelID::effectControls);
    e.front(PanelID::character);
    EXPECT_EQ(characterPanel()->textField()->toPlainText(), "Kavren 1942");
    EXPECT_EQ(e.layer(e.layerID).text->string, "Kavren 1942");
    EXPECT_TRUE(e.layer(e.layerID).effects.front().enabled) << "the effect still renders";
}

TEST(RefusedEditsWindow, TheSwitchesAndWellsOfLockedShapesCamerasAndLightsShowTheStoredValue) {
    struct Layered {
        const char* name;
        std::function<Uuid(AppState&)> make;
        std::vector<Case> cases;
    };
    const PanelID layer = PanelID::inspector;
    // Filled in once each editor exists.
    Editor* current = nullptr;
    const auto inspector = [&current] { return current->find<InspectorPanel>(); };
    const std::vector<Layered> layers{
        {"shape",
         [](AppState& s) {
             s.addRectangle();
             return *s.primaryLayerID();
         },
         {
             {"Fill switch", layer, [&] { return inspector()->shapeSection()->toggle(ShapeSwitch::fill); },
              clickTheBox},
             {"Fill", layer, [&] { return inspector()->shapeSection()->fillWell(); }, pickAColour},
             {"Stroke", layer, [&] { return inspector()->shapeSection()->strokeWell(); }, pickAColour},
         }},
        {"camera",
         [](AppState& s) { return s.addCamera(CameraNodeType::twoNode); },
         {{"Depth of Field", layer, [&] { return inspector()->cameraSection()->depthOfFieldSwitch(); }, clickTheBox}}},
        {"light",
         [](AppState& s) { return s.addLight(LightType::spot); },
         {
             {"Color", layer, [&] { return inspector()->lightSection()->colorWell(); }, pickAColour},
             {"Casts Shadows", layer, [&] { return inspector()->lightSection()->shadowsSwitch(); }, clickTheBox},
         }},
    };
    for (const Layered& l : layers) {
        SCOPED_TRACE(l.name);
        LockedEditor e(l.make);
        current = &e;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
        e.tryEach(l.cases, QStringLiteral("refused-edits-") + l.name);
    }
}

// A colour typed into the name field of the colour dialog, on a locked layer whose colour is one of
// the dialog's basic colours: refused, the field shows the stored colour and keeps the keys, so
// the next typed letters go into it and run no command.
TEST(RefusedEditsWindow, AfterARefusedPickTheColourDialogsNameFieldKeepsTheKeys) {
    LockedEditor e([](AppState& s) {
        const Uuid id = s.addTextLayer();
        s.updateTextColor(RGBA::white);
        return id;
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
    e.front(PanelID::character);
    const auto well = [&e] { return e.find<CharacterPanel>()->colorWell(); };
    const Project project = e.s.project();
    ASSERT_TRUE(clickOn(well()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return well()->picking(); }, 3000));
    QColorDialog* dialog = well()->dialog();
    auto* name = colourDialogField<QLineEdit>(dialog, kColourNameLabel);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(clickOn(name));
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus() && holdsXFocus(dialog); }, 3000));
    ASSERT_TRUE(keys({"ctrl+a", "numbersign", "f", "0", "0"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.s.status().startsWith("Unlock "); }, 5000)) << "the state refused red";
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->text() == QStringLiteral("#ffffff"); }, 3000))
        << "the field shows " << name->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), name);

    // A letter and a digit that are bare editor shortcuts (the Camera tool, Add Marker).
    const EditTool tool = e.s.editTool();
    ASSERT_TRUE(keys({"BackSpace", "BackSpace", "c", "BackSpace", "8"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return name->text() == QStringLiteral("#ffff8"); }, 3000))
        << "the field shows " << name->text().toStdString();
    EXPECT_EQ(e.s.editTool(), tool);
    EXPECT_TRUE(e.s.project() == project) << "no command ran, no marker was added";
    QTest::qWait(50);  // the field drawn
    EXPECT_FALSE(saveScreenshot(dialog->screen()->grabWindow(0).toImage(), "refused-colour-keys").isEmpty());
    dialog->close();
}

}  // namespace refused_edits_window_tests
}  // namespace kavren::testing
