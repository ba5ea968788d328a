/*
 * Tests PanelChrome, which puts a title strip above a content widget. contentAlignment decides,
 * from the content's size policy and the directions its layout expands, how the content is
 * aligned; the widget tests check the header's font, colour and margins, and where content of each
 * kind lands and how large it is once the chrome is shown and resized.
 */
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"

namespace kavren::testing {
namespace panel_chrome_tests {

TEST(PanelChrome, ContentAlignment) {
    using P = QSizePolicy::Policy;
    // none is the empty set of orientations, for content whose own layout expands neither way.
    const Qt::Orientations none, both = Qt::Horizontal | Qt::Vertical;
    struct Case {
        const char* name;
        P horizontal, vertical;
        Qt::Orientations layoutExpands;
        Qt::Alignment alignment;
    };
    // Each direction gets its flag, AlignLeft across and AlignTop down, unless the content expands
    // that way, through an Expanding or MinimumExpanding policy or, for a Preferred policy,
    // through its layout expanding; Fixed and Maximum keep the flag whatever the layout does.
    const std::vector<Case> cases{
        {"fixed content sits top-left", P::Fixed, P::Fixed, none, Qt::AlignLeft | Qt::AlignTop},
        {"preferred content sits top-left", P::Preferred, P::Preferred, none, Qt::AlignLeft | Qt::AlignTop},
        {"a row fills the width at the top", P::Expanding, P::Fixed, none, Qt::AlignTop},
        {"a column fills the height at the left", P::Fixed, P::MinimumExpanding, none, Qt::AlignLeft},
        {"expanding content fills", P::Expanding, P::Expanding, none, Qt::Alignment()},
        {"preferred content over an expanding list fills", P::Preferred, P::Preferred, both, Qt::Alignment()},
        {"a layout expanding one way fills that way", P::Preferred, P::Preferred, Qt::Vertical, Qt::AlignLeft},
        {"fixed content stays fixed over any layout", P::Fixed, P::Maximum, both, Qt::AlignLeft | Qt::AlignTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PanelChrome::contentAlignment(QSizePolicy(c.horizontal, c.vertical), c.layoutExpands), c.alignment);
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
    // The header's layout pads the title by 10 pixels at each side and 6 above and below.
    EXPECT_EQ(margins, QMargins(10, 6, 10, 6));
}

// Fixed 40x30 red content sits right under a full-width header at x 0 without being stretched, and
// the panel colour fills the rest down to the far corner.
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

    // Renders the shown chrome to an image so single pixels can be checked against the theme's
    // colours.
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
    // An Expanding horizontal policy makes the label span all 300 pixels, placed directly below
    // the header.
    EXPECT_EQ(content->width(), 300);
    EXPECT_EQ(content->mapTo(&chrome, QPoint(0, 0)), QPoint(0, chrome.header()->height()));
}

// A plain widget holding a field over a list, as a panel builds its content: the list fills the
// panel below the field at every size, not the content's preferred size at the top left.
TEST(PanelChrome, ContentHoldingAListFillsThePanelAtEverySize) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* field = new QLineEdit;
    column->addWidget(field);
    auto* list = new QScrollArea;
    // Stretch 1 gives the list all the height the field leaves.
    column->addWidget(list, 1);
    PanelChrome chrome(QStringLiteral("Effects & Presets"), content);
    chrome.show();
    // Grows and then shrinks the chrome, so each size must be laid out afresh.
    for (const QSize size : {QSize(429, 444), QSize(700, 800), QSize(300, 260)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        chrome.resize(size);
        // Lets the layout apply the resize before the geometry is measured.
        QApplication::processEvents();
        const int top = chrome.header()->height();
        EXPECT_EQ(content->geometry().size(), QSize(size.width(), size.height() - top));
        EXPECT_EQ(list->width(), size.width());
        EXPECT_EQ(list->mapTo(&chrome, QPoint(0, list->height())).y(), size.height()) << "the list reaches the bottom";
    }
}

}  // namespace panel_chrome_tests
}  // namespace kavren::testing
