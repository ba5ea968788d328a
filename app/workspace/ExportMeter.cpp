#include "app/workspace/ExportMeter.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolButton>

#include "app/export/ExportHooks.h"
#include "app/workspace/MainWindowRules.h"

namespace kavren {

ExportMeter::ExportMeter(ExportHooks& hooks, std::function<void()> cancel, QWidget* parent)
    : QWidget(parent),
      hooks_(&hooks),
      cancel_(std::move(cancel)),
      bar_(new QProgressBar),
      cancelButton_(new QToolButton) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    bar_->setRange(0, MainWindowRules::kBarSteps);
    bar_->setTextVisible(false);
    bar_->setFixedWidth(kBarWidth);
    bar_->setMaximumHeight(10);
    cancelButton_->setText(QStringLiteral("Cancel"));
    cancelButton_->setAutoRaise(true);
    cancelButton_->setToolTip(QStringLiteral("Cancel the render. The Render button works again after it stops."));
    row->addWidget(bar_);
    row->addWidget(cancelButton_);
    connect(cancelButton_, &QToolButton::clicked, this, [this] {
        if (cancel_) cancel_();
    });
    connect(&hooks, &ExportHooks::progressChanged, this, [this] { showProgress(); });
    showProgress();
}

void ExportMeter::showProgress() {
    const double progress = hooks_ ? hooks_->progress() : 0;
    const bool shows = MainWindowRules::showsExportMeter(progress);
    bar_->setValue(MainWindowRules::barValue(progress));
    bar_->setVisible(shows);
    cancelButton_->setVisible(shows);
    // Hidden, it takes no room in its row (nor the row's spacing). Without a parent it would be a
    // window of its own, which it never is meant to be.
    if (parentWidget()) setVisible(shows);
}

}  // namespace kavren
