#pragma once

#include <functional>

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>

class QCloseEvent;

namespace kavren {

class AppState;

// The main window: titled after the editor state's project, marked while the project has unsaved
// changes, and closed only once the state has settled them.
class MainWindow final : public QMainWindow {
public:
    // Below this the dock's panels no longer fit their minimum sizes.
    static constexpr QSize kMinimumSize{1100, 700};

    explicit MainWindow(QWidget* parent = nullptr);

    // Follows the state's title and `modified` from now on; the state must outlive the window or
    // be detached by its own destruction (a closed window without a state closes at once).
    void attach(AppState& state);

    // The title as the window stores it: Qt reads "[*]" as the place of the modified mark, so one
    // in the text itself is doubled (Qt shows "[*][*]" as "[*]"). The mark leads, as the desktop's
    // own editors show it ("*Kavren VFX — …").
    static QString titleWithMark(const QString& title);

    // Runs once the window has agreed to close, before it goes: closing the main window ends the
    // editor, and what belongs to it (the floating panel windows) goes with it.
    void setWhenClosed(std::function<void()> closed) { whenClosed_ = std::move(closed); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showTitle();

    QPointer<AppState> state_;
    std::function<void()> whenClosed_;
};

}  // namespace kavren
