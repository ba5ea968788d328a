#pragma once

// The project panel's fonts and colours, drawn from the editor's theme.

#include <QColor>
#include <QFont>
#include <QPalette>

namespace kavren::projectpanel {

// The application font at `pixels` device-independent pixels (the panel's sizes are points).
QFont font(int pixels, QFont::Weight weight = QFont::Normal);
// The panel's palette: theme text on the panel colour, fields on the window colour.
QPalette palette();
// A selected row's background: the accent at 18 % over the panel.
QColor selectionTint();
// The same tint laid over the panel colour, as it shows on screen.
QColor selectedRowColour();

}  // namespace kavren::projectpanel
