#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

class QProgressBar;
class QToolButton;

namespace kavren {

class ExportHooks;

// The status bar's render meter: a 140-point progress bar and a borderless Cancel button, shown
// only while an export is between its first and last frame. It redraws on the hooks' progress and
// keeps nothing of its own; Cancel runs `cancel`, which only asks the export to stop.
class ExportMeter final : public QWidget {
public:
    static constexpr int kBarWidth = 140;

    ExportMeter(ExportHooks& hooks, std::function<void()> cancel, QWidget* parent = nullptr);

    QProgressBar* bar() const { return bar_; }
    QToolButton* cancelButton() const { return cancelButton_; }

private:
    void showProgress();

    QPointer<ExportHooks> hooks_;
    std::function<void()> cancel_;
    QProgressBar* bar_;
    QToolButton* cancelButton_;
};

}  // namespace kavren
