/*
 * Builds the project panel's fonts, palette and selection colours from the application's defaults
 * and the editor theme. Each function returns a fresh value; the only thing they share is the
 * selection opacity, which keeps the translucent tint and the precomputed row colour in agreement.
 */
#include "app/project/ProjectPanelStyle.h"

#include <QApplication>

#include "app/controls/Theme.h"

namespace kavren::projectpanel {

namespace {

// Shared by `selectionTint` and `selectedRowColour`, so the tint drawn over the panel and the
// solid colour match.
constexpr double kSelectionOpacity = 0.18;

}  // namespace

QFont font(int pixels, QFont::Weight weight) {
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

QPalette palette() {
    QPalette p = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, Theme::panel());
        p.setColor(group, QPalette::WindowText, Theme::text());
        p.setColor(group, QPalette::Button, Theme::header());
        p.setColor(group, QPalette::ButtonText, Theme::text());
        p.setColor(group, QPalette::Base, Theme::bg());
        p.setColor(group, QPalette::Text, Theme::text());
        p.setColor(group, QPalette::PlaceholderText, Theme::dim());
        p.setColor(group, QPalette::Highlight, Theme::accent());
        p.setColor(group, QPalette::HighlightedText, Theme::bg());
    }
    // Only these two disabled roles are set; every other disabled colour stays as the application
    // palette has it.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Theme::dim());
    p.setColor(QPalette::Disabled, QPalette::WindowText, Theme::dim());
    return p;
}

QColor selectionTint() {
    QColor c = Theme::accent();
    c.setAlphaF(float(kSelectionOpacity));
    return c;
}

QColor selectedRowColour() {
    const QColor& over = Theme::accent();
    const QColor& under = Theme::panel();
    // Per channel, accent times 0.18 plus panel times 0.82: an accent red of 1.0 over a panel red
    // of 0.2 gives 0.18 + 0.164 = 0.344. The result is opaque.
    const auto mix = [](float a, float b) { return a * float(kSelectionOpacity) + b * float(1 - kSelectionOpacity); };
    return QColor::fromRgbF(mix(over.redF(), under.redF()), mix(over.greenF(), under.greenF()),
                            mix(over.blueF(), under.blueF()));
}

}  // namespace kavren::projectpanel
