#include <vector>

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

#include "app/controls/DarkAppearance.h"
#include "app/controls/Theme.h"

namespace kavren {
namespace {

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
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Theme::bg());
    QApplication::setStyle(styleBefore);
    QApplication::setPalette(paletteBefore);
}

}  // namespace
}  // namespace kavren
