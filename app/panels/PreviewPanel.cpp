/*
 * The preview panel shows the transport buttons, Go to Start and Go to End buttons, and the
 * work-area line, all kept current by signals. AppState's changed signal refreshes the transport
 * when playback starts or stops. It refreshes the jump buttons and the line when the project or
 * the active composition changes. A change of shortcut bindings refreshes both, since the tips
 * name chords.
 */
#include "app/panels/PreviewPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/Theme.h"
#include "app/panels/PanelColumn.h"
#include "app/panels/TransportButtons.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"

namespace kavren {

using panelTexts::Transport;

PreviewPanel::PreviewPanel(AppState& state, ShortcutStore& shortcuts, QWidget* parent)
    : QWidget(parent), state_(state), shortcuts_(shortcuts) {
    setObjectName(QStringLiteral("previewPanel"));
    QVBoxLayout* column = makePanelColumn(this, QStringLiteral("Preview"), 10);
    // Widgets are parented to the column's content widget, which sits inside the scroll area made
    // by makePanelColumn.
    QWidget* content = column->parentWidget();
    transport_ = new TransportButtons(state_, shortcuts_, content);
    column->addWidget(transport_, 0, Qt::AlignLeft);
    auto jumpButton = [&](const QString& title, Transport which) {
        auto* button = new QPushButton(title, content);
        // With NoFocus, a click does not move keyboard focus onto the button.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, which] { runTransport(which, state_); });
        column->addWidget(button, 0, Qt::AlignLeft);
        return button;
    };
    goToStart_ = jumpButton(QStringLiteral("Go to Start"), Transport::goToStart);
    goToEnd_ = jumpButton(QStringLiteral("Go to End"), Transport::goToEnd);
    workArea_ = new QLabel(content);
    workArea_->setObjectName(QStringLiteral("workArea"));
    QFont small;
    small.setPointSizeF(11);
    workArea_->setFont(small);
    setTextColour(workArea_, Theme::dim());
    column->addWidget(workArea_);
    column->addStretch(1);

    connect(&state_, &AppState::changed, this, [this](AppState::Field field) {
        using F = AppState::Field;
        if (field == F::isPlaying) transport_->refresh();
        if (field == F::project || field == F::activeCompID) refresh();
    });
    connect(&shortcuts_, &ShortcutStore::bindingsChanged, this, [this] {
        transport_->refresh();
        refresh();
    });
    // Called once here because the connected signals only fire on later changes.
    refresh();
}

void PreviewPanel::refresh() {
    const Composition* comp = state_.activeComposition();
    // Without a composition the label is hidden; workAreaLine returns an empty string in that case
    // too.
    workArea_->setVisible(comp != nullptr);
    workArea_->setText(panelTexts::workAreaLine(comp));
    // The jump buttons pass false for playing, since only the play button's text depends on
    // playback.
    setTransportTip(goToStart_, Transport::goToStart, false, shortcuts_);
    setTransportTip(goToEnd_, Transport::goToEnd, false, shortcuts_);
}

}  // namespace kavren
