/*
 * Tests the Character panel in two layers. The free rules (fontIndex, showsControls, colorAt,
 * sliderShown) are checked case by case with no widgets. The CharacterPanel tests then build an
 * AppState through a StateHarness, with one layer made primary and selected, and drive the panel's
 * widgets directly. They check that the controls show the stored values, that user edits reach the
 * state and the undo stack, that redraws write nothing back, and that a locked layer refuses every
 * edit. Advancing the harness clock by 10 between edits keeps each one a separate undo step, while
 * the 0.1 steps of the drag test merge into one.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/NumberRow.h"
#include "app/panels/CharacterPanel.h"
#include "model/animation/Evaluate.h"
#include "model/project/LayerFactories.h"
#include "tests/app/panels/RisingRed.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace character_panel_tests {

using namespace character;

Composition comp25() { return Composition::make("C", 1920, 1080, 25, 8); }

// A state whose active composition holds the layer on top, primary and selected.
struct CharacterFixture {
    // With no layer, id stays empty and the primary layer is cleared, so the panel has nothing to
    // show.
    explicit CharacterFixture(std::optional<Layer> layer) {
        Project project = smallProject("C", 1920, 1080);
        if (layer) {
            id = layer->id;
            // The layer goes in at the front because layer() reads layers.front().
            auto& layers = project.compositions.front().layers;
            layers.insert(layers.begin(), *layer);
        }
        show(s, project);
        s.setPrimaryLayerID(id);
        if (id) s.setSelectedLayerIDs({*id});
    }
    const Layer& layer() const { return s.activeComposition()->layers.front(); }
    StateHarness h;
    AppState& s = *h.state;
    std::optional<Uuid> id;
};

// The slider of the panel whose help text is `help`; null when there is none.
QSlider* sliderWithHelp(const CharacterPanel& panel, const QString& help) {
    // Matches the tooltip exactly; the first match wins.
    for (QSlider* slider : panel.controls()->findChildren<QSlider*>())
        if (slider->toolTip() == help) return slider;
    return nullptr;
}

TEST(CharacterRules, FontIndexAmongTheSevenNamesOnly) {
    struct Case {
        const char* name;
        int index;
    };
    // The match is exact: case, trailing spaces and near names such as "Helvetica" all give −1.
    const std::vector<Case> cases{
        {"Helvetica Neue", 0}, {"Avenir Next", 1}, {"Futura", 2},  {"Georgia", 3},         {"Gill Sans", 4},
        {"Courier New", 5},    {"Impact", 6},      {"", -1},       {"georgia", -1},        {"Georgia ", -1},
        {"Arial", -1},         {"Helvetica", -1},  {"DejaVu", -1}, {"Impact\nImpact", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(fontIndex(c.name), c.index) << c.name;
}

TEST(CharacterRules, ControlsForAnyLayerCarryingText) {
    const Composition comp = comp25();
    Layer textless = LayerFactory::text("T", comp, "Hi", 40);
    // A text layer with its content removed gets no controls, and a solid given text content does,
    // so the rule depends on the text, not the layer kind.
    textless.text.reset();
    Layer solidWithText = LayerFactory::solid("S", comp, RGBA::white, 10, 10);
    solidWithText.text = LayerFactory::text("T", comp, "Hi", 40).text;
    struct Case {
        const char* name;
        std::optional<Layer> layer;
        bool shows;
    };
    const std::vector<Case> cases{
        {"none", std::nullopt, false},
        {"text", LayerFactory::text("T", comp, "Hi", 40), true},
        {"text without content", textless, false},
        {"solid", LayerFactory::solid("S", comp, RGBA::white, 10, 10), false},
        {"camera", LayerFactory::camera("Cam", comp, CameraNodeType::twoNode), false},
        {"shape",
         LayerFactory::shape("S", comp, ShapeItem::box(ShapeItemKind::ellipse, 10, 10, 0), RGBA::white, RGBA::black),
         false},
        {"solid carrying text", solidWithText, true},
    };
    for (const Case& c : cases) EXPECT_EQ(showsControls(c.layer ? &*c.layer : nullptr), c.shows) << c.name;
}

TEST(CharacterRules, ColourAtThePlayheadWithTheChannelSeeds) {
    // Red goes linearly from 0 at time 0 to 1 at time 2, so time 0.5 gives 0.25 and time 1 gives
    // 0.5; before the first key it holds 0 and after the last it holds 1.
    AnimProp1 keyed = AnimProp1::constant(0);
    keyed.upsertKey(0, 0.0, KeyInterpolation::linear);
    keyed.upsertKey(2, 1.0, KeyInterpolation::linear);
    // Blue and alpha carry the same expression, with 0.5 as their base value.
    const AnimProp1 wiggly{0.5, {}, std::string("wiggle(2, 0.3)")};
    const AnimColor color(keyed, AnimProp1::constant(0.25), wiggly, wiggly);
    struct Case {
        double time;
        double red;
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {0.5, 0.25}, {1, 0.5}, {2, 1}, {9, 1}, {-1, 0}}) {
        SCOPED_TRACE(c.time);
        const RGBA shown = colorAt(color, c.time);
        EXPECT_DOUBLE_EQ(shown.r, c.red);
        EXPECT_EQ(shown.g, 0.25);
        // Blue and alpha share one expression; each channel's own seed tells them apart.
        EXPECT_EQ(shown.b, evaluateProp(wiggly, c.time, 0.3));
        EXPECT_EQ(shown.a, evaluateProp(wiggly, c.time, 0.4));
    }
    // At 0.7 the differing seeds must actually give different values, or the two checks above
    // would prove nothing.
    EXPECT_NE(colorAt(color, 0.7).b, colorAt(color, 0.7).a);
}

TEST(CharacterRules, TheSliderShowsValuesOutsideItsRangeAtItsEnds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double value;
        ValueRange range;
        double shown;
    };
    // The cases put the size range at 8 to 400 and tracking at −40 to 80; a value outside is shown
    // at the nearer end, infinity at the top and NaN at the bottom.
    const std::vector<Case> cases{
        {"size inside", 72, kSizeRange, 72},
        {"size above", 500, kSizeRange, 400},
        {"size below", 2, kSizeRange, 8},
        {"size infinite", inf, kSizeRange, 400},
        {"size NaN", nan, kSizeRange, 8},
        {"tracking inside", -12, kTrackingRange, -12},
        {"tracking above", 200, kTrackingRange, 80},
        {"tracking below", -41, kTrackingRange, -40},
        {"tracking at the end", 80, kTrackingRange, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sliderShown(c.value, c.range), c.shown);
        // The row's slider agrees, to its resolution.
        const auto atSlider = numberrow::sliderValue(numberrow::sliderPosition(c.value, c.range), c.range);
        ASSERT_TRUE(atSlider.has_value());
        // The slider's positions are integers, so a round trip can be off by up to one step, (high
        // − low) / kSliderSteps.
        EXPECT_NEAR(*atSlider, c.shown, (c.range.high - c.range.low) / numberrow::kSliderSteps);
    }
}

TEST(CharacterPanel, EmptyWithoutATextLayer) {
    const Composition comp = comp25();
    // Both no layer and a solid without text must give the empty label.
    for (const std::optional<Layer>& layer :
         {std::optional<Layer>(), std::optional<Layer>(LayerFactory::solid("S", comp, RGBA::white, 10, 10))}) {
        CharacterFixture f(layer);
        CharacterPanel panel(f.s);
        EXPECT_FALSE(panel.emptyLabel()->isHidden());
        EXPECT_TRUE(panel.controls()->isHidden());
        EXPECT_EQ(panel.emptyLabel()->text(), QStringLiteral("Select a text layer to edit its type."));
    }
    CharacterFixture f(LayerFactory::text("Words", comp, "Hello", 80));
    CharacterPanel panel(f.s);
    EXPECT_TRUE(panel.emptyLabel()->isHidden());
    EXPECT_FALSE(panel.controls()->isHidden());
    // Clearing the primary layer after the panel is built must update it.
    f.s.setPrimaryLayerID(std::nullopt);
    EXPECT_FALSE(panel.emptyLabel()->isHidden()) << "follows the primary layer";
    EXPECT_TRUE(panel.controls()->isHidden());
}

TEST(CharacterPanel, ControlsShowTheTextAndAnUnknownFontStaysUntilPicked) {
    Layer text = LayerFactory::text("Words", comp25(), "Hello", 80);
    // A font not among the seven, and a size and tracking beyond the slider ranges, test what the
    // panel shows without snapping the stored values.
    text.text->fontName = "Not Offered";
    text.text->fontSize = 500;
    text.text->tracking = -90;
    text.text->alignment = TextAlign::right;
    CharacterFixture f(text);
    CharacterPanel panel(f.s);
    EXPECT_EQ(panel.textField()->toPlainText(), QStringLiteral("Hello"));
    EXPECT_EQ(panel.fontPicker()->count(), 7);
    // An unknown font selects nothing, rather than defaulting to an entry.
    EXPECT_EQ(panel.fontPicker()->currentIndex(), -1);
    EXPECT_EQ(panel.alignPicker()->currentText(), QStringLiteral("Right"));
    QSlider* size = sliderWithHelp(panel, QStringLiteral("Font size"));
    QSlider* tracking = sliderWithHelp(panel, QStringLiteral("Tracking: space between characters"));
    ASSERT_NE(size, nullptr);
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(size->value(), size->maximum());
    EXPECT_EQ(tracking->value(), tracking->minimum());

    // Redraws write nothing back: the unknown name and the sizes outside the sliders stay.
    f.s.setCurrentTime(1);
    f.s.setAlignment(TextAlign::center);
    EXPECT_EQ(f.layer().text->fontName, "Not Offered");
    EXPECT_EQ(f.layer().text->fontSize, 500);
    EXPECT_EQ(f.layer().text->tracking, -90);
    EXPECT_EQ(panel.alignPicker()->currentText(), QStringLiteral("Center"));

    // Emitting activated stands in for a user pick; index 2 is "Futura" in the fontIndex table.
    Q_EMIT panel.fontPicker()->activated(2);
    EXPECT_EQ(f.layer().text->fontName, "Futura");
    EXPECT_EQ(panel.fontPicker()->currentIndex(), 2);
    Q_EMIT panel.alignPicker()->activated(0);
    EXPECT_EQ(f.layer().text->alignment, TextAlign::left);
}

TEST(CharacterPanel, TheWordsGoOutWholeAndComeBackWithoutEcho) {
    CharacterFixture f(LayerFactory::text("Words", comp25(), "Hi", 80));
    CharacterPanel panel(f.s);
    panel.show();
    // The field needs a real shown window for focus, key clicks and its height to change.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.textField()->setFocus();
    panel.textField()->moveCursor(QTextCursor::End);
    const int oneLine = panel.textField()->height();
    // Each key writes the whole string to the layer.
    QTest::keyClicks(panel.textField(), "!?");
    EXPECT_EQ(f.layer().text->string, "Hi!?");
    EXPECT_EQ(panel.textField()->textCursor().position(), 4) << "the caret stays where the user types";
    // Return makes a new line inside the text instead of ending the edit.
    QTest::keyClick(panel.textField(), Qt::Key_Return);
    QTest::keyClicks(panel.textField(), "x");
    EXPECT_EQ(f.layer().text->string, "Hi!?\nx");
    EXPECT_GT(panel.textField()->height(), oneLine) << "grows with its lines";

    // A change from elsewhere is shown, and not sent back.
    const std::size_t undos = f.s.undoStack().size();
    f.h.clock.t += 10;
    f.s.setText(QStringLiteral("From elsewhere"));
    EXPECT_EQ(panel.textField()->toPlainText(), QStringLiteral("From elsewhere"));
    // Redrawing the field with the new text must not itself issue an edit, or the stack would grow
    // by two.
    EXPECT_EQ(f.s.undoStack().size(), undos + 1) << "one edit, no echo";
}

TEST(CharacterPanel, ColourWellShowsThePlayheadAndAPickReplacesTheKeys) {
    Layer text = LayerFactory::text("Words", comp25(), "Hi", 80);
    text.text->color = risingRed();
    CharacterFixture f(text);
    CharacterPanel panel(f.s);
    panel.show();  // the dialog opens only from a shown well
    EXPECT_EQ(panel.colorWell()->size(), QSize(44, 22));
    EXPECT_EQ(panel.colorWell()->toolTip(), QStringLiteral("Text color"));
    f.s.setCurrentTime(1);
    // At time 1 the rising red is half way, 0.5.
    EXPECT_DOUBLE_EQ(panel.colorWell()->color().r, 0.5);

    panel.colorWell()->openDialog();
    panel.colorWell()->dialog()->setCurrentColor(QColor::fromRgbF(0.25f, 0.5f, 0.75f, 1.0f));
    // A pick writes a constant colour, dropping the keyframes.
    EXPECT_TRUE(f.layer().text->color.r.keyframes.empty()) << "the picked colour replaces the keys";
    EXPECT_NEAR(f.layer().text->color.r.value, 0.25, 0.005);  // the dialog keeps 8 bits a channel
    EXPECT_NEAR(f.layer().text->color.b.value, 0.75, 0.005);  // the dialog keeps 8 bits a channel
}

TEST(CharacterPanel, ALockedLayerRefusesEveryControl) {
    CharacterFixture f(LayerFactory::text("Words", comp25(), "Hi", 80));
    // The lock is turned on before the panel is built, so it starts against a locked layer.
    f.s.toggleSwitch(LayerSwitch::lock, *f.id);
    CharacterPanel panel(f.s);
    const Layer before = f.layer();
    // Each picker is moved and then activated, as a user would, so both the shown index and the
    // handler are exercised.
    for (QComboBox* picker : {panel.fontPicker(), panel.alignPicker()}) {
        picker->setCurrentIndex(2);
        Q_EMIT picker->activated(2);
    }
    ASSERT_NE(sliderWithHelp(panel, QStringLiteral("Font size")), nullptr);
    sliderWithHelp(panel, QStringLiteral("Font size"))->setValue(10);
    // Neither the picks nor the slider move changed the layer.
    EXPECT_EQ(f.layer(), before);
    EXPECT_EQ(f.s.status(), QStringLiteral("Unlock Words to edit it. The lock switch still turns it off."));
    // After the refusal the pickers go back to showing the stored values.
    EXPECT_EQ(panel.fontPicker()->currentText(), QString::fromStdString(before.text->fontName)) << "snaps back";
    EXPECT_EQ(panel.alignPicker()->currentText(), QStringLiteral("Center"));
}

// The size and tracking rows: the title, then a bare slider; no stopwatch, key button or value field.
TEST(CharacterPanel, SizeAndTrackingAreATitleAndASliderOverTheirRanges) {
    CharacterFixture f(LayerFactory::text("Words", comp25(), "Hi", 80));
    CharacterPanel panel(f.s);
    // A fixed size and a shown window give real geometry to compare titles and sliders.
    panel.resize(320, 400);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_TRUE(panel.controls()->findChildren<QToolButton*>().isEmpty()) << "no stopwatch or key button";
    EXPECT_TRUE(panel.controls()->findChildren<QLineEdit*>().isEmpty()) << "no value readout";
    EXPECT_EQ(panel.controls()->findChildren<QSlider*>().size(), 2);
    struct Case {
        const char* title;
        const char* help;
        ValueRange range;
        double TextContent::*field;
    };
    const std::vector<Case> cases{
        {"Size", "Font size", kSizeRange, &TextContent::fontSize},
        {"Tracking", "Tracking: space between characters", kTrackingRange, &TextContent::tracking},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QSlider* slider = sliderWithHelp(panel, QString::fromUtf8(c.help));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->orientation(), Qt::Horizontal);
        // The title sits just before its slider, level with it.
        QLabel* title = nullptr;
        for (QLabel* label : panel.controls()->findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(c.title)) title = label;
        ASSERT_NE(title, nullptr);
        EXPECT_LT(title->geometry().right(), slider->geometry().left());
        EXPECT_EQ(title->geometry().center().y(), slider->geometry().center().y());
        // The ends of the slider are the ends of the range; between them it is continuous.
        f.h.clock.t += 10;
        slider->setValue(slider->maximum());
        // The ends of the slider must map exactly to the ends of the range, with no rounding.
        EXPECT_EQ((*f.layer().text).*c.field, c.range.high);
        f.h.clock.t += 10;
        slider->setValue(slider->minimum());
        EXPECT_EQ((*f.layer().text).*c.field, c.range.low);
        f.h.clock.t += 10;
        // One step past the middle must land above the middle but within 1% of the range.
        slider->setValue((slider->minimum() + slider->maximum()) / 2 + 1);
        const double middle = (c.range.low + c.range.high) / 2;
        EXPECT_GT((*f.layer().text).*c.field, middle);
        EXPECT_LT((*f.layer().text).*c.field, middle + (c.range.high - c.range.low) / 100) << "a fine step";
    }
}

// A drag writes on every move, one undo step in all; a value set elsewhere moves the handle.
TEST(CharacterPanel, ADragOfTheSizeIsOneUndoStepAndTheSliderFollowsTheState) {
    CharacterFixture f(LayerFactory::text("Words", comp25(), "Hi", 80));
    CharacterPanel panel(f.s);
    QSlider* size = sliderWithHelp(panel, QStringLiteral("Font size"));
    ASSERT_NE(size, nullptr);
    const std::size_t undos = f.s.undoStack().size();
    std::vector<double> written;
    for (int step = 1; step <= 5; ++step) {
        // Clock steps of 0.1 keep the five moves inside one drag, so they merge into one undo
        // step.
        f.h.clock.t += 0.1;
        // Each move adds 50·step positions, so the size grows on every move.
        size->setValue(size->value() + step * 50);
        written.push_back(f.layer().text->fontSize);
    }
    for (std::size_t i = 1; i < written.size(); ++i) EXPECT_GT(written[i], written[i - 1]) << "on every move";
    EXPECT_EQ(f.s.undoStack().size(), undos + 1);
    f.s.undo();
    EXPECT_EQ(f.layer().text->fontSize, 80);
    // Undo restores the size to 80 and the handle must move to that position.
    EXPECT_EQ(size->value(), numberrow::sliderPosition(80, kSizeRange)) << "the handle follows the undo";

    QSlider* tracking = sliderWithHelp(panel, QStringLiteral("Tracking: space between characters"));
    ASSERT_NE(tracking, nullptr);
    f.h.clock.t += 10;
    // The value is set through the state, not the slider.
    f.s.setTracking(200);  // beyond the slider: shown at its end, and kept
    EXPECT_EQ(tracking->value(), tracking->maximum());
    EXPECT_EQ(f.layer().text->tracking, 200);
}

// On a locked layer a move is refused and the handle goes back to the stored value.
TEST(CharacterPanel, ARefusedMoveLeavesTheHandleAtTheStoredValue) {
    CharacterFixture f(LayerFactory::text("Words", comp25(), "Hi", 80));
    f.s.toggleSwitch(LayerSwitch::lock, *f.id);
    CharacterPanel panel(f.s);
    for (const char* help : {"Font size", "Tracking: space between characters"}) {
        SCOPED_TRACE(help);
        QSlider* slider = sliderWithHelp(panel, QString::fromUtf8(help));
        ASSERT_NE(slider, nullptr);
        // The handle position is captured first, so the check below shows it came back.
        const int before = slider->value();
        const Layer layer = f.layer();
        slider->setValue(slider->maximum());
        EXPECT_EQ(f.layer(), layer);
        EXPECT_EQ(f.s.status(), QStringLiteral("Unlock Words to edit it. The lock switch still turns it off."));
        // The refusal puts the handle back at the position of the stored value.
        EXPECT_EQ(slider->value(), before);
    }
}

}  // namespace character_panel_tests
}  // namespace kavren::testing
