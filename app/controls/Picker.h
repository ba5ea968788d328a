#pragma once

#include <functional>

#include <QComboBox>
#include <QStringList>

namespace kavren {

// A picker over a fixed list of entries that always shows what the store holds. The user's choice
// goes to the store, and then the picker reads the store again, whether or not anything changed:
// a refused choice (a locked layer, a parent that would make a loop) never stays on screen.
class Picker : public QComboBox {
public:
    // `stored` answers the index of the entry the store holds now, -1 for none of them; `choose`
    // hands the user's choice to the store. Both are called on the GUI thread only.
    Picker(std::function<int()> stored, std::function<void(int)> choose, QWidget* parent = nullptr);

    // Replaces the entries, then shows the stored one; nothing when they are the same.
    void setEntries(const QStringList& entries);
    QStringList entries() const;
    // Shows the stored entry, without reporting a choice. Owners call it on the store's change
    // signals; the picker calls it itself after every choice.
    void showStored();

private:
    std::function<int()> stored_;
    std::function<void(int)> choose_;
};

}  // namespace kavren
