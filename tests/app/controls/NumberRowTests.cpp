/*
 * Drives a real NumberRow over a StateHarness editor state and a ShortcutStore opened on
 * TestSettings, with a fixture whose model callbacks only count or record, so by default the owner
 * refuses every change. Tests type into the value field with QTest, move the slider with setValue
 * and call setModel as the owner's redraw, then compare what onChange reported, what the state
 * stored under kField and what the field and slider show. Others check the callbacks, the layout
 * with and without key buttons, and tooltips that follow the shortcut store.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/controls/NumberRow.h"
#include "app/settings/ShortcutStore.h"
#include "tests/app/settings/TestSettings.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace number_row_tests {

// The key under which the row keeps its typed text in the state's fieldText map; stored() looks up
// the same key.
const QString kField = QStringLiteral("prop-positionX");

// A row over an editor state of its own and a shortcut store over a temporary settings file,
// recording every callback.
class NumberRowTest : public ::testing::Test {
protected:
    // Each callback captures this, so counts land on the fixture; onChange records without calling
    // setModel, so the row's value stays where the model put it unless a test swaps in a clamping
    // owner.
    NumberRowModel model(const QString& title = QStringLiteral("Position X"), double value = 0) {
        NumberRowModel m;
        m.title = title;
        m.field = kField;
        m.value = value;
        m.range = {0, 100};
        m.keyButtons = NumberRowModel::KeyButtons::shown;
        m.onStopwatch = [this] { ++stopwatches; };
        m.onDiamond = [this] { ++diamonds; };
        m.onSelect = [this] { ++selects; };
        m.onChange = [this](double v) { changes.push_back(v); };
        return m;
    }
    // Sized 400 wide at its own preferred height and shown, so layout geometry exists for the size
    // and mouse tests; with no parent, the returned unique_ptr deletes the row.
    std::unique_ptr<NumberRow> makeRow(NumberRowModel m) {
        auto row = std::make_unique<NumberRow>(*harness.state, std::move(m), nullptr, &shortcuts);
        row->resize(400, row->sizeHint().height());
        row->show();
        return row;
    }
    // No value means the state has no entry for kField, which differs from an entry holding empty
    // text, as the emptying test expects.
    std::optional<QString> stored() const {
        const auto& entries = harness.state->fieldText();
        const auto it = entries.find(kField);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }

    // Members initialise in declaration order, so settings must stay above shortcuts, whose
    // initialiser opens it.
    StateHarness harness;
    TestSettings settings;
    ShortcutStore shortcuts{settings.open()};
    std::vector<double> changes;
    int stopwatches = 0;
    int diamonds = 0;
    int selects = 0;
};

TEST_F(NumberRowTest, EveryKeystrokeIsStoredThenReported) {
    auto row = makeRow(model());
    // Emptying the shown value reports nothing, since empty text does not read, so changes holds
    // just the three keystrokes.
    row->valueField()->clear();
    std::vector<QString> storedTexts;
    for (const char* key : {"1", "2", "5"}) {
        QTest::keyClicks(row->valueField(), QString::fromLatin1(key));
        storedTexts.push_back(stored().value_or(QStringLiteral("<none>")));
    }
    EXPECT_EQ(changes, (std::vector<double>{1, 12, 125}));
    EXPECT_EQ(storedTexts, (std::vector<QString>{"1", "12", "125"}));
    EXPECT_EQ(row->valueField()->text(), QStringLiteral("125"));
}

// Each keystroke reports the whole text when it reads: "1e3" gives 1, nothing for "1e", then 1000;
// "12." gives 1, 12 and 12 again; "5 " gives only 5; " 5" and "abc" never read; "-2" gives nothing
// for "-", then -2.
TEST_F(NumberRowTest, TypedTexts) {
    struct Case {
        const char* name;
        const char* typed;
        std::vector<double> reported;  // the value of the whole text, when it reads
    };
    const std::vector<Case> cases{
        {"exponent", "1e3", {1, 1000}}, {"trailing point", "12.", {1, 12, 12}},
        {"leading blank", " 5", {}},    {"trailing blank", "5 ", {5}},
        {"letters", "abc", {}},         {"minus first", "-2", {-2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        // Empties the state's field texts and builds a fresh row so each case starts from no
        // stored text and the default model.
        harness.state->setFieldText({});
        auto row = makeRow(model());
        row->valueField()->clear();
        QTest::keyClicks(row->valueField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(changes, c.reported);
        // Refused or not, the typed text stays shown and stored.
        EXPECT_EQ(row->valueField()->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(stored(), QString::fromLatin1(c.typed));
    }
}

// From "50", the first backspace leaves "5", reported as 5; the second leaves empty text, which
// reports nothing yet is stored as an empty entry rather than removed.
TEST_F(NumberRowTest, EmptyingTheFieldChangesNothingAndStaysEmpty) {
    auto row = makeRow(model(QStringLiteral("Opacity"), 50));
    EXPECT_EQ(row->valueField()->text(), QStringLiteral("50"));
    row->valueField()->setFocus();
    row->valueField()->end(false);
    QTest::keyClick(row->valueField(), Qt::Key_Backspace);
    QTest::keyClick(row->valueField(), Qt::Key_Backspace);
    EXPECT_EQ(changes, (std::vector<double>{5}));
    EXPECT_EQ(row->valueField()->text(), QString());
    EXPECT_EQ(stored(), QString());
}

// The shown text rounds to two decimals and drops them when the result is whole, so 12.0004 shows
// "12", 2.5 "2.50", and -0.0004 "0" with no minus sign.
TEST_F(NumberRowTest, TheFieldShowsTheStatesNumberText) {
    struct Case {
        const char* name;
        double value;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"near a whole number", 12.0004, "12"},
        {"two decimals", 3.14159, "3.14"},
        {"negative near zero", -0.0004, "0"},
        {"a half", 2.5, "2.50"},
    };
    auto row = makeRow(model());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row->setModel(model(QStringLiteral("Position X"), c.value));
        EXPECT_EQ(row->valueField()->text(), QString::fromLatin1(c.shown));
    }
    EXPECT_TRUE(changes.empty());
}

// While the state holds the typed "4.", a redraw with value 4 and later slider moves leave the
// field's text alone; once the state's field texts are cleared, the field shows the model's 4 as
// "4".
TEST_F(NumberRowTest, TypedTextStaysUntilTheStateClearsIt) {
    auto row = makeRow(model(QStringLiteral("Position X"), 10));
    row->valueField()->clear();
    QTest::keyClicks(row->valueField(), QStringLiteral("4."));
    row->setModel(model(QStringLiteral("Position X"), 4));
    EXPECT_EQ(row->valueField()->text(), QStringLiteral("4."));
    // The slider reports continuously; the field keeps the typed text.
    changes.clear();
    // Over 0..100 with 10000 steps, positions 2500 and 2600 report 25 and 26; the owner refuses
    // both, so the model still holds 4.
    row->slider()->setValue(2500);
    row->slider()->setValue(2600);
    EXPECT_EQ(changes, (std::vector<double>{25, 26}));
    EXPECT_EQ(row->valueField()->text(), QStringLiteral("4."));
    // No setModel follows: the row reacts to the state's field texts changing.
    harness.state->setFieldText({});
    EXPECT_EQ(row->valueField()->text(), QStringLiteral("4"));
}

// An owner whose store holds 0 to 100 and refuses what does not read: whatever ends the edit, the
// field then shows the stored value.
TEST_F(NumberRowTest, TheEndOfAnEditShowsTheStoredValue) {
    struct Case {
        const char* name;
        const char* typed;
        Qt::Key ending;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"letters, Return", "abc", Qt::Key_Return, "50"},          {"not a number", "nan", Qt::Key_Return, "50"},
        {"too large for a double", "1e309", Qt::Key_Enter, "100"},  // "1e30" was taken, clamped
        {"clamped by the store", "150", Qt::Key_Return, "100"},    {"taken as typed", "25", Qt::Key_Return, "25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.state->setFieldText({});
        NumberRowModel m = model(QStringLiteral("Opacity"), 50);
        auto row = makeRow(m);
        // Swaps in an owner that clamps the reported value into 0..100 and calls setModel from
        // inside onChange, a redraw while the row is still reporting; row is captured by reference
        // and already holds the row when it runs, and this onChange records nothing into changes.
        row->setModel([&] {
            NumberRowModel clamping = m;
            clamping.onChange = [&row, m](double v) {
                NumberRowModel stored = row->model();
                stored.value = std::clamp(v, m.range.low, m.range.high);
                row->setModel(std::move(stored));
            };
            return clamping;
        }());
        row->valueField()->setFocus();
        // Selects the shown "50" so the typed text replaces it.
        row->valueField()->selectAll();
        QTest::keyClicks(row->valueField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(row->valueField()->text(), QString::fromLatin1(c.typed)) << "shown while typed";
        // Return or Enter ends the edit: the state then holds no entry for kField, so the field
        // shows the model's value, 50 when every keystroke was refused, or else the last clamped
        // value.
        QTest::keyClick(row->valueField(), c.ending);
        EXPECT_EQ(row->valueField()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(stored(), std::nullopt);
    }
}

TEST_F(NumberRowTest, ARefusedSlideLeavesTheSliderOnTheStoredValue) {
    auto row = makeRow(model(QStringLiteral("Opacity"), 40));
    // This owner records and refuses: the model keeps 40.
    row->slider()->setValue(9000);
    // 9000 of 10000 steps over 0..100 reports 90; the model's unchanged 40 then puts the slider
    // back at 4000.
    EXPECT_EQ(changes, (std::vector<double>{90}));
    EXPECT_EQ(row->slider()->value(), 4000);
}

TEST_F(NumberRowTest, ShowingAValueIsNotAMovement) {
    auto row = makeRow(model());
    // Setting 75 moves the slider to 7500 without that move reaching onChange.
    row->setModel(model(QStringLiteral("Position X"), 75));
    EXPECT_EQ(row->slider()->value(), 7500);
    EXPECT_TRUE(changes.empty());
}

TEST_F(NumberRowTest, NothingNonFiniteReachesTheOwner) {
    NumberRowModel m = model();
    m.range = {0, std::numeric_limits<double>::infinity()};
    auto row = makeRow(std::move(m));
    // sliderValue reports nothing over an infinite range, so this move adds no change and changes
    // holds only typed values.
    row->slider()->setValue(300);
    row->valueField()->clear();
    QTest::keyClicks(row->valueField(), QStringLiteral("1e999"));
    for (double v : changes) EXPECT_TRUE(std::isfinite(v)) << v;
    // "1", "1e9" and "1e99" read; "1e" does not, nor "1e999", past the largest double.
    EXPECT_EQ(changes, (std::vector<double>{1, 1e9, 1e99}));
}

TEST_F(NumberRowTest, ButtonsAndTitleCallBack) {
    auto row = makeRow(model());
    QTest::mouseClick(row->stopwatchButton(), Qt::LeftButton);
    QTest::mouseClick(row->keyframeButton(), Qt::LeftButton);
    QTest::mouseClick(row->titleLabel(), Qt::LeftButton);
    EXPECT_EQ(stopwatches, 1);
    EXPECT_EQ(diamonds, 1);
    EXPECT_EQ(selects, 1);
    // Dragging across the title selects once and changes no value.
    QTest::mousePress(row->titleLabel(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(row->titleLabel(), QPoint(60, 5));
    QTest::mouseRelease(row->titleLabel(), Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_EQ(selects, 2);
    EXPECT_TRUE(changes.empty());
}

TEST_F(NumberRowTest, Sizes) {
    auto row = makeRow(model());
    EXPECT_EQ(row->titleLabel()->width(), NumberRow::kTitleWidth);
    EXPECT_EQ(row->valueField()->width(), NumberRow::kFieldWidth);
    EXPECT_EQ(row->titleLabel()->font().pixelSize(), 11);
    EXPECT_EQ(row->valueField()->font().pixelSize(), 11);
    // The slider takes the width the other four leave.
    EXPECT_EQ(row->slider()->geometry().right(), row->width() - 1);
}

// A row without keyframe commands shows no stopwatch or key button: the title takes their room, or
// keeps to the column of the rows that have them; the owner's next model can switch either way.
TEST_F(NumberRowTest, KeyButtonsOnlyWhereTheRowKeys) {
    using Keys = NumberRowModel::KeyButtons;
    auto row = makeRow(model());
    const int keyedTitle = row->titleLabel()->x();
    // With buttons shown the title starts past two icon widths; this x is the keyed column that a
    // blank row must keep.
    EXPECT_GT(keyedTitle, 2 * NumberRow::kIconSize);
    struct Case {
        const char* name;
        Keys keys;
        bool buttons;
        int titleX;
    };
    // none hides the buttons and puts the title at x 0, blank hides them but keeps the keyed
    // column, shown brings them back, and the last case switches to none straight after shown; the
    // slider reaches the right edge every time.
    for (const Case& c : std::vector<Case>{{"none", Keys::none, false, 0},
                                           {"blank", Keys::blank, false, keyedTitle},
                                           {"shown", Keys::shown, true, keyedTitle},
                                           {"none again", Keys::none, false, 0}}) {
        SCOPED_TRACE(c.name);
        NumberRowModel m = model();
        m.keyButtons = c.keys;
        row->setModel(m);
        QApplication::processEvents();  // the layout settles
        EXPECT_EQ(row->stopwatchButton()->isVisible(), c.buttons);
        EXPECT_EQ(row->keyframeButton()->isVisible(), c.buttons);
        EXPECT_EQ(row->titleLabel()->x(), c.titleX);
        EXPECT_EQ(row->slider()->geometry().right(), row->width() - 1);
    }
}

TEST_F(NumberRowTest, ALongTitleIsNotCut) {
    NumberRowModel m = model();
    m.title = QStringLiteral("Repeater Rotation");
    auto row = makeRow(m);
    const QLabel* title = row->titleLabel();
    // The label grows past kTitleWidth when the title's text is wider, and is never narrower than
    // kTitleWidth.
    EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(m.title));
    EXPECT_GE(title->width(), NumberRow::kTitleWidth);
}

// A title with a keyed command adds its bound chord in parentheses to the key button and value
// tips; titles keyedCommand refuses, like "Position" or "opacity", get none. The stopwatch tip
// never shows a chord, and title, field and slider share one tip.
TEST_F(NumberRowTest, HelpTexts) {
    struct Case {
        const char* title;
        const char* keyframe;
        const char* value;
    };
    const std::vector<Case> cases{
        {"Position X", "Keyframe: add or remove a key at the playhead (Alt+Shift+P)",
         "Position X: type a value or drag the slider (Alt+Shift+P)"},
        {"Opacity", "Keyframe: add or remove a key at the playhead (Alt+Shift+T)",
         "Opacity: type a value or drag the slider (Alt+Shift+T)"},
        {"Position", "Keyframe: add or remove a key at the playhead", "Position: type a value or drag the slider"},
        {"opacity", "Keyframe: add or remove a key at the playhead", "opacity: type a value or drag the slider"},
        {"Scale", "Keyframe: add or remove a key at the playhead", "Scale: type a value or drag the slider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto row = makeRow(model(QString::fromUtf8(c.title)));
        EXPECT_EQ(row->stopwatchButton()->toolTip(), QString::fromUtf8("Stopwatch \u2014 turn keyframes on or off"));
        EXPECT_EQ(row->keyframeButton()->toolTip(), QString::fromUtf8(c.keyframe));
        for (QWidget* w : {static_cast<QWidget*>(row->titleLabel()), static_cast<QWidget*>(row->valueField()),
                           static_cast<QWidget*>(row->slider())})
            EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.value));
    }
}

// Tips follow the store at once, with no setModel: the chord assigned to keyRotation shows as
// Ctrl+R, and clearing it drops the parentheses from the key button tip while the stopwatch tip
// stays the same.
TEST_F(NumberRowTest, HelpTextsFollowRebindingAtOnce) {
    auto row = makeRow(model(QStringLiteral("Rotation")));
    shortcuts.assign(CommandID::keyRotation, KeyChord{"r", 15, true, false, false, false}, false);
    EXPECT_EQ(row->valueField()->toolTip(), QString::fromUtf8("Rotation: type a value or drag the slider (Ctrl+R)"));
    shortcuts.clear(CommandID::keyRotation);
    EXPECT_EQ(row->keyframeButton()->toolTip(), QStringLiteral("Keyframe: add or remove a key at the playhead"));
    EXPECT_EQ(row->stopwatchButton()->toolTip(), QString::fromUtf8("Stopwatch \u2014 turn keyframes on or off"));
}

}  // namespace number_row_tests
}  // namespace kavren::testing
