#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "app/project/CompSettingsRules.h"

class QCheckBox;
class QComboBox;

namespace kavren {

class AppState;
class LabeledRow;

// The composition sheet's controls that write the draft straight through the binding rules: each
// keystroke or click reads the whole draft, changes its field and stores the draft back.
LabeledRow* compTextRow(AppState& store, const QString& title, compsheet::TextField field, const QString& help);
QCheckBox* compToggle(AppState& store, const QString& title, compsheet::Toggle toggle, const QString& help);
// Shows the toggle's draft value.
void showToggle(QCheckBox* box, const AppState& store, compsheet::Toggle toggle);

// The picker's entries become the items, each carrying its value; entries that are the items
// already are left alone, so an open picker is not rebuilt under the user.
void fillMenu(QComboBox* picker, const std::vector<compsheet::MenuItem>& items);
// Shows the entry standing for the value, or no entry when none does.
void showMenuChoice(QComboBox* picker, const QString& value);
// The value the entry at the index stands for; none outside the entries.
std::optional<QString> menuValue(const QComboBox* picker, int index);

}  // namespace kavren
