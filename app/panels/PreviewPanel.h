#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace kavren {

class AppState;
class ShortcutStore;
class TransportButtons;

// The "Preview" panel: play, the frame steps and RAM preview, "Go to Start" and "Go to End", and
// the active composition's work area as two timecodes.
class PreviewPanel : public QWidget {
    Q_OBJECT

public:
    PreviewPanel(AppState& state, ShortcutStore& shortcuts, QWidget* parent = nullptr);

    TransportButtons* transport() const { return transport_; }
    QPushButton* goToStart() const { return goToStart_; }
    QPushButton* goToEnd() const { return goToEnd_; }
    QLabel* workArea() const { return workArea_; }

private:
    void refresh();

    AppState& state_;
    ShortcutStore& shortcuts_;
    TransportButtons* transport_;
    QPushButton* goToStart_;
    QPushButton* goToEnd_;
    QLabel* workArea_;
};

}  // namespace kavren
