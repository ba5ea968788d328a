/*
 * Builds and runs the name column's row for one lane. A header lane gets a single upper-case
 * title. A property lane gets the stopwatch, the previous, key and next buttons, the scrubbable
 * name and the value field, each wired to an AppState command. Only property rows set track_, and
 * both refresh and the name's event filter return early without it, so a header row never reads
 * the state after it is built. refresh repaints icons and text from the state, once at build and
 * again on each state change to the project, the active composition, the current time or the typed
 * texts.
 */
#include "app/timeline/PropertyRow.h"

#include <cmath>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include "app/controls/ControlIcons.h"
#include "app/controls/Theme.h"
#include "app/state/AppState.h"
#include "app/timeline/PropertyRowRules.h"
#include "app/timeline/TimelineMetrics.h"

namespace kavren::timeline {

namespace {

QFont sizedFont(int pixels, QFont::Weight weight = QFont::Normal) {
    // Starting from the application font keeps its family; only the size and weight are set here.
    QFont font = QApplication::font();
    font.setPixelSize(pixels);  // points are device-independent pixels
    font.setWeight(weight);
    return font;
}

QToolButton* plainButton(QWidget* parent, const QString& help) {
    // Icon-only and borderless; NoFocus means a click leaves keyboard focus where it was, for
    // example in the value field.
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(PropertyRow::kIconSize, PropertyRow::kIconSize));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 1px; background: transparent; }"));
    button->setToolTip(help);
    return button;
}

void colourText(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // Both roles are set so the colour holds for labels and for button text alike.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

}  // namespace

PropertyRow::PropertyRow(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent)
    : QWidget(parent), state_(state), layerID_(layerID) {
    // A lane with a track is a property lane; every other lane becomes a header.
    if (lane.track())
        buildProperty(lane);
    else
        buildHeader(lane);
}

void PropertyRow::buildHeader(const TrackLane& lane) {
    setFixedHeight(kHeaderLaneHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kHeaderIndent, 0, 0, 0);
    // The title is the Header variant's name when the lane holds one, otherwise the lane's title.
    const auto* header = std::get_if<TrackLane::Header>(&lane.kind);
    auto* title = new QLabel(headerText(header ? header->name : lane.title), this);
    // Plain text, so a title containing markup characters shows exactly as typed.
    title->setTextFormat(Qt::PlainText);
    title->setFont(sizedFont(9, QFont::DemiBold));
    colourText(title, Theme::dim());
    layout->addWidget(title);
    layout->addStretch(1);
}

void PropertyRow::buildProperty(const TrackLane& lane) {
    track_ = *lane.track();
    fieldKey_ = timeline::fieldKey(layerID_, lane.id);
    const QString title = QString::fromStdString(lane.title);
    setFixedHeight(kPropertyRowHeight);

    stopwatch_ = plainButton(this, stopwatchHelp());
    previous_ = plainButton(this, QStringLiteral("Previous keyframe"));
    previous_->setArrowType(Qt::LeftArrow);
    key_ = plainButton(this, QStringLiteral("Add or remove a keyframe at the playhead"));
    next_ = plainButton(this, QStringLiteral("Next keyframe"));
    next_->setArrowType(Qt::RightArrow);
    // The arrow buttons take 8-pixel icons in place of the 12-pixel size plainButton gave them.
    for (QToolButton* arrow : {previous_, next_}) arrow->setIconSize(QSize(8, 8));

    name_ = new QLabel(title, this);
    name_->setTextFormat(Qt::PlainText);
    name_->setFont(sizedFont(10));
    colourText(name_, Theme::text());
    name_->setToolTip(scrubHelp(title));
    name_->setCursor(Qt::SizeHorCursor);
    // The filter lets this row take the label's mouse events and turn them into a scrub.
    name_->installEventFilter(this);

    field_ = new QLineEdit(this);
    field_->setFont(sizedFont(10));
    field_->setFixedWidth(kFieldWidth);
    field_->setToolTip(valueHelp(title));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kLeading, 0, 4, 0);
    layout->setSpacing(3);
    for (QWidget* item : {static_cast<QWidget*>(stopwatch_), static_cast<QWidget*>(previous_),
                          static_cast<QWidget*>(key_), static_cast<QWidget*>(next_), static_cast<QWidget*>(name_)})
        layout->addWidget(item, 0, Qt::AlignVCenter);
    layout->addSpacing(4);
    layout->addStretch(1);
    layout->addWidget(field_, 0, Qt::AlignVCenter);

    // The lambdas capture their own copy of the track rather than reading track_ when they run.
    const TrackProp track = *track_;
    // The stopwatch focuses the track before toggling it.
    connect(stopwatch_, &QToolButton::clicked, this, [this, track] {
        state_.focusTrack(track, layerID_);
        state_.toggleTrackStopwatch(track, layerID_);
    });
    connect(previous_, &QToolButton::clicked, this, [this, track] { state_.stepTrackKey(track, layerID_, -1); });
    connect(key_, &QToolButton::clicked, this, [this, track] { state_.toggleTrackKey(track, layerID_); });
    connect(next_, &QToolButton::clicked, this, [this, track] { state_.stepTrackKey(track, layerID_, 1); });
    // textEdited comes only from the user's typing, not from setText, so refresh writing the field
    // never triggers this handler.
    connect(field_, &QLineEdit::textEdited, this,
            [this, track](const QString& text) { typeTrackValue(state_, fieldKey_, track, layerID_, text); });
    connect(&state_, &AppState::changed, this, [this](EditorFields::Field field) {
        using F = EditorFields::Field;
        // Changes to any other field leave the row as it is.
        if (field == F::project || field == F::activeCompID || field == F::currentTime || field == F::fieldText)
            refresh();
    });
    // Fills the icons and the field before any signal arrives.
    refresh();
}

void PropertyRow::refresh() {
    if (!track_) return;
    const AnimProp1 anim = state_.trackAnim(*track_, layerID_);
    // The stopwatch shows on whenever the track holds at least one keyframe.
    stopwatch_->setIcon(stopwatchIcon(!anim.keyframes.empty(), kIconSize));
    // keyHere's half-frame tolerance comes from the active composition's fps.
    key_->setIcon(diamondIcon(keyHere(anim, state_.currentTime(), state_.activeComposition()), kIconSize));
    const QString shown = state_.displayNumber(fieldKey_, trackValueNow(state_, *track_, layerID_));
    // Setting the same text would move the cursor of a field being typed in.
    if (field_->text() != shown) field_->setText(shown);
}

bool PropertyRow::eventFilter(QObject* watched, QEvent* event) {
    // Events for other objects, and every event on a header row, go to the base handler.
    if (watched != name_ || !track_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Presses with other buttons are not consumed and reach the label as usual.
        if (mouse->button() != Qt::LeftButton) break;
        // Global coordinates measure the drag against the screen rather than against the label.
        pressX_ = mouse->globalPosition().x();
        pressY_ = mouse->globalPosition().y();
        scrubbing_ = false;
        // The press is consumed and only arms the gesture; no value changes until the pointer
        // moves past the threshold.
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves with no recorded left press pass through untouched.
        if (!pressX_) break;
        const double dx = mouse->globalPosition().x() - *pressX_;
        const double dy = mouse->globalPosition().y() - pressY_;
        // Until the straight-line distance reaches the threshold, motion is swallowed: dx 0.6 and
        // dy 0.6 give about 0.85, below 1. Once scrubbing starts it stays on, even if the pointer
        // returns near the press.
        if (!scrubbing_ && std::hypot(dx, dy) < kScrubThreshold) return true;
        scrubbing_ = true;
        // dx is the whole horizontal offset from the press, not a step, and vertical motion only
        // counts toward the threshold.
        scrubTrack(state_, *track_, layerID_, dx);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !pressX_) break;
        // With the press cleared, later moves fall through at the check above until a new press.
        pressX_.reset();
        // The scrub's end clears its base (and any key drag) for the next one.
        if (scrubbing_) state_.endKeyDrag();
        scrubbing_ = false;
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kavren::timeline
