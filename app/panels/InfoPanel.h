#pragma once

#include <QWidget>

class QLabel;

namespace kavren {

class AppState;

// The "Info" panel: the active composition's name, playhead timecode, size and rate, and the
// primary layer's name, kind, position and opacity at the playhead. Read-only.
class InfoPanel : public QWidget {
    Q_OBJECT

public:
    explicit InfoPanel(AppState& state, QWidget* parent = nullptr);

    // The value labels in order: the composition's four, then the layer's four.
    QLabel* value(int row) const { return values_[row]; }
    QLabel* label(int row) const { return labels_[row]; }
    QLabel* noComposition() const { return noComposition_; }
    QWidget* layerSection() const { return layerSection_; }
    void refresh();

private:
    AppState& state_;
    QLabel* noComposition_;
    QWidget* compSection_;
    QWidget* layerSection_;
    QLabel* labels_[8];
    QLabel* values_[8];
};

}  // namespace kavren
