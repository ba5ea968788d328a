#pragma once

#include <optional>

#include <QString>
#include <QWidget>

#include "model/core/Uuid.h"
#include "model/project/TrackLanes.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace kavren {
class AppState;
}

namespace kavren::timeline {

// The name column's row for one lane of an expanded layer. A header lane is its group's title in
// upper case; a property lane is the track's compact editor: stopwatch, previous key, key at the
// playhead, next key, the name (drag it to scrub the value) and the value field. Every action is one
// editor-state command; the row shows what the state holds and refreshes on its signals.
class PropertyRow : public QWidget {
public:
    static constexpr int kFieldWidth = 64;
    static constexpr int kIconSize = 12;
    static constexpr int kLeading = 18;
    static constexpr int kHeaderIndent = 22;

    PropertyRow(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent = nullptr);

    QToolButton* stopwatchButton() const { return stopwatch_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* keyButton() const { return key_; }
    QToolButton* nextButton() const { return next_; }
    QLabel* nameLabel() const { return name_; }
    QLineEdit* valueField() const { return field_; }
    QString fieldKey() const { return fieldKey_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(const TrackLane& lane);
    void buildProperty(const TrackLane& lane);
    void refresh();

    AppState& state_;
    Uuid layerID_;
    std::optional<TrackProp> track_;
    QString fieldKey_;
    QToolButton* stopwatch_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* key_ = nullptr;
    QToolButton* next_ = nullptr;
    QLabel* name_ = nullptr;
    QLineEdit* field_ = nullptr;
    // The name scrub: the press's x, and whether the pointer has gone past the threshold.
    std::optional<double> pressX_;
    double pressY_ = 0;
    bool scrubbing_ = false;
};

}  // namespace kavren::timeline
