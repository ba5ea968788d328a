#pragma once

#include <functional>

#include <QCheckBox>

namespace kavren {

// A check box over one stored flag that always shows what the store holds. A click goes to the
// store, and then the box reads the store again: a refused click (a locked layer) never leaves the
// box ticked or cleared against the stored flag.
class Switch : public QCheckBox {
public:
    // `stored` answers the flag the store holds now; `change` hands the user's click to the store.
    // Both are called on the GUI thread only.
    Switch(const QString& title, std::function<bool()> stored, std::function<void(bool)> change,
           QWidget* parent = nullptr);

    // Shows the stored flag, without reporting a click. Owners call it on the store's change
    // signals; the box calls it itself after every click.
    void showStored();

private:
    std::function<bool()> stored_;
    std::function<void(bool)> change_;
};

}  // namespace kavren
