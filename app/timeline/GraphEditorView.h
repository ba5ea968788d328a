#pragma once

// The graph editor under the timeline: the shown track's value over the whole composition as a
// curve with its keys as squares, three interpolation buttons and the track's expression.

#include <optional>
#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

#include "app/timeline/GraphEditorLayout.h"
#include "model/animation/AnimProp.h"
#include "model/core/Uuid.h"
#include "model/project/Tracks.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kavren {
class AppState;
}

namespace kavren::timeline {

class GraphArea;

// Reads the state at every redraw and keeps nothing of the document; every action is one state
// command. Holds the state by reference: it must outlive the view.
class GraphEditorView : public QWidget {
    Q_OBJECT

public:
    static QString hintText();
    static QString placeholderText();
    // The expression's error line.
    static QColor errorColour();

    explicit GraphEditorView(AppState& state, QWidget* parent = nullptr);
    ~GraphEditorView() override;

    QLabel* titleLabel() const { return title_; }
    QWidget* graphArea() const;
    QPushButton* button(KeyInterpolation mode) const;
    QLineEdit* expressionField() const { return expression_; }
    QLabel* errorLine() const { return error_; }
    QLabel* hintLabel() const { return hint_; }
    QWidget* buttonRow() const { return buttonRow_; }

    // Tall enough for every control and the error line's room over a squeezed graph area, and for
    // the hint, at `width`: the same whichever of them shows and whether an error does, so that
    // what reads it holds still as the user picks a property and types.
    int leastHeight(int width) const;
    // The least height at the view's own width, and room for the buttons side by side.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    GraphEditorParts parts() const;
    void place();
    // Shows the track's stored expression; a field being typed in keeps its text unless `force`.
    void showExpression(bool force);

    AppState& state_;
    QLabel* title_;
    GraphArea* area_;
    QWidget* buttonRow_;
    QPushButton* buttons_[3];
    QLineEdit* expression_;
    QLabel* error_;
    QLabel* hint_;
    std::vector<QWidget*> graphItems_;
    // What the expression field speaks for: when the shown track changes, the field follows it even
    // while focused, or the next keystroke would write into the new track.
    std::optional<Uuid> fieldLayer_;
    std::optional<TrackProp> fieldTrack_;
};

}  // namespace kavren::timeline
