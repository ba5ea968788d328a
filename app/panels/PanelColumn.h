#pragma once

#include <QString>

class QColor;
class QFont;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace kavren {

// Fills `panel` with a titled frame over a column at 12 points of padding and the 12-point font,
// and returns the column for the panel's rows; the caller ends it with a stretch. The column
// scrolls vertically when the panel is shorter than its rows.
QVBoxLayout* makePanelColumn(QWidget* panel, const QString& title, int spacing);

// The widget's text in `colour`, for labels and buttons alike.
void setTextColour(QWidget* widget, const QColor& colour);

// The font at `points`, semibold when asked: the panels' headings, hints and rows.
QFont sizedFont(const QFont& base, int points, bool semibold = false);

// A word-wrapped label in that font and colour.
QLabel* panelLabel(const QString& text, int points, const QColor& colour, bool semibold = false);

}  // namespace kavren
