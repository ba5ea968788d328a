#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace kavren {

class AppState;
class ExportMeter;
class KavrenMark;

// The main window's top bar: the mark, the window title, About and the playhead's timecode in
// the accent colour, on the header colour. Repaints from the state's title and time fields.
class WorkspaceTopBar final : public QWidget {
public:
    explicit WorkspaceTopBar(AppState& state, QWidget* parent = nullptr);

    KavrenMark* mark() const { return mark_; }
    QLabel* title() const { return title_; }
    QToolButton* aboutButton() const { return about_; }
    QLabel* timecode() const { return timecode_; }

private:
    void showTitle();
    void showTime();

    QPointer<AppState> state_;
    KavrenMark* mark_;
    QLabel* title_;
    QToolButton* about_;
    QLabel* timecode_;
};

// The main window's status bar: the RAM-preview bar while a build runs, the status line, the
// export meter and the application's identifier, at 11 points on the header colour.
class WorkspaceStatusBar final : public QWidget {
public:
    static constexpr int kRamBarWidth = 120;

    explicit WorkspaceStatusBar(AppState& state, QWidget* parent = nullptr);

    QProgressBar* ramBar() const { return ramBar_; }
    QLabel* ramLabel() const { return ramLabel_; }
    QLabel* status() const { return status_; }
    ExportMeter* exportMeter() const { return meter_; }
    QLabel* identifier() const { return identifier_; }

private:
    void showRam();

    QPointer<AppState> state_;
    QProgressBar* ramBar_;
    QLabel* ramLabel_;
    QLabel* status_;
    ExportMeter* meter_;
    QLabel* identifier_;
};

}  // namespace kavren
