/*
 * Tests flow::place, a pure layout that packs item sizes into lines no wider than a given width,
 * using horizontal and vertical spacing and an optional trailing group pushed to the right. It
 * also tests WrapRow, a scrolling widget that wraps its child widgets the same way. The layout
 * cases compare each item's rectangle and the total height. The widget test resizes the row to its
 * heightForWidth at several widths and checks that every button lies inside it, then makes the row
 * narrower than a button to check sideways scrolling.
 */
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "app/panels/FlowRule.h"
#include "app/panels/WrapRow.h"

namespace kavren::testing {
namespace flow_rule_tests {

TEST(FlowRule, LinesWrapAndTheTrailingGroupKeepsRight) {
    struct Case {
        std::string name;
        std::vector<QSize> sizes;
        int width;
        std::optional<std::size_t> rightFrom;
        std::vector<QRect> expected;
        int height;
    };
    // Items are 8 px apart on a line and lines are 4 px apart.
    const flow::Spacing spacing{.horizontal = 8, .vertical = 4};
    // Worked cases: 30+8+40 is 78, so a width of 78 fits and 77 wraps the second item to
    // y=20+4=24, for a height of 44. A 10-high item on a 20-high line is centred at y=5. With the
    // group starting at index 2 it ends at the right edge, x=100-20=80. When 60+8+50 overflows,
    // the group 50+8+20=78 wide wraps and starts at 100-78=22.
    const std::vector<Case> cases{
        {"all on one line", {{30, 20}, {40, 20}}, 100, std::nullopt, {{0, 0, 30, 20}, {38, 0, 40, 20}}, 20},
        {"exactly fits", {{30, 20}, {40, 20}}, 78, std::nullopt, {{0, 0, 30, 20}, {38, 0, 40, 20}}, 20},
        {"one short of fitting wraps", {{30, 20}, {40, 20}}, 77, std::nullopt, {{0, 0, 30, 20}, {0, 24, 40, 20}}, 44},
        {"a shorter item is centred in its line",
         {{30, 20}, {40, 10}},
         100,
         std::nullopt,
         {{0, 0, 30, 20}, {38, 5, 40, 10}},
         20},
        {"an item wider than the row sits alone",
         {{30, 20}, {150, 20}, {30, 20}},
         100,
         std::nullopt,
         {{0, 0, 30, 20}, {0, 24, 150, 20}, {0, 48, 30, 20}},
         68},
        {"flexible space pushes the group right on a shared line",
         {{30, 20}, {20, 20}, {20, 20}},
         100,
         2,
         {{0, 0, 30, 20}, {38, 0, 20, 20}, {80, 0, 20, 20}},
         20},
        {"a group wrapped onto its own line keeps right",
         {{60, 20}, {50, 20}, {20, 20}},
         100,
         1,
         {{0, 0, 60, 20}, {22, 24, 50, 20}, {80, 24, 20, 20}},
         44},
        {"no items", {}, 100, std::nullopt, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const flow::Placement p = flow::place(c.sizes, c.width, spacing, c.rightFrom);
        EXPECT_EQ(p.items, c.expected);
        EXPECT_EQ(p.height, c.height);
    }
    // The narrowest usable width is the widest single item, 150 here, whatever the heights.
    EXPECT_EQ(flow::narrowest({{30, 20}, {150, 10}, {40, 30}}), 150);
}

// A row of ten buttons in a narrow column: it grows to the lines it needs and every button shows
// inside it; narrower than its widest button it scrolls sideways, and a plain wheel turn scrolls it.
TEST(WrapRow, WrapsToItsWidthAndTheWheelScrollsWhatOverflows) {
    QWidget window;
    // Margins of 8 left, 0 top, 8 right and 4 bottom, with 4 px between buttons and between lines.
    auto* row = new WrapRow(QMargins(8, 0, 8, 4), {.horizontal = 4, .vertical = 4}, &window);
    std::vector<QToolButton*> buttons;
    for (int i = 0; i < 10; ++i) {
        auto* button = new QToolButton;
        button->setText(QStringLiteral("Tool %1").arg(i));
        row->addWidget(button);
        buttons.push_back(button);
    }
    window.show();
    // The height at 2000 px is the one-line height; narrower widths must need more lines.
    const int oneLine = row->heightForWidth(2000);
    for (const int width : {2000, 300, 160}) {
        SCOPED_TRACE(width);
        row->setGeometry(0, 0, width, row->heightForWidth(width));
        QApplication::processEvents();
        for (QToolButton* b : buttons) {
            const QRect inRow(b->mapTo(row, QPoint(0, 0)), b->size());
            EXPECT_TRUE(row->rect().contains(inRow)) << b->text().toStdString();
        }
        if (width < 2000) {
            EXPECT_GT(row->height(), oneLine);
        }
        // While every button fits across, wrapping replaces scrolling, so the horizontal scroll
        // range stays empty.
        EXPECT_EQ(row->horizontalScrollBar()->maximum(), 0) << "nothing to scroll";
    }

    // Half a button's width is narrower than the widest item, so the row has to scroll sideways.
    const int narrow = buttons[0]->sizeHint().width() / 2;
    row->setGeometry(0, 0, narrow, row->heightForWidth(narrow));
    QApplication::processEvents();
    QScrollBar* bar = row->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_EQ(bar->value(), 0);
    const QPointF at(narrow / 2.0, 5);
    // A wheel turn of -120 on the vertical axis with no modifier, sent to the viewport, must move
    // the horizontal bar.
    QWheelEvent down(at, row->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(row->viewport(), &down);
    EXPECT_GT(bar->value(), 0) << "a plain wheel turn scrolls the row sideways";
}

}  // namespace flow_rule_tests
}  // namespace kavren::testing
