#pragma once

#include <QString>

class QColor;
class QVBoxLayout;
class QWidget;

namespace kavren {

// Fills `panel` with a titled frame over a column at 12 points of padding and the 12-point font,
// and returns the column for the panel's rows; the caller ends it with a stretch.
QVBoxLayout* makePanelColumn(QWidget* panel, const QString& title, int spacing);

// The widget's text in `colour`, for labels and buttons alike.
void setTextColour(QWidget* widget, const QColor& colour);

}  // namespace kavren
