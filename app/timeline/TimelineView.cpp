/*
 * Assembles the timeline panel: a header with composition switches, command buttons and a zoom
 * slider, then either an empty-state label or a body. The body's scroll area holds the name column
 * beside the time column. The name head and the ruler float over the viewport's top, and a
 * horizontal scroll bar sits under the time column. onChanged repaints for playhead moves and
 * otherwise calls refresh, which rebuilds rows only when they differ. placeTimeColumn then maps
 * the scroll bar's steps onto the column's start time through span_, and the event filter
 * re-places the span or the overlays on resize.
 */
#include "app/timeline/TimelineView.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include "app/controls/Switch.h"
#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/settings/PreferencesStore.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"
#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineNameColumn.h"
#include "app/timeline/TimelineRuler.h"
#include "app/timeline/TimelineTimeColumn.h"

namespace kavren::timeline {

namespace {

using Field = EditorFields::Field;

void setWindowColour(QWidget* w, const QColor& colour) {
    // Auto-fill makes the widget paint its palette's Window colour behind its children.
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
}

}  // namespace

TimelineView::TimelineView(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("timelineView"));
    setWindowColour(this, Theme::panel());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());

    empty_ = new QLabel(QStringLiteral("No composition is open."), this);
    empty_->setContentsMargins(8, 8, 8, 8);
    empty_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette dim = empty_->palette();
    dim.setColor(QPalette::WindowText, Theme::dim());
    empty_->setPalette(dim);
    layout->addWidget(empty_, 1);

    body_ = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    scroll_ = new QScrollArea(body_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Resizable, so the rows area takes the viewport's width and the time column's width follows
    // the panel.
    scroll_->setWidgetResizable(true);
    // However short the panel, the ruler and two layer rows stay in view; the rest scrolls.
    scroll_->setMinimumHeight(kHeadHeight + 2 * kLayerRowHeight);
    auto* rowsArea = new QWidget;
    setWindowColour(rowsArea, Theme::bg());
    auto* rowsLayout = new QHBoxLayout(rowsArea);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    names_ = new NameColumn(state_, rowsArea);
    rowsLayout->addWidget(names_, 0, Qt::AlignTop);
    // Only as wide as the panel leaves it: the scroll bar below moves its window over the span, so
    // the name column never leaves the left edge. Top-aligned: a column shorter than the panel would
    // otherwise sit in its middle, away from the names.
    times_ = new TimeColumn(state_, rowsArea);
    // The filter catches the column's resizes so the scroll span is recomputed for its new width.
    times_->installEventFilter(this);
    rowsLayout->addWidget(times_, 1, Qt::AlignTop);
    scroll_->setWidget(rowsArea);
    // Children of the viewport other than the scrolled widget stay put: these two stand over the
    // rows' own blank top and cover the rows that scroll up under them.
    scroll_->viewport()->installEventFilter(this);
    head_ = new NameHead(*names_, scroll_->viewport());
    ruler_ = new TimeRuler(state_, *times_, scroll_->viewport());
    times_->setRuler(ruler_);
    // Raised so they paint above the scrolled rows area, which is also a child of the viewport.
    head_->raise();
    ruler_->raise();
    bodyLayout->addWidget(scroll_, 1);

    auto* barRow = new QHBoxLayout;
    // The left margin lines the scroll bar up under the time column.
    barRow->setContentsMargins(kNameColumnWidth, 0, 0, 0);
    hbar_ = new QScrollBar(Qt::Horizontal, body_);
    barRow->addWidget(hbar_);
    bodyLayout->addLayout(barRow);
    // Each scroll step becomes a start time through span_, which placeTimeColumn keeps current.
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int step) { times_->setStart(span_.startAt(step)); });
    layout->addWidget(body_, 1);

    connect(&state_, &AppState::changed, this, [this](Field f) { onChanged(f); });
    // The label chips and the bars take their colours from the preferences.
    connect(&state_.preferenceStore(), &PreferencesStore::dataChanged, this, [this] {
        names_->update();
        times_->update();
    });
    // Called last, so every widget it touches already exists.
    refresh();
}

QWidget* TimelineView::makeHeader() {
    auto* header = new QWidget(this);
    QFont font = header->font();
    font.setPixelSize(11);
    header->setFont(font);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);

    // Without a composition a click changes nothing, and the box shows that.
    const auto compSwitch = [&](const QString& title, bool Composition::*flag, AppState::CompSwitch which,
                                const QString& help) {
        // The first callback reads the flag through the member pointer, false without a
        // composition; the second writes it through the state.
        auto* box = new Switch(
            title,
            [this, flag] {
                const Composition* comp = state_.activeComposition();
                return comp && comp->*flag;
            },
            [this, which](bool on) { state_.setCompSwitch(which, on); }, header);
        box->setToolTip(help);
        return box;
    };
    shy_ = compSwitch(
        QStringLiteral("Shy"), &Composition::hideShy, AppState::CompSwitch::hideShy,
        QStringLiteral("Shy: hide shy layers from the timeline. Turn this off to see them again and unshy them."));
    motionBlur_ = compSwitch(
        QStringLiteral("Motion Blur"), &Composition::motionBlurEnabled, AppState::CompSwitch::motionBlur,
        QStringLiteral(
            "Motion Blur: turn composition motion blur on or off. Layers still need their own blur switch."));
    row->addWidget(shy_);
    row->addWidget(motionBlur_);

    ShortcutStore& keys = state_.shortcutStore();
    auto button = [&](const QString& title, const QString& help, CommandID command, auto run) {
        auto* b = new QPushButton(title, header);
        // The help ends in the command's chord as it is bound now.
        auto tip = [b, help, command, &keys] { b->setToolTip(Tips::text(help, command, keys)); };
        tip();
        connect(&keys, &ShortcutStore::bindingsChanged, b, tip);
        // With no focus policy a click leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, run);
        row->addWidget(b);
        return b;
    };
    marker_ = button(QStringLiteral("Marker"), QStringLiteral("Marker: drop a marker at the playhead"),
                     CommandID::addMarker, [this] { state_.addMarker(); });
    // Work In and Work Out use the snapped current time and pass nullopt for the other end, which
    // is left unchanged.
    workIn_ =
        button(QStringLiteral("Work In"), QStringLiteral("Work Area In: set the start of the preview and render range"),
               CommandID::workAreaStart, [this] { state_.setWork(state_.snappedTime(), std::nullopt); });
    workOut_ =
        button(QStringLiteral("Work Out"), QStringLiteral("Work Area Out: set the end of the preview and render range"),
               CommandID::workAreaEnd, [this] { state_.setWork(std::nullopt, state_.snappedTime()); });
    row->addStretch(1);

    const QString zoomHelp = QStringLiteral("Timeline zoom: drag to see more or less of the time ruler");
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom"), header);
    zoomLabel->setToolTip(zoomHelp);
    QPalette dim = zoomLabel->palette();
    dim.setColor(QPalette::WindowText, Theme::dim());
    zoomLabel->setPalette(dim);
    row->addWidget(zoomLabel);
    zoom_ = new QSlider(Qt::Horizontal, header);
    zoom_->setFixedWidth(120);
    // The slider counts pixels per second times kZoomScale, from 20 to 280 pixels per second, and
    // each change divides back into the state's zoom.
    zoom_->setRange(20 * kZoomScale, 280 * kZoomScale);
    zoom_->setToolTip(zoomHelp);
    connect(zoom_, &QSlider::valueChanged, this,
            [this](int value) { state_.setPixelsPerSecond(double(value) / kZoomScale); });
    row->addWidget(zoom_);
    return header;
}

void TimelineView::onChanged(Field field) {
    switch (field) {
    // A playhead move only repaints the time column and the ruler; the layout is untouched.
    case Field::currentTime:
        times_->update();
        ruler_->update();
        break;
    case Field::project:
    case Field::activeCompID:
    case Field::expandedLayerIDs:
    case Field::propertyFilter:
    case Field::pixelsPerSecond:
    case Field::primaryLayerID:
    // Fields that can change the rows, the zoom or the selection's look go through a full refresh.
    case Field::selectedLayerIDs: refresh(); break;
    default: break;
    }
}

void TimelineView::syncHeader() {
    shy_->showStored();
    motionBlur_->showStored();
    // Signals are blocked so showing the state's zoom does not write it back through
    // setPixelsPerSecond; rounding puts the slider on the nearest step.
    const QSignalBlocker quiet(zoom_);
    zoom_->setValue(int(std::lround(state_.pixelsPerSecond() * kZoomScale)));
}

void TimelineView::refresh() {
    syncHeader();
    const Composition* comp = state_.activeComposition();
    empty_->setVisible(!comp);
    body_->setVisible(comp != nullptr);
    if (!comp) return;
    std::vector<TimelineRow> rows = timelineRows(*comp, state_.expandedLayerIDs(), state_.propertyFilter());
    // laidOut_ forces the first layout even when the new rows equal the empty default, as for a
    // composition without layers. After that, equal rows keep the existing lane widgets.
    if (!laidOut_ || rows != rows_) {
        rows_ = std::move(rows);
        laidOut_ = true;
        names_->setRows(rows_);
        times_->setRows(rows_);
    }
    placeTimeColumn();
    names_->update();
    times_->update();
    ruler_->update();
}

void TimelineView::placeTimeColumn() {
    const Composition* comp = state_.activeComposition();
    const double pps = state_.pixelsPerSecond();
    span_ = timeScroll(comp ? comp->duration : 0, pps, times_->width());
    {
        // The start is kept across zoom and resize, as far as the new span allows.
        const QSignalBlocker quiet(hbar_);
        hbar_->setRange(0, span_.steps);
        hbar_->setPageStep(span_.stepsFor(times_->width(), pps));
        hbar_->setSingleStep(span_.stepsFor(20, pps));
        // Blocked signals keep setRange and setValue from sending intermediate starts; the value
        // comes from the current start and is clamped to the new range.
        hbar_->setValue(span_.stepAt(times_->start()));
    }
    // The start is read back from the clamped value, so a start past the new span's end is pulled
    // in.
    times_->setStart(span_.startAt(hbar_->value()));
}

void TimelineView::placeHeads() {
    head_->move(0, 0);
    // The ruler spans the viewport right of the name column, never with a negative width, and is
    // one head tall.
    ruler_->setGeometry(kNameColumnWidth, 0, std::max(0, scroll_->viewport()->width() - kNameColumnWidth), kHeadHeight);
}

bool TimelineView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == times_) placeTimeColumn();
        if (watched == scroll_->viewport()) placeHeads();
    }
    // The base handler's result is returned, so resizes still reach the watched widgets.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kavren::timeline
