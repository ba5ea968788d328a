#include "app/controls/DarkAppearance.h"

#include <QApplication>
#include <QStyleFactory>

#include "app/controls/Theme.h"

namespace kavren {

QPalette darkPalette() {
    QPalette p;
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

void applyDarkAppearance() {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    QApplication::setPalette(darkPalette());
}

}  // namespace kavren
