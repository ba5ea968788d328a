#pragma once

#include <QObject>

namespace kavren {

// The link between a running export and the interface: the interface sets `cancelled`, the export
// reads it before each frame and writes `progress` (frames appended over frames to write) after each
// one. Every change is announced; setting a field to the value it already has announces nothing.
//
// The export never resets the fields: whoever starts an export calls `reset()` first. Lives on the
// thread that drives the export; no locks.
class ExportHooks : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool cancelled READ cancelled WRITE setCancelled NOTIFY cancelledChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    explicit ExportHooks(QObject* parent = nullptr);

    bool cancelled() const { return cancelled_; }
    void setCancelled(bool cancelled);

    double progress() const { return progress_; }
    // Held to [0, 1]; a NaN counts as 0.
    void setProgress(double progress);

    // Not cancelled, progress 0: the state before an export starts.
    void reset();

Q_SIGNALS:
    void cancelledChanged(bool cancelled);
    void progressChanged(double progress);

private:
    bool cancelled_ = false;
    double progress_ = 0;
};

}  // namespace kavren
