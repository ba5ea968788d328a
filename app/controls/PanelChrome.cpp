/*
 * Builds a panel from a fixed-height header strip and a body that holds the given content, stacked
 * vertically. The stack's body takes all the extra height. The content's alignment in the body
 * comes from `contentAlignment`, so non-expanding content sits at the top left.
 */
#include "app/controls/PanelChrome.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "app/controls/Theme.h"

namespace kavren {

namespace {

void fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without auto-fill, a child widget does not paint its palette's Window colour and shows its
    // parent through.
    widget->setAutoFillBackground(true);
}

}  // namespace

QFont PanelChrome::titleFont() {
    QFont font = QApplication::font();
    font.setPixelSize(11);  // points are device-independent pixels
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

Qt::Alignment PanelChrome::contentAlignment(const QSizePolicy& policy, Qt::Orientations layoutExpands) {
    Qt::Orientations expands = policy.expandingDirections();
    // Preferred has the grow flag, so a Preferred widget whose layout expands both ways fills the
    // body (no alignment). A Fixed widget gets AlignLeft | AlignTop.
    if ((policy.horizontalPolicy() & QSizePolicy::GrowFlag) && (layoutExpands & Qt::Horizontal))
        expands |= Qt::Horizontal;
    if ((policy.verticalPolicy() & QSizePolicy::GrowFlag) && (layoutExpands & Qt::Vertical)) expands |= Qt::Vertical;
    Qt::Alignment alignment;
    if (!(expands & Qt::Horizontal)) alignment |= Qt::AlignLeft;
    if (!(expands & Qt::Vertical)) alignment |= Qt::AlignTop;
    return alignment;
}

PanelChrome::PanelChrome(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), header_(new QWidget(this)), titleLabel_(new QLabel(title, header_)), content_(content) {
    fill(this, Theme::panel());

    fill(header_, Theme::header());
    // A fixed height keeps the header at its size hint, leaving all extra height to the body.
    header_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    titleLabel_->setTextFormat(Qt::PlainText);  // verbatim, whatever the title holds
    titleLabel_->setFont(titleFont());
    QPalette titlePalette = titleLabel_->palette();
    titlePalette.setColor(QPalette::WindowText, Theme::dim());
    titleLabel_->setPalette(titlePalette);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(10, 6, 10, 6);
    headerRow->addWidget(titleLabel_);
    // The stretch takes the spare width, keeping the title at the left.
    headerRow->addStretch(1);

    auto* body = new QWidget(this);
    fill(body, Theme::panel());
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    // With no content the body stays an empty panel-coloured area.
    if (content_) {
        // The content's own layout is passed so a plain widget holding an expanding layout is
        // treated as expanding.
        const QLayout* own = content_->layout();
        bodyLayout->addWidget(
            content_, 1,
            contentAlignment(content_->sizePolicy(), own ? own->expandingDirections() : Qt::Orientations()));
    }

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(header_);
    stack->addWidget(body, 1);
}

}  // namespace kavren
