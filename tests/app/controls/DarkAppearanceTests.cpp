/*
 * Tests the dark appearance in three ways: the palette built from Theme colours, its installation
 * on the application as a proxy over the Fusion style, and whether unticked check boxes and radio
 * buttons stay visible against the window. The two tests that change the application put its style
 * and palette back at the end.
 */
#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include <gtest/gtest.h>

#include "app/controls/DarkAppearance.h"
#include "app/controls/Theme.h"

namespace kavren {
namespace dark_appearance_tests {

TEST(DarkAppearance, ThePaletteIsBuiltFromTheTheme) {
    struct Case {
        const char* name;
        QPalette::ColorRole role;
        QColor colour;
    };
    const std::vector<Case> cases{
        {"window", QPalette::Window, Theme::bg()},
        {"window text", QPalette::WindowText, Theme::text()},
        {"base", QPalette::Base, Theme::panel()},
        {"text", QPalette::Text, Theme::text()},
        {"button", QPalette::Button, Theme::header()},
        {"highlight", QPalette::Highlight, Theme::accent()},
        {"placeholder", QPalette::PlaceholderText, Theme::dim()},
    };
    const QPalette p = darkPalette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Active and Inactive groups must match, so a window losing focus keeps its colours.
        // Of the Disabled group only the text is checked, which must be dimmed.
        EXPECT_EQ(p.color(QPalette::Active, c.role), c.colour);
        EXPECT_EQ(p.color(QPalette::Inactive, c.role), c.colour);
    }
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), Theme::dim());
}

TEST(DarkAppearance, AppliedToTheApplication) {
    // The other tests of this program see the application as they found it.
    const QString styleBefore = QApplication::style()->name();
    const QPalette paletteBefore = QApplication::palette();
    applyDarkAppearance();
    // The style must be a QProxyStyle whose base is Fusion; the name is lowered so its case does
    // not matter.
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Theme::bg());
    QApplication::setStyle(styleBefore);
    QApplication::setPalette(paletteBefore);
}

// An unticked box or an unchosen radio button stands out from the window by its outline, at
// least as clearly as dimmed text does.
TEST(DarkAppearance, UntickedBoxesShowTheirOutline) {
    const QString styleBefore = QApplication::style()->name();
    const QPalette paletteBefore = QApplication::palette();
    applyDarkAppearance();
    QCheckBox box(QStringLiteral("Create layers at the start"));
    QRadioButton radio(QStringLiteral("Linear"));
    struct Case {
        const char* name;
        QAbstractButton* button;
        QStyle::SubElement indicator;
    };
    for (const Case& c : {Case{"check box", &box, QStyle::SE_CheckBoxIndicator},
                          Case{"radio button", &radio, QStyle::SE_RadioButtonIndicator}}) {
        SCOPED_TRACE(c.name);
        // Sized to its hint, so the indicator rectangle lies inside the grabbed image.
        c.button->resize(c.button->sizeHint());
        const QImage shot = c.button->grab().toImage();
        QStyleOptionButton option;
        option.initFrom(c.button);
        // initFrom takes the button's own rect, so the indicator rectangle is in the same
        // coordinates as the grab's pixels.
        const QRect at = c.button->style()->subElementRect(c.indicator, &option, c.button);
        int brightest = 0;
        // Only the indicator's two leftmost columns are scanned, where its outline runs. The
        // brightest grey there must exceed the window's grey by at least 80 levels.
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.left() + 1; ++x) brightest = std::max(brightest, qGray(shot.pixel(x, y)));
        EXPECT_GE(brightest - qGray(Theme::bg().rgb()), 80) << "the outline vanishes into the window";
    }
    QApplication::setStyle(styleBefore);
    QApplication::setPalette(paletteBefore);
}

}  // namespace dark_appearance_tests
}  // namespace kavren
