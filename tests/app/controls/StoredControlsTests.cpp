#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/ControlRules.h"
#include "app/controls/Switch.h"
#include "app/controls/TextFields.h"
#include "tests/app/ColourDialogFields.h"

// Switches, colour wells and text fields over a store that applies, refuses or clamps what the user
// gives it: once the store has answered, each control shows what it holds.

namespace kavren::testing {
namespace stored_controls_tests {

// How the store answers a change: the value it holds afterwards, given what it held and what was
// asked.
template <class T>
struct Answer {
    const char* name;
    std::function<T(const T& held, const T& asked)> hold;
};

// A store of one value that answers by `answer` and counts the changes it heard.
template <class T>
struct Store {
    T held;
    std::function<T(const T&, const T&)> answer;
    int heard = 0;
    void change(const T& asked) {
        ++heard;
        held = answer(held, asked);
    }
};

TEST(StoredControls, TheCaretKeepsItsPlaceInTheTextThatStays) {
    struct Case {
        const char* name;
        const char* shown;
        int caret;
        const char* stored;
        int expected;
    };
    const std::vector<Case> cases{
        {"a letter refused at the end", "Kavren 1942Z", 12, "Kavren 1942", 11},
        {"two letters refused in the middle", "KavrZZen", 6, "Kavren", 4},
        {"a backspace refused", "Kavrn", 4, "Kavren", 4},
        {"taken as typed", "Kavren", 3, "Kavren", 3},
        {"cut after what was typed", "KavrenZ 1942", 7, "KavrenZ 19", 7},
        {"lines added after the caret", "Hello", 2, "Hello\nthere", 2},
        {"words changed before the caret", "Hello there", 9, "Hi there", 6},
        {"everything replaced", "abc", 2, "xyz", 3},
        {"emptied", "abc", 3, "", 0},
        {"from empty", "", 0, "abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controlrules::caretForStored(QString::fromUtf8(c.shown), c.caret, QString::fromUtf8(c.stored)),
                  c.expected);
    }
}

TEST(StoredControls, ASwitchShowsTheStoredFlagAfterEveryClick) {
    const std::vector<Answer<bool>> answers{
        {"applied", [](bool, bool asked) { return asked; }},
        {"refused", [](bool held, bool) { return held; }},
    };
    for (const Answer<bool>& a : answers) {
        for (const bool start : {false, true}) {
            SCOPED_TRACE(std::string(a.name) + (start ? ", on at first" : ", off at first"));
            Store<bool> store{start, a.hold};
            Switch box(
                QStringLiteral("Casts Shadows"), [&] { return store.held; }, [&](bool on) { store.change(on); });
            box.showStored();
            ASSERT_EQ(box.isChecked(), start);
            box.click();
            EXPECT_EQ(store.heard, 1);
            EXPECT_EQ(box.isChecked(), store.held);
            // Showing the store is no click.
            store.held = !store.held;
            box.showStored();
            EXPECT_EQ(box.isChecked(), store.held);
            EXPECT_EQ(store.heard, 1);
        }
    }
}

const std::vector<Answer<QString>>& textAnswers() {
    static const std::vector<Answer<QString>> answers{
        {"applied", [](const QString&, const QString& asked) { return asked; }},
        {"refused", [](const QString& held, const QString&) { return held; }},
        {"cut to ten characters", [](const QString&, const QString& asked) { return asked.left(10); }},
    };
    return answers;
}

// Types "ZZ" into the middle of "Tokyo 1942" and expects the field to show the store, the caret
// just after what the store kept of the typing.
template <class Field>
void typeIntoTheMiddle(const std::function<QString(const Field&)>& text, const std::function<int(const Field&)>& caret,
                       const std::function<void(Field&, int)>& place) {
    for (const Answer<QString>& a : textAnswers()) {
        SCOPED_TRACE(a.name);
        Store<QString> store{QStringLiteral("Tokyo 1942"), a.hold};
        Field field([&]() -> std::optional<QString> { return store.held; }, [&](const QString& t) { store.change(t); });
        field.showStored();
        field.show();
        ASSERT_EQ(text(field), store.held);
        place(field, 5);
        QTest::keyClicks(&field, QStringLiteral("ZZ"));
        EXPECT_EQ(store.heard, 2) << "every keystroke reaches the store";
        EXPECT_EQ(text(field), store.held);
        // Just after what the store kept of the typing.
        EXPECT_EQ(caret(field), 5 + store.held.count(QLatin1Char('Z')));
        // A store with nothing to show leaves the field alone.
        const QString shown = text(field);
        Field empty([]() -> std::optional<QString> { return std::nullopt; }, {});
        empty.showStored();
        EXPECT_TRUE(text(empty).isEmpty());
        EXPECT_EQ(text(field), shown);
    }
}

TEST(StoredControls, AOneLineFieldShowsTheStoredTextAfterEveryKeystroke) {
    typeIntoTheMiddle<TextField>([](const TextField& f) { return f.text(); },
                                 [](const TextField& f) { return f.cursorPosition(); },
                                 [](TextField& f, int at) { f.setCursorPosition(at); });
}

TEST(StoredControls, AManyLineFieldShowsTheStoredTextAfterEveryKeystroke) {
    typeIntoTheMiddle<TextArea>([](const TextArea& f) { return f.toPlainText(); },
                                [](const TextArea& f) { return f.textCursor().position(); },
                                [](TextArea& f, int at) {
                                    QTextCursor cursor = f.textCursor();
                                    cursor.setPosition(at);
                                    f.setTextCursor(cursor);
                                });
}

TEST(StoredControls, AColourWellShowsTheStoredColourAfterEveryPick) {
    const RGBA start{0.2, 0.4, 0.6, 1};
    const RGBA red{1, 0, 0, 1};
    const std::vector<Answer<RGBA>> answers{
        {"applied", [](const RGBA&, const RGBA& asked) { return asked; }},
        {"refused", [](const RGBA& held, const RGBA&) { return held; }},
        {"half opacity at most",
         [](const RGBA&, const RGBA& asked) {
             return RGBA{asked.r, asked.g, asked.b, 0.5};
         }},
    };
    for (const Answer<RGBA>& a : answers) {
        SCOPED_TRACE(a.name);
        Store<RGBA> store{start, a.hold};
        ColorWell well(start, QStringLiteral("Fill color"), [&](RGBA c) { store.change(c); });
        well.readStored([&]() -> std::optional<RGBA> { return store.held; });
        well.show();
        well.openDialog();
        ASSERT_TRUE(well.picking());
        well.dialog()->setCurrentColor(ColorWell::toQColor(red));
        EXPECT_EQ(store.heard, 1);
        EXPECT_EQ(well.color(), store.held);
        // The dialog shows the stored colour too, once it has finished reporting the pick, and
        // showing it was no pick.
        const auto inDialog = [&] { return *ColorWell::srgbComponents(well.dialog()->currentColor()); };
        const auto near = [](const RGBA& a, const RGBA& b) {
            const double step = 1.0 / 255;
            return std::abs(a.r - b.r) <= step && std::abs(a.g - b.g) <= step && std::abs(a.b - b.b) <= step &&
                   std::abs(a.a - b.a) <= step;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return near(inDialog(), store.held); }, 2000));
        QApplication::processEvents();
        EXPECT_TRUE(near(inDialog(), store.held));
        EXPECT_EQ(store.heard, 1);
        well.dialog()->close();
    }
}

// The owner's redraw during the change may replace the well's callback (every redraw hands it a new
// one); the pick still reaches the store once and the well reads it afterwards.
TEST(StoredControls, AWellRedrawnDuringItsPickStillShowsTheStore) {
    RGBA held{0, 0, 0, 1};
    int heard = 0;
    ColorWell well(held, QString(), {});
    std::function<void(RGBA)> change = [&](RGBA c) {
        ++heard;
        held = c;
        well.updateFrom(held, QString(), change);
    };
    well.updateFrom(held, QString(), change);
    well.readStored([&]() -> std::optional<RGBA> { return held; });
    well.show();
    well.openDialog();
    well.dialog()->setCurrentColor(QColor::fromRgbF(0, 1, 0, 1));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(well.color(), (RGBA{0, 1, 0, 1}));
    well.dialog()->close();
}

// A colour store that keeps its history, with an owner that redraws its well on every change, as
// the panels do.
struct UndoableColour {
    RGBA held;
    std::vector<RGBA> before;
    int heard = 0;
    std::function<void()> changed = [] {};
    void change(const RGBA& c) {
        ++heard;
        before.push_back(held);
        held = c;
        changed();
    }
    void undo() {
        held = before.back();
        before.pop_back();
        changed();
    }
};

bool nearIn8Bits(const QColor& shown, const RGBA& held) { return shown.rgba() == ColorWell::toQColor(held).rgba(); }

TEST(StoredControls, AnUndoWhilePickingMovesTheWellAndItsDialogAndIsNeverPickedAgain) {
    const RGBA start{0.2, 0.4, 0.6, 1};
    UndoableColour store{start, {}};
    ColorWell well(start, QStringLiteral("Map White"), {});
    const auto redraw = [&] {
        well.updateFrom(store.held, QStringLiteral("Map White"), [&](RGBA c) { store.change(c); });
    };
    store.changed = redraw;
    redraw();
    well.readStored([&]() -> std::optional<RGBA> { return store.held; });
    well.show();
    well.openDialog();
    well.dialog()->setCurrentColor(Qt::red);
    ASSERT_EQ(store.held, (RGBA{1, 0, 0, 1}));
    const int picks = store.heard;

    store.undo();
    EXPECT_EQ(well.color(), start);
    EXPECT_TRUE(nearIn8Bits(well.dialog()->currentColor(), start));
    QApplication::processEvents();
    EXPECT_EQ(store.held, start);
    EXPECT_EQ(store.heard, picks) << "showing the undone colour is no pick";

    // Touching the dialog changes the colour it shows, not the one undone.
    auto* alpha = colourDialogField<QSpinBox>(well.dialog(), kAlphaLabel);
    ASSERT_NE(alpha, nullptr);
    QTest::keyClick(alpha, Qt::Key_Down);
    EXPECT_EQ(store.heard, picks + 1);
    EXPECT_TRUE(nearIn8Bits(ColorWell::toQColor(store.held), RGBA{start.r, start.g, start.b, 254.0 / 255}))
        << ColorWell::toQColor(store.held).name(QColor::HexArgb).toStdString();

    // Closed with Escape, the well goes on following.
    QTest::keyClick(well.dialog(), Qt::Key_Escape);
    ASSERT_FALSE(well.picking());
    store.undo();
    EXPECT_EQ(well.color(), start);
}

// A pick the store refuses puts the stored colour back in the dialog; the field the user types in
// keeps the keys, even when that colour is one of the dialog's basic colours.
TEST(StoredControls, AfterARefusedPickTheDialogsNameFieldKeepsTheKeys) {
    const RGBA white{1, 1, 1, 1};
    Store<RGBA> store{white, [](const RGBA& held, const RGBA&) { return held; }};
    ColorWell well(white, QStringLiteral("Fill color"), [&](RGBA c) { store.change(c); });
    well.readStored([&]() -> std::optional<RGBA> { return store.held; });
    well.show();
    well.openDialog();
    auto* name = colourDialogField<QLineEdit>(well.dialog(), kColourNameLabel);
    ASSERT_NE(name, nullptr);
    name->setFocus();
    ASSERT_EQ(well.dialog()->focusWidget(), name);
    // Typed in the dialog: each key goes to the widget that holds its focus.
    const auto type = [&](auto key) { QTest::keyClick(well.dialog()->focusWidget(), key); };
    name->selectAll();
    for (char key : {'#', 'f', '0', '0'}) type(key);
    ASSERT_EQ(store.heard, 1) << "the name field's red reached the store";
    ASSERT_TRUE(QTest::qWaitFor([&] { return nearIn8Bits(well.dialog()->currentColor(), white); }, 2000));
    QApplication::processEvents();
    EXPECT_EQ(well.dialog()->focusWidget(), name);
    EXPECT_EQ(name->text(), QStringLiteral("#ffffff"));
    type(Qt::Key_Backspace);
    type(Qt::Key_Backspace);
    type('8');
    EXPECT_EQ(name->text(), QStringLiteral("#ffff8")) << "typed letters reach the field";
    EXPECT_EQ(store.heard, 1);
    well.dialog()->close();
}

}  // namespace stored_controls_tests
}  // namespace kavren::testing
