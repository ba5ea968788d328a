/*
 * Builds one fixed dark palette from the Theme colours and gives the settings sheets helpers for
 * it, for fonts and for single-widget text colours. palette() fills the Active and Inactive groups
 * alike, then gives the Disabled group its own backgrounds and darker text. apply() installs that
 * palette on a sheet. setTextColour() starts from the widget's current palette and changes only
 * its two text roles, keeping everything else the widget already had.
 */
#include "app/preferences/SheetStyle.h"

#include <QApplication>
#include <QWidget>

#include "app/controls/Theme.h"

namespace kavren::sheetStyle {

QPalette palette() {
    QPalette p;
    // Both groups get the same colours, so a sheet looks the same whether or not its window has
    // focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, Theme::panel());
        p.setColor(group, QPalette::WindowText, Theme::text());
        p.setColor(group, QPalette::Base, Theme::bg());
        p.setColor(group, QPalette::AlternateBase, Theme::header());
        p.setColor(group, QPalette::Text, Theme::text());
        p.setColor(group, QPalette::PlaceholderText, Theme::dim());
        p.setColor(group, QPalette::Button, Theme::header());
        p.setColor(group, QPalette::ButtonText, Theme::text());
        p.setColor(group, QPalette::Highlight, Theme::accent());
        p.setColor(group, QPalette::HighlightedText, Theme::bg());
        p.setColor(group, QPalette::ToolTipBase, Theme::header());
        p.setColor(group, QPalette::ToolTipText, Theme::text());
        // QColor::lighter(130) returns the header colour 30% brighter, for the highest bevel
        // shade.
        p.setColor(group, QPalette::Light, Theme::header().lighter(130));
        p.setColor(group, QPalette::Midlight, Theme::header());
        p.setColor(group, QPalette::Mid, Theme::line());
        p.setColor(group, QPalette::Dark, Theme::line());
        p.setColor(group, QPalette::Shadow, Theme::line());
    }
    // Only these three backgrounds and the three text roles below are set for Disabled; every
    // other disabled role keeps what a default QPalette holds.
    p.setColor(QPalette::Disabled, QPalette::Window, Theme::panel());
    p.setColor(QPalette::Disabled, QPalette::Base, Theme::bg());
    p.setColor(QPalette::Disabled, QPalette::Button, Theme::panel());
    // darker(140) divides the dim colour's brightness by 1.4, so disabled text sits below ordinary
    // dim text.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, Theme::dim().darker(140));
    return p;
}

void apply(QWidget* sheet) {
    sheet->setPalette(palette());
    // The palette alone does not paint the widget's own background; auto fill paints it with the
    // Window role.
    sheet->setAutoFillBackground(true);
}

QFont font(int points, bool semibold) {
    QFont f = QApplication::font();
    // setPixelSize, so `points` counts device-independent pixels rather than typographic points.
    f.setPixelSize(points);
    if (semibold) f.setWeight(QFont::DemiBold);
    return f;
}

// Both WindowText (labels) and Text (editable and item views) are set, so the colour shows
// whichever role the widget draws its text with.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

}  // namespace kavren::sheetStyle
