/*
 * Tests the inspector. The pure tests cover the helpers that decide which sections and rows a
 * layer gets: inspectorSections, kindLine, transformRowSpecs, parentOptions, the picker titles,
 * and the camera, light and text row specs. The widget tests cover InspectorPanel and its camera,
 * light and text sections, driven through a PrimaryLayerFixture's AppState. Edits made through
 * rows, pickers and fields are read back from the stored layer. Refused edits are checked to leave
 * the layer unchanged, put the widget back on the stored value and set a status or error message.
 * The refusals covered are a locked layer, a parent loop and an unparsable number.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "app/controls/NumberRow.h"
#include "app/panels/InspectorPanel.h"
#include "app/panels/InspectorSections.h"
#include "app/panels/TextSection.h"
#include "model/project/LayerFactories.h"
#include "tests/app/state/PrimaryLayer.h"

namespace kavren::testing {
namespace inspector_tests {

// A 640×360, 25 fps composition shared by the pure row tests.
Composition comp25() { return Composition::make("C", 640, 360, 25, 8); }

TEST(InspectorRows, SectionsFollowKindAndContent) {
    const Composition comp = comp25();
    using S = InspectorSection;
    struct Case {
        const char* name;
        Layer layer;
        std::vector<S> expected;
    };
    // Each layer has its settings removed or added by hand, to show that a section needs both the
    // right kind and present content.
    Layer cameraWithout = LayerFactory::camera("Cam", comp, CameraNodeType::twoNode);
    cameraWithout.camera.reset();
    Layer textless = LayerFactory::text("T", comp, "Hi", 40);
    textless.text.reset();
    Layer shapeWithText =
        LayerFactory::shape("S", comp, ShapeItem::box(ShapeItemKind::ellipse, 10, 10, 0), RGBA::white, RGBA::black);
    shapeWithText.text = LayerFactory::text("T", comp, "Hi", 40).text;
    Layer lightAsNull = LayerFactory::null("N", comp);
    // Light settings on a null layer give no light section, so the kind decides as well as the
    // data.
    lightAsNull.light = LayerFactory::light("L", comp, LightType::spot).light;
    std::vector<Case> cases{
        {"solid", LayerFactory::solid("S", comp, RGBA::white, 10, 10), {S::transform, S::masks, S::effects}},
        {"camera",
         LayerFactory::camera("Cam", comp, CameraNodeType::twoNode),
         {S::transform, S::camera, S::masks, S::effects}},
        {"camera without settings", cameraWithout, {S::transform, S::masks, S::effects}},
        {"light", LayerFactory::light("L", comp, LightType::point), {S::transform, S::light, S::masks, S::effects}},
        {"light settings on a null", lightAsNull, {S::transform, S::masks, S::effects}},
        {"text", LayerFactory::text("T", comp, "Hi", 40), {S::transform, S::text, S::masks, S::effects}},
        {"text without content", textless, {S::transform, S::masks, S::effects}},
        {"shape with text", shapeWithText, {S::transform, S::text, S::shape, S::masks, S::effects}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inspectorSections(c.layer), c.expected);
    }
    // The kind line is the layer kind and the blend mode title, joined by a padded middle dot.
    EXPECT_EQ(kindLine(LayerFactory::text("T", comp, "Hi", 40)), QString::fromUtf8("Text  \u00B7  Normal"));
}

TEST(InspectorRows, TransformRowsIn2DAnd3D) {
    auto titles = [](bool is3D) {
        QStringList out;
        for (const TransformRowSpec& s : transformRowSpecs(is3D)) out << s.title;
        return out;
    };
    // A 2D layer has eight rows. In 3D there are sixteen, and "Rotation" gives way to "Z
    // Rotation".
    EXPECT_EQ(titles(false), QStringList({"Anchor X", "Anchor Y", "Position X", "Position Y", "Scale X", "Scale Y",
                                          "Rotation", "Opacity"}));
    const auto specs3D = transformRowSpecs(true);
    ASSERT_EQ(specs3D.size(), 16u);
    EXPECT_TRUE(titles(true).contains("Z Rotation"));
    EXPECT_FALSE(titles(true).contains("Rotation"));
    struct Case {
        PropID prop;
        ValueRange range;
    };
    for (const Case& c : std::vector<Case>{{PropID::positionZ, {-4000, 4000}},
                                           {PropID::scaleZ, {0, 400}},
                                           {PropID::orientationY, {-720, 720}},
                                           {PropID::rotation, {-720, 720}},
                                           {PropID::opacity, {0, 100}}}) {
        const auto it = std::ranges::find_if(specs3D, [&](const TransformRowSpec& s) { return s.prop == c.prop; });
        ASSERT_NE(it, specs3D.end());
        EXPECT_EQ(it->range, c.range);
    }
}

TEST(InspectorRows, ParentOptionsAndPickerTitles) {
    Composition comp = comp25();
    const Layer a = LayerFactory::null("A", comp);
    Layer b = LayerFactory::null("B", comp);
    b.parentID = a.id;
    const Layer c = LayerFactory::null("C", comp);
    comp.layers = {a, b, c};
    // Options for layer a list "None" first, then every other layer by name; a itself is left out
    // and its child b stays.
    const auto options = parentOptions(comp, a.id);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0], (ParentOption{std::nullopt, "None"}));
    EXPECT_EQ(options[1], (ParentOption{b.id, "B"})) << "a child stays in the list";
    EXPECT_EQ(options[2], (ParentOption{c.id, "C"}));
    EXPECT_EQ(trackMatteTitles(),
              QStringList({"No Track Matte", "Alpha Matte", "Alpha Inverted", "Luma Matte", "Luma Inverted"}));
    // Eighteen blend modes, with Normal first.
    EXPECT_EQ(blendModeTitles().size(), 18);
    EXPECT_EQ(blendModeTitles().first(), "Normal");
}

TEST(InspectorRows, TrackRowsKeyWithinHalfAFrameAndPlainRowsNeverLight) {
    StateHarness h;
    AppState& s = *h.state;
    Project project = smallProject();
    Composition& comp = project.compositions.front();
    // At 24 fps half a frame is about 0.0208 s. So 1.02 and 0.98 (0.02 s from the key at 1.0)
    // light the row, while 1.03 (0.03 s away) does not.
    comp.fps = 24;
    Layer cam = LayerFactory::camera("Cam", comp, CameraNodeType::twoNode);
    AnimProp1::Key k;
    k.id = Uuid::random();
    k.time = 1.0;
    k.value = cam.camera->zoom.value;
    cam.camera->zoom.keyframes = {k};
    comp.layers.insert(comp.layers.begin(), cam);
    show(s, project);
    s.setPrimaryLayerID(cam.id);
    struct Case {
        double playhead;
        bool keyed;
    };
    for (const Case& c : std::vector<Case>{{1.02, true}, {0.98, true}, {1.03, false}, {0.5, false}}) {
        SCOPED_TRACE(c.playhead);
        s.setCurrentTime(c.playhead);
        const NumberRowModel m = trackNumberRow(s, "Zoom", "zoom", TrackProp::cameraZoom(), {0, 5000});
        EXPECT_TRUE(m.animated);
        EXPECT_EQ(m.keyed, c.keyed);
    }
    // A plain number row is never animated or keyed and shows no key buttons; its stopwatch,
    // diamond and select callbacks leave the project unchanged.
    const NumberRowModel plain = numberRow("Width", "w", 5, {0, 10}, [](double) {});
    EXPECT_FALSE(plain.animated);
    EXPECT_FALSE(plain.keyed);
    EXPECT_EQ(plain.keyButtons, NumberRowModel::KeyButtons::none) << "no buttons that do nothing";
    const Project before = s.project();
    plain.onStopwatch();
    plain.onDiamond();
    plain.onSelect();
    EXPECT_EQ(s.project(), before);
}

// A white solid "Plate" on the small project's composition.
struct InspectorFixture : PrimaryLayerFixture {
    InspectorFixture() : PrimaryLayerFixture(plate(), smallProject()) {}
    static Layer plate() {
        const Project project = smallProject();
        return LayerFactory::solid("Plate", project.compositions.front(), RGBA::white, 10, 10);
    }
};

TEST(InspectorPanel, EmptyWithoutACompositionAndHeaderWithOne) {
    InspectorFixture f;
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    EXPECT_TRUE(panel.emptyText()->isHidden());
    EXPECT_EQ(panel.nameField()->text(), "Plate");
    // A 2D solid gets the eight transform rows, under a "TRANSFORM" heading.
    EXPECT_EQ(panel.transformRows().size(), 8u);
    ASSERT_NE(panel.heading(InspectorSection::transform), nullptr);
    EXPECT_EQ(panel.heading(InspectorSection::transform)->text(), "TRANSFORM");
    f.s.setActiveCompID(std::nullopt);
    EXPECT_FALSE(panel.emptyText()->isHidden());
}

TEST(InspectorPanel, TypedNumbersKeepTheirPointAndFocusSurvivesRefreshes) {
    InspectorFixture f;
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    panel.resize(360, 800);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Index 2 is Position X, by the 2D row order above.
    NumberRow* x = panel.transformRows()[2];
    ASSERT_EQ(x->model().title, "Position X");
    QLineEdit* field = x->valueField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "12.");
    EXPECT_EQ(field->text(), "12.");
    // A change elsewhere redraws the panel; the field keeps focus, text and caret.
    f.s.setBlend(LayerBlendMode::multiply);
    EXPECT_EQ(panel.transformRows()[2], x);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "12.");
    EXPECT_EQ(field->cursorPosition(), 3);
    QTest::keyClicks(field, "5");
    EXPECT_EQ(field->text(), "12.5");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.layer().positionX.value, 12.5);
    // After Return the stored 12.5 is shown back with two decimals.
    EXPECT_EQ(field->text(), "12.50");
}

TEST(InspectorPanel, LockedLayerRefusesTheNameAndItSnapsBack) {
    InspectorFixture f;
    // Plate is locked first, so the typed "X" is refused and the field returns to the stored name.
    f.s.toggleSwitch(LayerSwitch::lock, f.id);
    ASSERT_TRUE(f.layer().locked);
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    panel.show();
    panel.nameField()->setFocus();
    QTest::keyClicks(panel.nameField(), "X");
    EXPECT_EQ(f.layer().name, "Plate");
    EXPECT_EQ(panel.nameField()->text(), "Plate");
    EXPECT_TRUE(f.s.status().startsWith("Unlock Plate")) << f.s.status().toStdString();
}

TEST(InspectorPanel, PickersCallTheState) {
    InspectorFixture f;
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    // Emitting activated directly, as a user choice does. Index 2 maps to the third LayerBlendMode
    // case.
    Q_EMIT panel.blendPicker()->activated(2);
    EXPECT_EQ(f.layer().blendMode, json::allCases<LayerBlendMode>()[2]);
    Q_EMIT panel.mattePicker()->activated(1);
    EXPECT_EQ(f.layer().trackMatte, TrackMatte::alpha);
    ASSERT_GE(panel.parentPicker()->count(), 2);
    // Entry 0 is "None", as parentOptions lists it, so it clears the parent.
    Q_EMIT panel.parentPicker()->activated(1);
    EXPECT_TRUE(f.layer().parentID.has_value());
    Q_EMIT panel.parentPicker()->activated(0);
    EXPECT_FALSE(f.layer().parentID.has_value());
    EXPECT_EQ(panel.kindLabel()->text(), QString::fromUtf8("Solid  \u00B7  ") + blendModeTitles()[2]);
}

// Each refused choice, made as the pop-up makes it (the entry shown, then reported), leaves the
// picker on the stored entry.
TEST(InspectorPanel, RefusedChoicesShowTheStoredEntry) {
    struct Case {
        const char* name;
        bool locked;
        // A pointer to a member function selects which picker each case drives.
        Picker* (InspectorPanel::*picker)() const;
        int choice;  // -1: the layer that is already Plate's child
    };
    const std::vector<Case> cases{
        {"blend on a locked layer", true, &InspectorPanel::blendPicker, 2},
        {"matte on a locked layer", true, &InspectorPanel::mattePicker, 1},
        {"parent on a locked layer", true, &InspectorPanel::parentPicker, 1},
        {"a parent that makes a loop", false, &InspectorPanel::parentPicker, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InspectorFixture f;
        // The layer under Plate follows it, so taking it as Plate's parent would make a loop.
        Project project = f.s.project();
        Layer& child = project.compositions.front().layers[1];
        // Making the next layer Plate's child means choosing it as Plate's parent would form a
        // loop.
        child.parentID = f.id;
        const QString childName = QString::fromStdString(child.name);
        f.s.setProject(project);
        if (c.locked) f.s.toggleSwitch(LayerSwitch::lock, f.id);
        InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
        Picker* picker = (panel.*c.picker)();
        const int stored = picker->currentIndex();
        // A choice of -1 is resolved to the child's entry, found by its name.
        const int choice = c.choice >= 0 ? c.choice : int(picker->entries().indexOf(childName));
        ASSERT_NE(choice, stored);
        const Layer before = f.layer();
        // The pop-up first shows the new entry and then reports it. The refusal has to move the
        // picker back to the stored index.
        picker->setCurrentIndex(choice);
        Q_EMIT picker->activated(choice);
        EXPECT_EQ(f.layer(), before);
        EXPECT_EQ(picker->currentIndex(), stored);
        if (c.locked)
            EXPECT_TRUE(f.s.status().startsWith("Unlock Plate")) << f.s.status().toStdString();
        else
            EXPECT_EQ(f.s.errorMessage(), std::optional<QString>("That parent would make a loop."));
    }
}

// Refused text stays while it is typed; once the edit ends the field shows the stored number, and
// nothing brings the refused text back.
TEST(InspectorPanel, RefusedNumbersLeaveTheFieldWhenTheEditEnds) {
    // Three refusals: "abc" does not parse, "nan" is not a number, and "1e309" overflows a double.
    for (const char* typed : {"abc", "nan", "1e309"}) {
        SCOPED_TRACE(typed);
        InspectorFixture f;
        InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // A known stored value, 1050, is set before typing, so the field's return to it can be
        // checked.
        f.s.setProp(PropID::anchorX, 1050);
        NumberRow* anchor = panel.transformRows()[0];
        QLineEdit* field = anchor->valueField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(f.layer().anchorX.value, 1050);
        EXPECT_EQ(field->text(), "1050");
        f.s.undo();
        // Undo removes the 1050 set, and the field shows the value now stored, formatted by
        // AppState::format.
        EXPECT_EQ(field->text(), AppState::format(f.layer().anchorX.value)) << "undo shows the stored value too";
    }
}

}  // namespace inspector_tests
}  // namespace kavren::testing

namespace kavren::testing {
namespace inspector_tests {

TEST(InspectorSections, RowSpecs) {
    QStringList camera;
    // Each row becomes title/field, with "/track" added for rows bound to a track property.
    for (const SectionRowSpec& s : cameraRowSpecs()) camera << s.title + "/" + s.field + (s.track ? "/track" : "");
    EXPECT_EQ(camera, QStringList({"Focal Length/focal", "Zoom/zoom/track", "Focus Distance/focus/track",
                                   "Aperture/aperture/track", "Point of Interest X/poiX", "Point of Interest Y/poiY",
                                   "Point of Interest Z/poiZ"}));
    auto light = [](LightType t) {
        QStringList out;
        for (const SectionRowSpec& s : lightRowSpecs(t)) out << s.field + ">" + s.parameter;
        return out;
    };
    // A row's field id can differ from the light parameter it edits: spot's "coneFeather" row
    // edits "feather". Only spot lights have cone rows.
    EXPECT_EQ(light(LightType::spot),
              QStringList({"intensity>intensity", "cone>cone", "coneFeather>feather", "falloff>falloff"}));
    for (LightType t : {LightType::parallel, LightType::point, LightType::ambient})
        EXPECT_EQ(light(t), QStringList({"intensity>intensity", "falloff>falloff"}));
}

TEST(InspectorSections, CameraFocalTypedBeyondTheSliderAndNodeSwitch) {
    const Composition comp = Composition::make("C", 1920, 1080, 25, 8);
    PrimaryLayerFixture f(LayerFactory::camera("Cam", comp, CameraNodeType::oneNode));
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    panel.show();
    ASSERT_NE(panel.cameraSection(), nullptr);
    EXPECT_EQ(panel.heading(InspectorSection::camera)->text(), "CAMERA");
    NumberRow* focal = panel.cameraSection()->rows()[0];
    focal->valueField()->setFocus();
    focal->valueField()->selectAll();
    QTest::keyClicks(focal->valueField(), "300");
    // Typing 300 bypasses the slider's range, and zoom is stored alongside the focal length.
    EXPECT_DOUBLE_EQ(f.layer().camera->focalLength.value, 300) << "typed numbers pass unclamped";
    EXPECT_NEAR(f.layer().camera->zoom.value, 16000, 1e-9);

    const CameraSettings before = *f.layer().camera;
    // Entry 1 of the type picker is the two-node camera, and only the node type changes.
    Q_EMIT panel.cameraSection()->typePicker()->activated(1);
    EXPECT_EQ(f.layer().camera->nodeType, CameraNodeType::twoNode);
    CameraSettings expected = before;
    expected.nodeType = CameraNodeType::twoNode;
    EXPECT_EQ(*f.layer().camera, expected) << "only the node type changes";
    EXPECT_EQ(panel.cameraSection()->rows().size(), 7u) << "point of interest rows for both types";
}

TEST(InspectorSections, LightConeRowsFollowTheTypeAndShadowsStore) {
    const Composition comp = Composition::make("C", 1920, 1080, 25, 8);
    Layer spot = LayerFactory::light("Spot", comp, LightType::spot);
    spot.light->castsShadows.reset();  // as older files store it
    PrimaryLayerFixture f(spot);
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    LightSection* light = panel.lightSection();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->shownRows(), QStringList({"Intensity", "Cone Angle", "Cone Feather", "Falloff"}));
    const double cone = f.layer().light->coneAngle.value;
    Q_EMIT light->typePicker()->activated(2);  // Point
    EXPECT_EQ(f.layer().light->lightType, LightType::point);
    EXPECT_EQ(panel.lightSection()->shownRows(), QStringList({"Intensity", "Falloff"}));
    // Switching to a type without cone rows hides them but keeps the stored cone angle.
    EXPECT_EQ(f.layer().light->coneAngle.value, cone);

    // An unset castsShadows shows unchecked. Clicks store explicit true and then false, never
    // unset.
    EXPECT_FALSE(panel.lightSection()->shadowsSwitch()->isChecked());
    panel.lightSection()->shadowsSwitch()->click();
    EXPECT_EQ(f.layer().light->castsShadows, std::optional<bool>(true));
    panel.lightSection()->shadowsSwitch()->click();
    EXPECT_EQ(f.layer().light->castsShadows, std::optional<bool>(false));

    // The feather row keeps its own field id and edits "feather".
    Q_EMIT panel.lightSection()->typePicker()->activated(1);
    NumberRow* feather = panel.lightSection()->row("coneFeather");
    ASSERT_NE(feather, nullptr);
    feather->model().onChange(42);
    EXPECT_EQ(f.layer().light->coneFeather.value, 42);
}

}  // namespace inspector_tests
}  // namespace kavren::testing

namespace kavren::testing {
namespace inspector_tests {

TEST(TextSection, AnimatorLabels) {
    TextAnimator a;
    a.name = "Typewriter";
    struct Case {
        const char* name;
        double start;
        std::vector<std::pair<double, double>> endKeys;  // (time, value); empty: constant end
        double endConstant;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"constants", 0, {}, 100, "Typewriter  \u00B7  range 0\u2013100%"},
        {"truncated toward zero", 12.9, {}, -0.5, "Typewriter  \u00B7  range 12\u20130%"},
        {"the end at the playhead", 0, {{0, 0}, {2, 100}}, 0, "Typewriter  \u00B7  range 0\u201350%"},
        {"beyond a 64-bit integer",
         9223372036854775808.0,
         {},
         -1e19,
         "Typewriter  \u00B7  range 9223372036854775808\u2013-10000000000000000000%"},
        {"not finite",
         std::numeric_limits<double>::quiet_NaN(),
         {},
         std::numeric_limits<double>::infinity(),
         "Typewriter  \u00B7  range nan\u2013inf%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.rangeStart = AnimProp1::constant(c.start);
        // The start gets a key of 77 at time 0 and its value is then reset, so the label reading
        // c.start shows that only the start's value is used.
        a.rangeStart.upsertKey(0, 77, KeyInterpolation::linear);  // keys of the start are not read
        a.rangeStart.value = c.start;
        a.rangeEnd = AnimProp1::constant(c.endConstant);
        for (const auto& [t, v] : c.endKeys) a.rangeEnd.upsertKey(t, v, KeyInterpolation::linear);
        // The end is read at time 1.0. With keys 0→0 and 2→100 the linear end is 50. Both ends are
        // truncated toward zero (12.9→12, -0.5→0) and printed in full past 64-bit range, while NaN
        // and infinity print as "nan" and "inf".
        EXPECT_EQ(animatorLabel(a, 1.0), QString::fromUtf8(c.expected));
    }
    a.rangeStart = AnimProp1::constant(std::numeric_limits<double>::infinity());
    // An infinite start still gives a non-empty label.
    EXPECT_FALSE(animatorLabel(a, 0).isEmpty()) << "never fails";
}

TEST(TextSection, ControlsAndAnimatorBlocks) {
    const Composition comp = Composition::make("C", 1920, 1080, 25, 8);
    Layer text = LayerFactory::text("Words", comp, "Hello", 80);
    text.text->fontName = "Not Offered";
    PrimaryLayerFixture f(text);
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    TextSection* section = panel.textSection();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(panel.heading(InspectorSection::text)->text(), "TEXT");
    // A font not in the picker shows no entry, and its stored name stays until another font is
    // chosen.
    EXPECT_EQ(section->fontPicker()->currentIndex(), -1) << "an unknown font shows no entry and stays stored";
    Q_EMIT section->fontPicker()->activated(3);
    EXPECT_EQ(f.layer().text->fontName, "Georgia");
    // onChange is called directly with 500, above the slider's range, and the value is stored
    // unclamped.
    section->sizeRow()->model().onChange(500);
    EXPECT_EQ(f.layer().text->fontSize, 500) << "typed past the slider's range, stored as typed";

    QMenu* menu = section->addAnimatorButton()->menu();
    // Each menu action appends an animator. Position gives a block with two rows, Opacity one with
    // none.
    ASSERT_EQ(menu->actions().size(), 4);
    menu->actions()[0]->trigger();  // Position
    menu->actions()[1]->trigger();  // Opacity
    menu->actions()[0]->trigger();  // Position again
    ASSERT_EQ(section->animatorBlocks().size(), 3u);
    EXPECT_EQ(section->animatorBlocks()[0].rows.size(), 2u);
    EXPECT_TRUE(section->animatorBlocks()[1].rows.empty());
    const auto& first = section->animatorBlocks()[0];
    const auto& third = section->animatorBlocks()[2];
    // Each animator block has its own field ids, all starting with "ax", so the two Position
    // blocks do not clash.
    EXPECT_NE(first.rows[0]->model().field, third.rows[0]->model().field);
    EXPECT_TRUE(first.rows[0]->model().field.startsWith("ax"));
    third.rows[1]->model().onChange(-12);
    // The third animator's second row edits positionY; the first animator keeps its value of -40.
    EXPECT_EQ(f.layer().text->animators[2].positionY.value, -12);
    EXPECT_EQ(f.layer().text->animators[0].positionY.value, -40);
}

TEST(TextSection, TextFieldHeightFollowsTheLines) {
    struct Case {
        int lines;
        int expected;
    };
    // 14-pixel lines and 10 pixels of frame and margins; two lines at least, twelve at most.
    for (const Case& c : std::vector<Case>{{0, 38}, {1, 38}, {2, 38}, {5, 80}, {12, 178}, {40, 178}})
        EXPECT_EQ(textFieldHeight(c.lines, 14, 10), c.expected) << c.lines;
}

TEST(TextSection, TextFieldGrowsKeepsTheCaretAndSnapsBackWhenLocked) {
    const Composition comp = Composition::make("C", 1920, 1080, 25, 8);
    PrimaryLayerFixture f(LayerFactory::text("Words", comp, "Hello", 80));
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    panel.resize(360, 1000);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QPlainTextEdit* field = panel.textSection()->textField();
    const int oneLine = field->height();
    QTextCursor caret = field->textCursor();
    caret.setPosition(2);
    field->setTextCursor(caret);

    // Set from elsewhere (an undo, another view): shown, the caret where it was, the field taller.
    f.s.setText("Hello\nthere\nyou\nfour\nfive");
    EXPECT_EQ(field->toPlainText(), "Hello\nthere\nyou\nfour\nfive");
    EXPECT_EQ(field->textCursor().position(), 2);
    EXPECT_GT(field->height(), oneLine);
    f.s.undo();
    EXPECT_EQ(field->toPlainText(), "Hello");
    // One redo entry means the field's own update did not record a second edit.
    EXPECT_EQ(f.s.redoStack().size(), 1u) << "the programmatic set was not sent back as a new edit";
    EXPECT_EQ(field->height(), oneLine);

    // A locked layer refuses the keystroke and the field shows the stored words again.
    f.s.toggleSwitch(LayerSwitch::lock, f.id);
    field->setFocus();
    QTest::keyClicks(field, "X");
    EXPECT_EQ(f.layer().text->string, "Hello");
    EXPECT_EQ(field->toPlainText(), "Hello");
    EXPECT_TRUE(f.s.status().startsWith("Unlock Words")) << f.s.status().toStdString();
}

}  // namespace inspector_tests
}  // namespace kavren::testing
