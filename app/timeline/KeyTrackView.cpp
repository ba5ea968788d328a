#include "app/timeline/KeyTrackView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "app/timeline/LanePaint.h"
#include "app/timeline/PropertyRowRules.h"
#include "app/timeline/TimelineMetrics.h"

namespace kavren::timeline {

namespace {

// A header lane has no track; its commands are never asked for.
TrackProp trackOr(const TrackLane& lane) {
    const TrackProp* track = lane.track();
    return track ? *track : TrackProp::transform(PropID::anchorX);
}

}  // namespace

bool laneCopies(Qt::KeyboardModifiers mods) { return mods.testAnyFlags(Qt::ControlModifier | Qt::AltModifier); }

KeyTrackView::KeyTrackView(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent)
    : QWidget(parent),
      state_(state),
      layerID_(layerID),
      track_(lane.track() ? std::optional<TrackProp>(*lane.track()) : std::nullopt),
      commands_(state, layerID, trackOr(lane)),
      controller_(commands_) {
    setFixedHeight(track_ ? kPropertyRowHeight : kHeaderLaneHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // No background: the row behind the lane shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    if (track_) setToolTip(laneHelp(QString::fromStdString(lane.title)));
    connect(&state, &AppState::changed, this, [this](EditorFields::Field field) {
        using F = EditorFields::Field;
        if (field == F::project || field == F::activeCompID || field == F::currentTime || field == F::selectedKeyIDs ||
            field == F::pixelsPerSecond)
            update();
    });
}

TimeAxis KeyTrackView::axis() const {
    if (const auto* host = dynamic_cast<const TimeAxisHost*>(parentWidget())) return host->timeAxis();
    return {state_.pixelsPerSecond(), 0};
}

LaneKeys KeyTrackView::lane() const {
    LaneKeys out;
    out.pixelsPerSecond = axis().pixelsPerSecond;
    if (const auto track = commands_.storedTrack(); track && track_) out.keys = track->keyframes;
    return out;
}

void KeyTrackView::paintEvent(QPaintEvent*) {
    const Composition* comp = state_.activeComposition();
    if (!comp || !comp->layer(layerID_)) return;
    const TimeAxis mapping = axis();
    QPainter painter(this);
    // A group title's spacer carries the playhead too, so the line runs unbroken down the column.
    if (const QRectF line = playheadRect(state_.currentTime(), mapping, height()); line.intersects(QRectF(rect())))
        painter.fillRect(line, playheadColour());
    if (!track_) return;
    const LaneKeys now = lane();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const LaneDiamond& diamond : laneDiamonds(now.keys, state_.selectedKeyIDs(), mapping, width(), height())) {
        painter.setBrush(diamond.colour);
        painter.drawPolygon(diamond.shape);
    }
}

void KeyTrackView::feed(QMouseEvent* event, LaneInput::Kind kind, int clickCount) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    // The controller measures along the unscrolled span, as the model's hit test does.
    controller_.handle({.kind = kind,
                        .x = axis().spanX(event->position().x()),
                        .shift = mods.testFlag(Qt::ShiftModifier),
                        .copy = laneCopies(mods),
                        .clickCount = clickCount},
                       lane());
}

void KeyTrackView::mousePressEvent(QMouseEvent* event) {
    // The right button's press is the context menu's (contextMenuEvent).
    if (!track_ || event->button() != Qt::LeftButton) return;
    feed(event, LaneInput::Kind::press, 1);
}

// Qt sends press, release, double-click, release: the double-click is the second press of the pair.
void KeyTrackView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!track_ || event->button() != Qt::LeftButton) return;
    feed(event, LaneInput::Kind::press, 2);
}

void KeyTrackView::mouseMoveEvent(QMouseEvent* event) {
    if (!track_ || !event->buttons().testFlag(Qt::LeftButton)) return;
    feed(event, LaneInput::Kind::drag, 1);
}

void KeyTrackView::mouseReleaseEvent(QMouseEvent* event) {
    if (!track_ || event->button() != Qt::LeftButton) return;
    feed(event, LaneInput::Kind::release, 1);
}

void KeyTrackView::contextMenuEvent(QContextMenuEvent* event) {
    if (!track_ || !controller_.contextPress(axis().spanX(event->pos().x()), lane())) return;
    if (menu_) menu_->deleteLater();
    menu_ = new QMenu(this);
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    for (const LaneMenuItem& item : laneMenu()) {
        if (item.separatorBefore) menu_->addSeparator();
        // The menu is the lane's child, so the commands it runs outlive it.
        menu_->addAction(QString::fromLatin1(item.title.data(), qsizetype(item.title.size())),
                         [this, action = item.action] { runMenuAction(action, commands_); });
    }
    menu_->popup(event->globalPos());
}

}  // namespace kavren::timeline
