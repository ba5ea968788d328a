#include "app/controls/Switch.h"

#include <QSignalBlocker>

#include "app/controls/ControlRules.h"

namespace kavren {

Switch::Switch(const QString& title, std::function<bool()> stored, std::function<void(bool)> change, QWidget* parent)
    : QCheckBox(title, parent), stored_(std::move(stored)), change_(std::move(change)) {
    // clicked: the user's click only (mouse or Space), never the state the box shows for the store.
    connect(this, &QCheckBox::clicked, this, [this](bool on) { controlrules::handOver(this, change_, on); });
}

void Switch::showStored() {
    const bool on = stored_ && stored_();
    if (isChecked() == on) return;
    const QSignalBlocker quiet(this);
    setChecked(on);
}

}  // namespace kavren
