#pragma once

#include <QPalette>

namespace kavren {

// The editor is dark whatever the desktop's theme: the Fusion style with a palette built from the
// Theme colours, so standard controls (buttons, fields, progress bars, message boxes) match the
// panels drawn by hand; check boxes and radio buttons get an outline that shows on it.
QPalette darkPalette();

// Sets the Fusion style (outlines as above) and `darkPalette()` on the running application. Call once, after the
// QApplication is built and before any window shows.
void applyDarkAppearance();

}  // namespace kavren
