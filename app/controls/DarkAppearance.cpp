/*
 * Builds a palette from the Theme colours and, in applyDarkAppearance, installs it together with a
 * proxy of Fusion that strokes an extra outline on check box and radio button indicators. The
 * style is set before the palette.
 */
#include "app/controls/DarkAppearance.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "app/controls/Theme.h"

namespace kavren {

QPalette darkPalette() {
    QPalette p;
    // Sets a role for every colour group at once, so the active, inactive and disabled groups
    // start out equal. The disabled overrides at the end must come after these calls, or a later
    // All call would overwrite them.
    const auto both = [&p](QPalette::ColorRole role, const QColor& colour) { p.setColor(QPalette::All, role, colour); };
    both(QPalette::Window, Theme::bg());
    both(QPalette::WindowText, Theme::text());
    both(QPalette::Base, Theme::panel());
    both(QPalette::AlternateBase, Theme::header());
    both(QPalette::Text, Theme::text());
    both(QPalette::PlaceholderText, Theme::dim());
    both(QPalette::Button, Theme::header());
    both(QPalette::ButtonText, Theme::text());
    both(QPalette::BrightText, Qt::white);
    both(QPalette::ToolTipBase, Theme::header());
    both(QPalette::ToolTipText, Theme::text());
    both(QPalette::Highlight, Theme::accent());
    both(QPalette::HighlightedText, Theme::line());
    both(QPalette::Link, Theme::accent());
    both(QPalette::Light, Theme::header().lighter(130));
    both(QPalette::Midlight, Theme::header());
    both(QPalette::Mid, Theme::panel());
    both(QPalette::Dark, Theme::line());
    both(QPalette::Shadow, Qt::black);
    // Disabled controls read as dimmed rather than vanishing into the background.
    p.setColor(QPalette::Disabled, QPalette::WindowText, Theme::dim());
    p.setColor(QPalette::Disabled, QPalette::Text, Theme::dim());
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Theme::dim());
    return p;
}

namespace {

// Fusion, with check boxes and radio buttons outlined in the secondary text colour: Fusion's own
// outline is a shade of the window colour, and on this palette an unticked box all but vanishes.
class DarkStyle final : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion instance it is given.
    explicit DarkStyle(QStyle* fusion) : QProxyStyle(fusion) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Fusion paints its indicator first, so the outline lies on top of its fill and tick
        // rather than under them.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) return;
        // The painter belongs to the caller; save and restore keep this pen, brush and render hint
        // from leaking into what is drawn next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QColor edge = Theme::dim();
        // A disabled indicator's outline is darkened further: darker(160) leaves about 1/1.6 of
        // the brightness.
        if (!(option->state & State_Enabled)) edge = edge.darker(160);
        painter->setPen(QPen(edge, 1));
        painter->setBrush(Qt::NoBrush);
        // With a 1-pixel pen centred on half-pixel lines, the stroke covers whole pixels. For a
        // 13×13 rect the box runs from 0.5 to 11.5, so the stroke fills pixels 0 to 11.
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -1.5, -1.5);
        if (element == PE_IndicatorRadioButton)
            painter->drawEllipse(box);
        else
            painter->drawRoundedRect(box, 1.5, 1.5);
        painter->restore();
    }
};

}  // namespace

void applyDarkAppearance() {
    // If Fusion cannot be created, the current style is kept, but the palette below is still
    // applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(new DarkStyle(fusion));
    QApplication::setPalette(darkPalette());
}

}  // namespace kavren
