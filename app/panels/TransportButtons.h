#pragma once

#include <QIcon>
#include <QWidget>

#include "app/panels/PanelTexts.h"

class QAbstractButton;
class QToolButton;

namespace kavren {

class AppState;
class ShortcutStore;

// What a transport button does: play or pause, a frame step from the nearest frame, a RAM preview,
// or the playhead to 0 or to the duration. None of them stops playback; the steps and jumps do
// nothing without an active composition.
void runTransport(panelTexts::Transport button, AppState& state);

// The symbol of the play, pause and step buttons, drawn rather than loaded; `size` points square.
QIcon transportIcon(panelTexts::Transport button, bool playing, int size);

// The row of play, step back, step forward and "RAM Preview", borderless, 8 points apart, shared by
// the viewer and the preview panel. Follows `isPlaying`; tooltips are read afresh on every refresh.
class TransportButtons : public QWidget {
    Q_OBJECT

public:
    TransportButtons(AppState& state, ShortcutStore& shortcuts, QWidget* parent = nullptr);

    QToolButton* button(panelTexts::Transport which) const;
    void refresh();

private:
    AppState& state_;
    ShortcutStore& shortcuts_;
    QToolButton* buttons_[4];
};

// A borderless button of the transport rows.
QToolButton* makeFlatButton(QWidget* parent);
// The button's tooltip: the help text with the command's chord, if bound.
void setTransportTip(QAbstractButton* button, panelTexts::Transport which, bool playing,
                     const ShortcutStore& shortcuts);

}  // namespace kavren
