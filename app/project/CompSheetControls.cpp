/*
 * Builds the composition sheet's controls that are bound to the draft, and keeps its
 * value-carrying pickers in step with it. Text rows and toggles read one field of the store's
 * composition draft through compsheet::shown. A user edit writes through compsheet::written and
 * setCompDraft, always replacing the whole draft.
 */
#include "app/project/CompSheetControls.h"

#include <QCheckBox>
#include <QComboBox>

#include "app/project/DialogLayout.h"
#include "app/state/AppState.h"

namespace kavren {

// The lambdas hold the store by reference, so the store must outlive the row they are stored in.
LabeledRow* compTextRow(AppState& store, const QString& title, compsheet::TextField field, const QString& help) {
    return labeled(title,
                   {[&store, field] { return compsheet::shown(store.compDraft(), field); },
                    [&store, field](const QString& text) {
                        store.setCompDraft(compsheet::written(store.compDraft(), field, text));
                    }},
                   help);
}

QCheckBox* compToggle(AppState& store, const QString& title, compsheet::Toggle toggle, const QString& help) {
    auto* box = new QCheckBox(title);
    box->setToolTip(help);
    // clicked: the user's change only, never the state the sheet shows.
    QObject::connect(box, &QCheckBox::clicked, box, [&store, toggle](bool on) {
        store.setCompDraft(compsheet::written(store.compDraft(), toggle, on));
    });
    // Shows the draft's current value from the start, so the box is right even before the sheet's
    // first refresh.
    showToggle(box, store, toggle);
    return box;
}

void showToggle(QCheckBox* box, const AppState& store, compsheet::Toggle toggle) {
    box->setChecked(compsheet::shown(store.compDraft(), toggle));
}

void fillMenu(QComboBox* picker, const std::vector<compsheet::MenuItem>& items) {
    // Only the same count, and then the same label and the same value at every position in order,
    // skip the rebuild; one differing value clears and refills the whole list.
    bool same = picker->count() == int(items.size());
    for (int i = 0; same && i < picker->count(); ++i)
        same = picker->itemText(i) == items[std::size_t(i)].label &&
               picker->itemData(i).toString() == items[std::size_t(i)].value;
    if (same) return;
    picker->clear();
    for (const compsheet::MenuItem& item : items) picker->addItem(item.label, item.value);
}

// findData gives -1 when no entry holds the value, and index -1 leaves the picker showing no
// entry.
void showMenuChoice(QComboBox* picker, const QString& value) { picker->setCurrentIndex(picker->findData(value)); }

std::optional<QString> menuValue(const QComboBox* picker, int index) {
    // A negative index, such as -1 for no current entry, or one past the last entry gives nullopt
    // instead of reading missing item data.
    if (index < 0 || index >= picker->count()) return std::nullopt;
    return picker->itemData(index).toString();
}

}  // namespace kavren
