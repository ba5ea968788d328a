/*
 * Checks the Layer panel's shape and mask sections: their row tables, how each row model edits the
 * layer, the Fill, Stroke and Repeater switches, the refusals on a locked layer, and the field ids
 * that typed text is kept under. Most tests build a `PrimaryLayerFixture` around one layer and
 * call the row builders `shapeRow` and `maskRow` directly. The others drive a real
 * `InspectorPanel` with mouse and key events. Row specs are flattened by `rowLine` into one string
 * each, so a whole table compares in a single assertion. An edit is checked in two ways: it writes
 * the typed value unclamped into only the property it names, and the row reads that value back.
 */
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app/controls/ColorWell.h"
#include "app/panels/InspectorPanel.h"
#include "app/panels/MaskSection.h"
#include "app/panels/ShapeSection.h"
#include "app/panels/TextSection.h"
#include "model/project/LayerFactories.h"
#include "tests/app/state/PrimaryLayer.h"

namespace kavren::testing {
namespace shape_mask_section_tests {

// Every layer here is built against this composition, which the snapped-frame test treats as 25
// fps.
Composition comp1080() { return Composition::make("C", 1920, 1080, 25, 8); }

// A 200 by 100 rectangle shape, so the shape section appears in the panel.
Layer shapeLayer() {
    return LayerFactory::shape("Box", comp1080(), ShapeItem::box(ShapeItemKind::rectangle, 200, 100, 0), RGBA::white,
                               RGBA::black);
}

// The layer primary in a shown Layer panel tall enough for every section.
struct ShownLayerPanel : PrimaryLayerFixture {
    // Base classes are built before members, so the fixture's state `s` and harness `h` already
    // exist when the panel is built from them.
    InspectorPanel panel{s, nullptr, h.shortcuts.get()};
    explicit ShownLayerPanel(const Layer& layer) : PrimaryLayerFixture(layer) {
        // Sized tall enough to lay out every section, so the mouse clicks below land on widgets
        // that are on screen.
        panel.resize(360, 1400);
        panel.show();
    }
};

// Flattens a spec to "title|field|key|low..high". `QString::number` drops a trailing ".0", so a
// range of 0 to 80 reads "0..80".
QString rowLine(const QString& title, const QString& field, const QString& key, ValueRange r) {
    return title + "|" + field + "|" + key + "|" + QString::number(r.low) + ".." + QString::number(r.high);
}

TEST(ShapeSection, RowTable) {
    QStringList rows;
    // For shape rows, `field` is the id under which typed text is kept, and `parameter` is the key
    // column.
    for (const ShapeRowSpec& s : shapeRowSpecs()) rows << rowLine(s.title, s.field, s.parameter, s.range);
    EXPECT_EQ(rows, QStringList({
                        "Stroke Width|strokeWidth|strokeWidth|0..80",
                        "Trim Start|trimStart|trimStart|0..100",
                        "Trim End|trimEnd|trimEnd|0..100",
                        "Trim Offset|trimOffset|trimOffset|-200..200",
                        "Copies|copies|copies|1..40",
                        "Offset X|repX|ox|-800..800",
                        "Offset Y|repY|oy|-800..800",
                        "Repeater Rotation|repR|rot|-180..180",
                        "Repeater Scale|repS|scale|1..200",
                    }));
    // The repeater rows begin at index 4, with Copies.
    EXPECT_EQ(shapeRowSpecs()[kShapeRowsBeforeRepeater].title, "Copies");
}

// Each row writes its own property and nothing else, as typed, far outside the slider's range.
TEST(ShapeSection, EachRowEditsItsPropertyUnclamped) {
    for (const ShapeRowSpec& spec : shapeRowSpecs()) {
        SCOPED_TRACE(spec.title.toStdString());
        // A new fixture for each spec, so one row's edit cannot leak into the next comparison.
        PrimaryLayerFixture f(shapeLayer());
        const ShapeContent before = *f.layer().shape;
        // Typed well past the slider's top. Stroke Width, with a top of 80, receives 1314.5, which
        // must land as is.
        const double typed = spec.range.high + 1234.5;
        shapeRow(f.s, spec, before).onChange(typed);
        ShapeContent expected = before;
        (expected.*spec.property).value = typed;
        EXPECT_EQ(*f.layer().shape, expected);
        EXPECT_DOUBLE_EQ(shapeRow(f.s, spec, *f.layer().shape).value, typed) << "the row reads it back";
    }
}

TEST(ShapeSection, RowsShowThePlayheadValueAndKeyAtTheSnappedFrame) {
    Layer layer = shapeLayer();
    // Trim End ramps from 0 to 100, and Repeater Rotation from 0 to 30, over 0 to 2 s. Both are
    // keyframed, so an edit must become a key.
    layer.shape->trimEnd.upsertKey(0, 0, KeyInterpolation::linear);
    layer.shape->trimEnd.upsertKey(2, 100, KeyInterpolation::linear);
    layer.shape->repeaterRotation.upsertKey(0, 0, KeyInterpolation::linear);
    layer.shape->repeaterRotation.upsertKey(2, 30, KeyInterpolation::linear);
    PrimaryLayerFixture f(layer);
    // The value shown comes from the unsnapped playhead, so Trim End reads 100 × 1.01 / 2 = 50.5.
    // The key written below lands at the snapped frame, 1.0 s.
    f.s.setCurrentTime(1.01);  // frame 25 of a 25 fps composition: 1 s
    const auto& specs = shapeRowSpecs();
    // Indices into the table above: 2 is Trim End and 7 is Repeater Rotation.
    const ShapeRowSpec& trimEnd = specs[2];
    const ShapeRowSpec& rotation = specs[7];
    EXPECT_NEAR(shapeRow(f.s, trimEnd, *f.layer().shape).value, 50.5, 1e-9);
    // Editing an animated property adds a key between the two existing ones. It does not replace
    // the keys or the constant.
    shapeRow(f.s, rotation, *f.layer().shape).onChange(90);
    const AnimProp1& rot = f.layer().shape->repeaterRotation;
    ASSERT_EQ(rot.keyframes.size(), 3u);
    EXPECT_DOUBLE_EQ(rot.keyframes[1].time, 1.0);
    EXPECT_DOUBLE_EQ(rot.keyframes[1].value, 90);
    EXPECT_DOUBLE_EQ(rot.keyframes[2].value, 30) << "other keys stay";
    EXPECT_DOUBLE_EQ(rot.value, 0) << "the constant stays";
}

TEST(ShapeSection, EachSwitchPassesOneFlag) {
    struct Case {
        ShapeSwitch which;
        bool on;
        ShapeFlags expected;
    };
    // The flags hold Fill, Stroke and Repeater in that order. Each switch sets only its own, and
    // the others stay empty so they are left unchanged.
    const std::vector<Case> cases{
        {ShapeSwitch::fill, false, {false, std::nullopt, std::nullopt}},
        {ShapeSwitch::stroke, true, {std::nullopt, true, std::nullopt}},
        {ShapeSwitch::repeater, true, {std::nullopt, std::nullopt, true}},
    };
    // Streams the switch's number into the failure message, so a failing case can be identified.
    for (const Case& c : cases) EXPECT_EQ(shapeFlags(c.which, c.on), c.expected) << int(c.which);
}

TEST(ShapeSection, TogglesAndWellsThroughTheLayerPanel) {
    Layer layer = shapeLayer();
    // Repeater starts on so the test can see that turning Stroke off leaves it on.
    layer.shape->repeaterEnabled = true;
    ShownLayerPanel f(layer);
    InspectorPanel& panel = f.panel;
    // Mouse and key events only reach widgets once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ShapeSection* shape = panel.shapeSection();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(panel.heading(InspectorSection::shape)->text(), "SHAPE");
    ASSERT_EQ(shape->rows().size(), shapeRowSpecs().size());

    // Stroke off touches neither Fill nor Repeater.
    QTest::mouseClick(shape->toggle(ShapeSwitch::stroke), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(f.layer().shape->strokeEnabled);
    EXPECT_TRUE(f.layer().shape->fillEnabled);
    EXPECT_TRUE(f.layer().shape->repeaterEnabled);
    EXPECT_FALSE(shape->toggle(ShapeSwitch::stroke)->isChecked());

    // Fill off: the well stays shown and editable, and a colour picked there leaves Fill off.
    QTest::mouseClick(shape->toggle(ShapeSwitch::fill), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_FALSE(f.layer().shape->fillEnabled);
    ColorWell* well = shape->fillWell();
    EXPECT_TRUE(well->isVisible());
    EXPECT_TRUE(well->isEnabled());
    QTest::mouseClick(well, Qt::LeftButton);
    ASSERT_NE(well->dialog(), nullptr);
    // Setting the dialog's current colour writes the fill straight away. Red 255 becomes r 1 and g
    // 0.
    well->dialog()->setCurrentColor(QColor(255, 0, 0));
    const RGBA fill = f.layer().shape->fill.evaluated(0, 0);
    EXPECT_DOUBLE_EQ(fill.r, 1);
    EXPECT_DOUBLE_EQ(fill.g, 0);
    // Picking a colour must not turn Fill back on.
    EXPECT_FALSE(f.layer().shape->fillEnabled);
    well->dialog()->close();

    // The repeater's Offset X types under "repX" and edits the offset, as typed.
    NumberRow* offsetX = shape->rows()[5];
    EXPECT_EQ(offsetX->model().field, "repX");
    offsetX->valueField()->setFocus();
    offsetX->valueField()->selectAll();
    // -950 is below the slider's -800. Each keystroke goes into the field, and the value lands
    // unclamped.
    QTest::keyClicks(offsetX->valueField(), "-950");
    EXPECT_DOUBLE_EQ(f.layer().shape->repeaterOffsetX.value, -950);
    // The typed text is kept once, under the row's own field id.
    ASSERT_EQ(f.s.fieldText().count(QStringLiteral("repX")), 1u);
    EXPECT_EQ(f.s.fieldText().at(QStringLiteral("repX")), "-950");
}

TEST(ShapeSection, LockedLayerRefusesTheSwitches) {
    PrimaryLayerFixture f(shapeLayer());
    // Locks the layer first, so the switch click below is refused.
    f.s.toggleSwitch(LayerSwitch::lock, f.id);
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    panel.shapeSection()->toggle(ShapeSwitch::fill)->click();
    EXPECT_TRUE(f.layer().shape->fillEnabled);
    // The status starts with the refusal. The mask test below shows the full text goes on after
    // this prefix.
    EXPECT_TRUE(f.s.status().startsWith("Unlock Box to edit it.")) << f.s.status().toStdString();
    // The click unchecks the box, and the redraw from the unchanged layer checks it again.
    EXPECT_TRUE(panel.shapeSection()->toggle(ShapeSwitch::fill)->isChecked()) << "snaps back on the redraw";
}

// The text animator's offset and the repeater's offset never share typed text.
TEST(ShapeSection, ShapeAndAnimatorOffsetsTypeIntoDifferentFields) {
    Layer layer = shapeLayer();
    // Gives the shape layer text content as well, so the text section and the shape section are
    // both shown.
    layer.text = LayerFactory::text("T", comp1080(), "Hi", 40).text;
    PrimaryLayerFixture f(layer);
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    ASSERT_NE(panel.textSection(), nullptr);
    ASSERT_NE(panel.shapeSection(), nullptr);
    // The sections appear in this fixed order when a layer has both text and shape content.
    EXPECT_EQ(panel.sections(), std::vector<InspectorSection>({InspectorSection::transform, InspectorSection::text,
                                                               InspectorSection::shape, InspectorSection::masks,
                                                               InspectorSection::effects}));
    // Adding an animator gives the text section a block whose rows use "ax"-prefixed field ids.
    f.s.addAnimator(TextAnimatorKind::position);
    ASSERT_EQ(panel.textSection()->animatorBlocks().size(), 1u);
    const QString animatorField = panel.textSection()->animatorBlocks()[0].rows[0]->model().field;
    EXPECT_TRUE(animatorField.startsWith("ax"));
    // Compares against the repeater's Offset X row, index 5.
    EXPECT_NE(animatorField, panel.shapeSection()->rows()[5]->model().field);
}

}  // namespace shape_mask_section_tests
}  // namespace kavren::testing

namespace kavren::testing {
namespace shape_mask_section_tests {

// A full-frame solid with one mask per listed kind, in the same order. Any kind other than pen or
// ellipse becomes a rectangle.
Layer maskedLayer(std::vector<MaskKind> kinds) {
    const Composition comp = comp1080();
    Layer layer = LayerFactory::solid("Plate", comp, RGBA::white, 1920, 1080);
    for (MaskKind k : kinds)
        layer.masks.push_back(k == MaskKind::pen       ? LayerFactory::penMask(1920, 1080)
                              : k == MaskKind::ellipse ? LayerFactory::ellipseMask(1920, 1080)
                                                       : LayerFactory::rectangleMask(1920, 1080));
    return layer;
}

TEST(MaskSection, RowsPerKind) {
    struct Case {
        MaskKind kind;
        QStringList rows;
        bool hint;
    };
    // Feather and Expansion appear for every kind. Only rectangles and ellipses add the four box
    // rows, so a pen mask has two rows.
    const QStringList common{"Feather|feather|feather|0..200", "Expansion|exp|expansion|-200..200"};
    const QStringList box =
        common + QStringList{"X|mx|x|-2000..4000", "Y|my|y|-2000..4000", "Width|mw|w|1..4000", "Height|mh|h|1..4000"};
    const std::vector<Case> cases{
        {MaskKind::rectangle, box, false},
        {MaskKind::ellipse, box, false},
        {MaskKind::pen, common, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        QStringList rows;
        // Mask specs put their `prefix` in the field column of `rowLine`.
        for (const MaskRowSpec& s : maskRowSpecs(c.kind)) rows << rowLine(s.title, s.prefix, s.key, s.range);
        EXPECT_EQ(rows, c.rows);
        // Only the pen kind has a hint.
        EXPECT_EQ(maskHint(c.kind).isEmpty(), !c.hint);
    }
    EXPECT_EQ(maskHint(MaskKind::pen), "Drag the pen points in the viewer. This mask is a closed bezier.");
    EXPECT_EQ(maskModeTitles(), QStringList({"Add", "Subtract", "Intersect"}));
}

TEST(MaskSection, FieldIdsCarryTheMaskAndRowsEditTheirKeyUnclamped) {
    PrimaryLayerFixture f(maskedLayer({MaskKind::rectangle, MaskKind::rectangle}));
    const Mask first = f.layer().masks[0];
    const Mask second = f.layer().masks[1];
    for (const MaskRowSpec& spec : maskRowSpecs(MaskKind::rectangle)) {
        SCOPED_TRACE(spec.title.toStdString());
        const NumberRowModel a = maskRow(f.s, spec, first);
        // A mask's field id is the row's prefix followed by the mask's id, so the same row on two
        // masks never shares typed text.
        EXPECT_EQ(a.field, spec.prefix + QString::fromStdString(first.id.text()));
        EXPECT_NE(a.field, maskRow(f.s, spec, second).field);
        // X receives -2050, and Width and Height receive -49. Each lands unclamped.
        const double typed = spec.range.low - 50;  // Width and Height: below the slider's 1
        a.onChange(typed);
        EXPECT_DOUBLE_EQ((f.layer().masks[0].*spec.property).value, typed);
        // Checked after each edit, so no row writes to the wrong mask.
        EXPECT_EQ(f.layer().masks[1], second) << "the other mask is untouched";
    }
}

TEST(MaskSection, AddButtonHelpsNameTheToolChordsButNeverTheEllipse) {
    PrimaryLayerFixture f(maskedLayer({}));
    MaskSection section(f.s, f.h.shortcuts.get());
    section.display(f.layer());
    ASSERT_EQ(section.addButtons().size(), 3u);
    QStringList labels;
    for (QPushButton* b : section.addButtons()) labels << b->text();
    EXPECT_EQ(labels, QStringList({"Rectangle", "Ellipse", "Pen"}));
    // Rectangle and Pen name their shortcut chord in parentheses at the end of the tooltip.
    // Ellipse has no command, so its tooltip has no chord.
    EXPECT_TRUE(section.addButtons()[0]->toolTip().startsWith("Rectangle mask: add a rectangular mask ("));
    EXPECT_TRUE(section.addButtons()[0]->toolTip().endsWith(")"));
    EXPECT_TRUE(section.addButtons()[2]->toolTip().startsWith("Pen mask: add a bezier mask ("));
    EXPECT_EQ(section.addButtons()[1]->toolTip(), "Ellipse mask: add an oval mask");
    EXPECT_FALSE(maskAddButtons()[1].command.has_value());
}

TEST(MaskSection, AddButtonsGuardTheCompositionAndTheLock) {
    {
        SCOPED_TRACE("no composition");
        PrimaryLayerFixture f(maskedLayer({}));
        MaskSection section(f.s, f.h.shortcuts.get());
        // With no active composition, the click must leave the whole project unchanged.
        f.s.setActiveCompID(std::nullopt);
        const Project before = f.s.project();
        section.addButtons()[0]->click();
        EXPECT_EQ(f.s.project(), before);
    }
    {
        SCOPED_TRACE("locked");
        PrimaryLayerFixture f(maskedLayer({MaskKind::rectangle}));
        f.s.toggleSwitch(LayerSwitch::lock, f.id);
        MaskSection section(f.s, f.h.shortcuts.get());
        section.display(f.layer());
        section.addButtons()[0]->click();
        EXPECT_EQ(f.layer().masks.size(), 1u);
        // The full refusal text on a locked layer.
        EXPECT_EQ(f.s.status(), "Unlock Plate to edit it. The lock switch still turns it off.");
        // The refused switch and mode snap back to the stored values.
        section.blocks()[0].inverted->click();
        EXPECT_FALSE(section.blocks()[0].inverted->isChecked());
        // Setting the index and then emitting `activated` mimics a user's pick. The refusal
        // returns the picker to index 0, Add.
        section.blocks()[0].mode->setCurrentIndex(2);
        Q_EMIT section.blocks()[0].mode->activated(2);
        EXPECT_EQ(section.blocks()[0].mode->currentIndex(), 0);
        EXPECT_EQ(f.layer().masks[0].mode, MaskMode::add);
    }
}

TEST(MaskSection, RectangleThenSubtractThroughTheLayerPanel) {
    ShownLayerPanel f(maskedLayer({}));
    InspectorPanel& panel = f.panel;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    MaskSection* masks = panel.maskSection();
    ASSERT_NE(masks, nullptr);
    EXPECT_EQ(panel.heading(InspectorSection::masks)->text(), "MASKS");
    // A layer with no masks shows no blocks.
    EXPECT_TRUE(masks->blocks().empty()) << "the heading and the buttons only";

    QTest::mouseClick(masks->addButtons()[0], Qt::LeftButton);
    QApplication::processEvents();  // the new block is laid out before it is clicked
    ASSERT_EQ(f.layer().masks.size(), 1u);
    ASSERT_EQ(masks->blocks().size(), 1u);
    const MaskSection::MaskBlock& block = masks->blocks()[0];
    EXPECT_EQ(block.name->text(), QString::fromStdString(f.layer().masks[0].name));
    ASSERT_EQ(block.mode->count(), 3);
    EXPECT_EQ(block.mode->currentText(), "Add");
    // Index 1 is Subtract in `maskModeTitles`.
    Q_EMIT block.mode->activated(1);
    EXPECT_EQ(f.layer().masks[0].mode, MaskMode::subtract);
    EXPECT_EQ(masks->blocks()[0].mode->currentText(), "Subtract");
    QTest::mouseClick(block.inverted, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(f.layer().masks[0].inverted);
    // Six rows: the two common rows and the four box rows. A rectangle has no hint.
    EXPECT_EQ(block.rows.size(), 6u);
    EXPECT_EQ(block.hint, nullptr);

    // The Width slider stops at 1.
    NumberRow* width = block.rows[4];
    ASSERT_EQ(width->model().title, "Width");
    // The slider's lowest position gives Width 1, while typed text can go below that.
    width->slider()->setValue(width->slider()->minimum());
    EXPECT_DOUBLE_EQ(f.layer().masks[0].width.value, 1);
    // The same pointer shows that a number edit updates the block in place and does not rebuild
    // it.
    EXPECT_EQ(masks->blocks()[0].rows[4], width) << "a number edit keeps the block";
}

TEST(MaskSection, PenMaskShowsTheHintInsteadOfTheBox) {
    // Pen comes first and ellipse second, so block 0 has two rows and a hint, and block 1 has six
    // rows and no hint.
    PrimaryLayerFixture f(maskedLayer({MaskKind::pen, MaskKind::ellipse}));
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    MaskSection* masks = panel.maskSection();
    ASSERT_EQ(masks->blocks().size(), 2u);
    const MaskSection::MaskBlock& pen = masks->blocks()[0];
    QStringList titles;
    for (NumberRow* r : pen.rows) titles << r->model().title;
    EXPECT_EQ(titles, QStringList({"Feather", "Expansion"}));
    ASSERT_NE(pen.hint, nullptr);
    EXPECT_EQ(pen.hint->text(), maskHint(MaskKind::pen));
    EXPECT_EQ(masks->blocks()[1].rows.size(), 6u);
    EXPECT_EQ(masks->blocks()[1].hint, nullptr);
}

}  // namespace shape_mask_section_tests
}  // namespace kavren::testing
