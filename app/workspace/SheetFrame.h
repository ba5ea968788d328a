#pragma once

#include <initializer_list>

#include <QColor>
#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kavren {

// The frame every small sheet shares: a column of rows 12 points apart, padded on all sides, on a
// fixed width (height from the content) over one background colour, and a row of buttons at the
// bottom right whose confirming button answers Return.
namespace SheetFrame {

inline constexpr int kSpacing = 12;

// Gives the dialog its width, padding and background and returns its column.
QVBoxLayout* column(QDialog& dialog, int width, int padding, const QColor& background);
// Once the rows are in: the height the content needs at the fixed width, and no other.
void fixHeight(QDialog& dialog);
// The sheet's title row: the system font at 16 points, semibold.
QLabel* title(const QString& text);
// A button of the bottom row; the confirming one is the dialog's default, so Return presses it,
// and no other button takes Return from it.
QPushButton* button(const QString& text, const QString& tip, bool confirming);
// The bottom row: a flexible space, then the buttons in order.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

}  // namespace SheetFrame

}  // namespace kavren
