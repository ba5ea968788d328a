/*
 * Builds the main window's two bars as widgets that update themselves. Each constructor styles its
 * children through small palette and font helpers, lays them out in one row, subscribes to
 * AppState::changed and fills itself once. Updates go through showTitle, showTime and showRam,
 * which read the state only while the guarded pointer to it is still set. A bar that outlives its
 * state therefore keeps its last text.
 */
#include "app/workspace/WorkspaceBars.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "app/controls/KavrenMark.h"
#include "app/controls/Theme.h"
#include "app/state/AppState.h"
#include "app/state/EncoderHandoff.h"
#include "app/workspace/ExportMeter.h"
#include "app/workspace/MainWindowRules.h"

namespace kavren {

namespace {

void paintBackground(QWidget& bar, const QColor& colour) {
    QPalette palette = bar.palette();
    palette.setColor(QPalette::Window, colour);
    bar.setPalette(palette);
    // A plain QWidget leaves its background unpainted unless this is set, so the Window colour
    // would not show.
    bar.setAutoFillBackground(true);
}

void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    // ButtonText covers the tool button and WindowText the labels.
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}

QFont barFont(double points, QFont::Weight weight) {
    QFont f;
    f.setPointSizeF(points);
    f.setWeight(weight);
    return f;
}

}  // namespace

WorkspaceTopBar::WorkspaceTopBar(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(&state),
      mark_(new KavrenMark(22)),
      title_(new QLabel),
      about_(new QToolButton),
      timecode_(new QLabel) {
    paintBackground(*this, Theme::header());
    // The children are made without a parent; adding them to this row layout reparents them to the
    // bar.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);

    title_->setFont(barFont(12, QFont::Medium));
    setTextColour(*title_, Theme::text());
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(false);
    // A long title gives way to the bar's other items rather than widening the window.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    about_->setText(QStringLiteral("About"));
    about_->setToolTip(QStringLiteral("About Kavren VFX"));
    about_->setAutoRaise(true);
    setTextColour(*about_, Theme::text());

    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(13);
    mono.setWeight(QFont::Medium);
    timecode_->setObjectName(QStringLiteral("timecode"));
    timecode_->setFont(mono);
    setTextColour(*timecode_, Theme::accent());

    row->addWidget(mark_, 0, Qt::AlignVCenter);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    row->addWidget(about_, 0, Qt::AlignVCenter);
    row->addWidget(timecode_, 0, Qt::AlignVCenter);

    connect(about_, &QToolButton::clicked, this, [this] {
        if (state_) state_->setShowAbout(true);
    });
    // Connected with this as context, so the slot goes with the bar. The timecode depends on the
    // active composition, so a project or composition change refreshes both labels, while a time
    // change refreshes only the timecode.
    connect(&state, &AppState::changed, this, [this](AppState::Field field) {
        using F = AppState::Field;
        if (field == F::project || field == F::activeCompID) {
            showTitle();
            showTime();
        } else if (field == F::currentTime) {
            showTime();
        }
    });
    // The signal reports only later changes, so the first texts are set here.
    showTitle();
    showTime();
}

void WorkspaceTopBar::showTitle() {
    if (state_) title_->setText(state_->windowTitle());
}

void WorkspaceTopBar::showTime() {
    if (state_) timecode_->setText(MainWindowRules::timecode(state_->activeComposition(), state_->currentTime()));
}

WorkspaceStatusBar::WorkspaceStatusBar(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(&state),
      ramBar_(new QProgressBar),
      ramLabel_(new QLabel(QStringLiteral("Caching preview"))),
      status_(new QLabel),
      meter_(nullptr),
      identifier_(new QLabel(QString::fromLatin1(kApplicationID))) {
    paintBackground(*this, Theme::header());
    setFont(barFont(11, QFont::Normal));
    setTextColour(*this, Theme::text());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);

    ramBar_->setRange(0, MainWindowRules::kBarSteps);
    ramBar_->setTextVisible(false);
    ramBar_->setFixedWidth(kRamBarWidth);
    ramBar_->setMaximumHeight(10);
    status_->setTextFormat(Qt::PlainText);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextColour(*identifier_, Theme::dim());
    // The meter is built in the body rather than the initialiser list: its cancel callback
    // captures this and goes through the guarded state_, so a cancel after the state is gone does
    // nothing.
    meter_ = new ExportMeter(
        state.hooks(),
        [this] {
            if (state_) state_->hooks().setCancelled(true);
        },
        this);
    // Object names let these children be found with findChild.
    ramBar_->setObjectName(QStringLiteral("ramBar"));
    status_->setObjectName(QStringLiteral("status"));
    meter_->bar()->setObjectName(QStringLiteral("exportBar"));

    row->addWidget(ramBar_);
    row->addWidget(ramLabel_);
    row->addWidget(status_, 1);
    row->addWidget(meter_);
    row->addWidget(identifier_);

    connect(&state, &AppState::changed, this, [this](AppState::Field field) {
        if (field == AppState::Field::status && state_) status_->setText(state_->status());
        if (field == AppState::Field::ramProgress) showRam();
    });
    status_->setText(state.status());
    showRam();
}

void WorkspaceStatusBar::showRam() {
    // With no state the progress is empty. The value falls back to 0, so the bar still gets a
    // value while hidden, and the bar and its label always show or hide together.
    const std::optional<double> progress = state_ ? state_->ramProgress() : std::nullopt;
    const bool shows = MainWindowRules::showsRamBar(progress);
    ramBar_->setValue(MainWindowRules::barValue(progress.value_or(0)));
    ramBar_->setVisible(shows);
    ramLabel_->setVisible(shows);
}

}  // namespace kavren
