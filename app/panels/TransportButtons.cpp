/*
 * Runs and draws the transport controls. runTransport maps each button onto one AppState call.
 * transportIcon paints the play, pause and step symbols into a transparent pixmap.
 * TransportButtons lays out the fixed row in kRow order, wiring each click to runTransport.
 * refresh() redraws the icons and tooltips from isPlaying and the shortcut store; ViewerPanel
 * calls it again when either changes.
 */
#include "app/panels/TransportButtons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/state/AppState.h"

namespace kavren {

using panelTexts::Transport;

void runTransport(Transport button, AppState& state) {
    switch (button) {
    case Transport::play: state.togglePlayback(); return;
    case Transport::stepBack: state.step(-1); return;
    case Transport::stepForward: state.step(1); return;
    case Transport::ramPreview: state.ramPreview(); return;
    case Transport::goToStart: state.setCurrentTime(0); return;
    // Without an active composition the playhead goes to 0, as Go To Start does.
    case Transport::goToEnd: {
        const Composition* comp = state.activeComposition();
        state.setCurrentTime(comp ? comp->duration : 0);
        return;
    }
    }
}

QIcon transportIcon(Transport button, bool playing, int size) {
    // A fixed 2× device pixel ratio, so a 14-point icon is a 28-pixel pixmap that keeps its detail
    // on a 2× screen.
    const qreal dpr = 2;
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::text());
    const qreal s = size;
    // Each triangle spans 0.18 to 0.82 of the height, with its tip at mid height; `left` and
    // `right` bound it across, and the tip sits on the side it points to.
    auto triangle = [&](qreal left, qreal right, bool pointsRight) {
        QPainterPath path;
        const qreal tip = pointsRight ? right : left;
        const qreal base = pointsRight ? left : right;
        path.moveTo(base, s * 0.18);
        path.lineTo(tip, s * 0.5);
        path.lineTo(base, s * 0.82);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (button) {
    case Transport::play:
        if (playing) {
            p.drawRect(QRectF(s * 0.24, s * 0.18, s * 0.18, s * 0.64));
            p.drawRect(QRectF(s * 0.58, s * 0.18, s * 0.18, s * 0.64));
        } else {
            triangle(s * 0.24, s * 0.84, true);
        }
        break;
    case Transport::stepBack:
        p.drawRect(QRectF(s * 0.16, s * 0.18, s * 0.12, s * 0.64));
        // The bar ends at 0.28 and the tip starts at 0.32, a gap of 0.04 of the size; step forward
        // mirrors this on the right.
        triangle(s * 0.32, s * 0.84, false);
        break;
    case Transport::stepForward:
        triangle(s * 0.16, s * 0.68, true);
        p.drawRect(QRectF(s * 0.72, s * 0.18, s * 0.12, s * 0.64));
        break;
    // RAM Preview and the two jumps get a blank, transparent icon.
    default: break;
    }
    return QIcon(pixmap);
}

QToolButton* makeFlatButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void setTransportTip(QAbstractButton* button, Transport which, bool playing, const ShortcutStore& shortcuts) {
    button->setToolTip(
        Tips::text(panelTexts::transportHelp(which, playing), panelTexts::transportCommand(which), shortcuts));
}

namespace {

constexpr Transport kRow[4] = {Transport::play, Transport::stepBack, Transport::stepForward, Transport::ramPreview};
constexpr int kIconSize = 14;

}  // namespace

TransportButtons::TransportButtons(AppState& state, ShortcutStore& shortcuts, QWidget* parent)
    : QWidget(parent), state_(state), shortcuts_(shortcuts) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        QToolButton* button = makeFlatButton(this);
        const Transport which = kRow[i];
        button->setObjectName(QStringLiteral("transport-%1").arg(i));
        // RAM Preview is a text button; the others take icons, which are set in refresh().
        if (which == Transport::ramPreview) {
            button->setText(QStringLiteral("RAM Preview"));
        } else {
            button->setIconSize(QSize(kIconSize, kIconSize));
        }
        connect(button, &QToolButton::clicked, this, [this, which] { runTransport(which, state_); });
        row->addWidget(button);
        buttons_[i] = button;
    }
    refresh();
}

// Go To Start and Go To End are not in the row, so asking for them gives null.
QToolButton* TransportButtons::button(Transport which) const {
    for (int i = 0; i < 4; ++i)
        if (kRow[i] == which) return buttons_[i];
    return nullptr;
}

void TransportButtons::refresh() {
    const bool playing = state_.isPlaying();
    for (int i = 0; i < 4; ++i) {
        // Every tooltip is reset, not only the play button's, so chords rebound in the shortcut
        // store show up.
        if (kRow[i] != Transport::ramPreview) buttons_[i]->setIcon(transportIcon(kRow[i], playing, kIconSize));
        setTransportTip(buttons_[i], kRow[i], playing, shortcuts_);
    }
}

}  // namespace kavren
