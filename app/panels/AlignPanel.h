#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "model/scene/Alignment.h"

class QPushButton;

namespace kavren {

class AppState;

// One button of the Align panel and the sides it hands to alignSelection.
struct AlignButton {
    QString title;
    QString help;
    std::optional<AlignSide> horizontal;
    std::optional<AlignSide> vertical;
};

// The six side buttons in rows of three (Left, Center, Right; Top, Middle, Bottom), then
// "Center in Comp".
const std::vector<AlignButton>& alignButtons();

// The Align panel: every button aligns the primary layer to the composition through the state.
class AlignPanel : public QWidget {
public:
    explicit AlignPanel(AppState& state, QWidget* parent = nullptr);

    // The buttons in the order of alignButtons().
    const std::vector<QPushButton*>& buttons() const { return buttons_; }

private:
    std::vector<QPushButton*> buttons_;
};

}  // namespace kavren
