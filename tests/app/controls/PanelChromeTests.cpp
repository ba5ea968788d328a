#include <vector>

#include <QLabel>
#include <QLayout>
#include <QSizePolicy>

#include <gtest/gtest.h>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"

namespace kavren::testing {
namespace {

TEST(PanelChrome, ContentAlignment) {
    using P = QSizePolicy::Policy;
    struct Case {
        const char* name;
        P horizontal, vertical;
        Qt::Alignment alignment;
    };
    const std::vector<Case> cases{
        {"fixed content sits top-left", P::Fixed, P::Fixed, Qt::AlignLeft | Qt::AlignTop},
        {"preferred content sits top-left", P::Preferred, P::Preferred, Qt::AlignLeft | Qt::AlignTop},
        {"a row fills the width at the top", P::Expanding, P::Fixed, Qt::AlignTop},
        {"a column fills the height at the left", P::Fixed, P::MinimumExpanding, Qt::AlignLeft},
        {"expanding content fills", P::Expanding, P::Expanding, Qt::Alignment()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PanelChrome::contentAlignment(QSizePolicy(c.horizontal, c.vertical)), c.alignment);
    }
}

TEST(PanelChrome, TitleStrip) {
    PanelChrome chrome(QStringLiteral("Effect Controls & more"), new QWidget);
    const QFont font = chrome.titleLabel()->font();
    EXPECT_EQ(chrome.titleLabel()->text(), QStringLiteral("Effect Controls & more"));
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(font.weight(), QFont::DemiBold);
    EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_NEAR(font.letterSpacing(), 0.6, 1.0 / 64);  // kept in 64ths of a point
    EXPECT_EQ(chrome.titleLabel()->palette().color(QPalette::WindowText), Theme::dim());
    const QMargins margins = chrome.header()->layout()->contentsMargins();
    EXPECT_EQ(margins, QMargins(10, 6, 10, 6));
}

TEST(PanelChrome, SmallContentSitsTopLeftOnThePanelColour) {
    auto* content = new QWidget;
    content->setFixedSize(40, 30);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::red);
    content->setPalette(palette);
    PanelChrome chrome(QStringLiteral("Info"), content);
    chrome.resize(300, 200);
    chrome.show();

    const int headerHeight = chrome.header()->height();
    EXPECT_EQ(chrome.header()->geometry(), QRect(0, 0, 300, headerHeight));
    EXPECT_EQ(content->mapTo(&chrome, QPoint(0, 0)), QPoint(0, headerHeight));
    EXPECT_EQ(content->size(), QSize(40, 30));

    const QImage image = chrome.grab().toImage();
    EXPECT_EQ(image.pixel(290, 4), Theme::header().rgb());  // right of the title
    EXPECT_EQ(image.pixel(5, headerHeight + 5), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(100, headerHeight + 5), Theme::panel().rgb());
    EXPECT_EQ(image.pixel(299, 199), Theme::panel().rgb());
}

TEST(PanelChrome, AnExpandingRowTakesTheWholeWidth) {
    auto* content = new QLabel(QStringLiteral("row"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PanelChrome chrome(QStringLiteral("Layer"), content);
    chrome.resize(300, 200);
    chrome.show();
    EXPECT_EQ(content->width(), 300);
    EXPECT_EQ(content->mapTo(&chrome, QPoint(0, 0)), QPoint(0, chrome.header()->height()));
}

}  // namespace
}  // namespace kavren::testing
