/*
 * Builds one render queue row and keeps it bound to one queued item through the id in row_. The
 * codec picker and work-area switch each take a read lambda that looks the live item up in the
 * project by that id and a write lambda that sends the change to the state under the same id;
 * Render and Send also act on that id. display stores new row data and makes the picker and switch
 * re-read the project, so it must run before the controls are used and again whenever the panel
 * reuses the view for a changed item.
 */
#include "app/panels/RenderQueueRowView.h"

#include <algorithm>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/Picker.h"
#include "app/controls/Switch.h"
#include "app/controls/Theme.h"
#include "app/panels/PanelColumn.h"
#include "app/state/AppState.h"

namespace kavren {

RenderQueueRowView::RenderQueueRowView(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Theme::bg());
    setPalette(back);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    name_ = new QLabel;
    name_->setFont(sizedFont(font(), 12, true));
    path_ = new QLabel;
    path_->setFont(sizedFont(font(), 10));
    path_->setWordWrap(true);
    // At most two lines of path.
    path_->setMaximumHeight(QFontMetrics(path_->font()).lineSpacing() * 2 + 2);
    setTextColour(path_, Theme::dim());

    codec_ = new Picker(
        [this] {
            const auto& queue = state_.project().renderQueue;
            const auto item = std::ranges::find_if(queue, [this](const RenderItem& i) { return i.id == row_.id; });
            // -1 when no queued item has this id, such as before the first display or after the
            // item was removed.
            if (item == queue.end()) return -1;
            return json::caseIndex(item->codec);
        },
        [this](int index) { state_.setRenderCodec(row_.id, json::allCases<ExportCodec>()[std::size_t(index)]); });
    codec_->setEntries(renderCodecTitles());
    codec_->setToolTip(QStringLiteral("Codec: ProRes, H.264, or HEVC. You can change it until the render finishes."));
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Codec"), codec_);

    workArea_ = new Switch(
        QStringLiteral("Work area only"),
        [this] {
            const auto& queue = state_.project().renderQueue;
            const auto item = std::ranges::find_if(queue, [this](const RenderItem& i) { return i.id == row_.id; });
            // A missing item reads as off.
            return item != queue.end() && item->useWorkArea;
        },
        [this](bool on) { state_.setRenderWorkArea(row_.id, on); });
    workArea_->setToolTip(
        QStringLiteral("Work area only: render the work area, or the whole composition. Click again to switch."));

    auto* buttons = new QHBoxLayout;
    render_ = new QPushButton(QStringLiteral("Render"));
    // The id is read at click time, so a view reused for another item renders whichever item
    // display last gave it.
    connect(render_, &QPushButton::clicked, this, [this] { state_.renderQueued(row_.id); });
    send_ = new QPushButton(QStringLiteral("Send to Kavren Encoder"));
    send_->setToolTip(QStringLiteral("Send the finished movie to Kavren Encoder"));
    connect(send_, &QPushButton::clicked, this, [this] { state_.sendToEncoder(row_.id); });
    buttons->addWidget(render_);
    buttons->addWidget(send_);
    buttons->addStretch(1);

    status_ = new QLabel;
    status_->setFont(sizedFont(font(), 11));
    status_->setWordWrap(true);

    column->addWidget(name_);
    column->addWidget(path_);
    column->addLayout(form);
    column->addWidget(workArea_);
    column->addLayout(buttons);
    column->addWidget(status_);
}

void RenderQueueRowView::display(const RenderQueueRow& row) {
    row_ = row;
    name_->setText(row.name);
    path_->setText(row.outputPath);
    // The picker and switch read the project through their lambdas, not row.codecIndex or
    // row.useWorkArea.
    codec_->showStored();
    workArea_->showStored();
    render_->setEnabled(row.renderEnabled);
    render_->setToolTip(row.renderHelp);
    status_->setText(row.status);
    // Non-failed statuses fall back to the dim theme colour, undoing the failure colour when an
    // item is rendered again.
    setTextColour(status_, row.failed ? renderFailureColour() : Theme::dim());
}

}  // namespace kavren
