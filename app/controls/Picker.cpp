/*
 * Wraps a combo box whose shown index always comes from `stored_`, while only user activations
 * reach `choose_` through `controlrules::handOver`.
 */
#include "app/controls/Picker.h"

#include <QSignalBlocker>

#include "app/controls/ControlRules.h"

namespace kavren {

Picker::Picker(std::function<int()> stored, std::function<void(int)> choose, QWidget* parent)
    : QComboBox(parent), stored_(std::move(stored)), choose_(std::move(choose)) {
    // activated: the user's choice only, never the index the picker shows for the store.
    connect(this, &QComboBox::activated, this, [this](int index) {
        // An index outside the entries hands over a null callback instead of `choose_`.
        controlrules::handOver(this, index >= 0 && index < count() ? choose_ : nullptr, index);
    });
}

void Picker::setEntries(const QStringList& entries) {
    // Identical entries skip the rebuild, so the current index is not reset.
    if (entries == this->entries()) return;
    {
        // Clearing and refilling move the current index; blocking hides those interim changes from
        // listeners.
        const QSignalBlocker quiet(this);
        clear();
        addItems(entries);
    }
    showStored();
}

QStringList Picker::entries() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << itemText(i);
    return out;
}

void Picker::showStored() {
    const int index = stored_ ? stored_() : -1;
    const QSignalBlocker quiet(this);
    // A stored index outside the entries shows no entry rather than a wrong one.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

}  // namespace kavren
