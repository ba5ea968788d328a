#pragma once

#include <vector>

#include <QWidget>

#include "app/state/EditTool.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace kavren {

class AppState;
class FrameArea;
class PreferencesStore;
class ShortcutStore;
class TransportButtons;

// The "Composition" panel: the transport row (play, steps, RAM preview, resolution, readout), the
// tool row and the frame area. Every control makes one call on the editor state and the panel
// repaints from its change signals.
class ViewerPanel : public QWidget {
    Q_OBJECT

public:
    ViewerPanel(AppState& state, PreferencesStore& preferences, ShortcutStore& shortcuts, QWidget* parent = nullptr);

    TransportButtons* transport() const { return transport_; }
    QComboBox* resolution() const { return resolution_; }
    QLabel* readout() const { return readout_; }
    QToolButton* toolButton(EditTool tool) const { return tools_[std::size_t(tool)]; }
    FrameArea* frameArea() const { return frame_; }

private:
    void refreshReadout();
    void refreshResolution();
    void refreshTools();

    AppState& state_;
    ShortcutStore& shortcuts_;
    TransportButtons* transport_;
    QComboBox* resolution_;
    QLabel* readout_;
    std::vector<QToolButton*> tools_;
    FrameArea* frame_;
};

}  // namespace kavren
