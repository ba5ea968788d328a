#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace kavren {

// The two settings sheets' look: dark on the panel colour whatever the application's palette,
// and sizes in points, which are device-independent pixels.
namespace sheetStyle {

// Window and buttons on the panel colour, fields on the background colour, text light, selection amber.
QPalette palette();
// Gives the sheet the palette and paints its background.
void apply(QWidget* sheet);
// The application font at `points`, optionally semibold.
QFont font(int points, bool semibold = false);
// Sets one widget's text colour.
void setTextColour(QWidget* widget, const QColor& colour);

}  // namespace sheetStyle

}  // namespace kavren
