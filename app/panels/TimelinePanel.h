#pragma once

#include <functional>

#include <QWidget>

class QSplitter;

namespace kavren {

class AppState;
class WorkspaceStore;

// The "Timeline" panel: the timeline view over the graph editor in a split whose divider the user
// drags, the graph going beside the rows where the panel is too short for both (`timelineSplit`).
// The graph editor is there only while the workspace says so, and never shorter than
// kGraphMinHeight nor than the least height its own controls ask for.
class TimelinePanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGraphMinHeight = 140;
    // Beside the rows, still room for the three buttons and a readable curve.
    static constexpr int kGraphMinWidth = 280;

    // Makes one pane's view over the state as a child of `parent`.
    using PaneFactory = std::function<QWidget*(AppState& state, QWidget* parent)>;
    // The two panes' views; without one a pane shows its title on the panel colour. Panels made
    // earlier keep their panes.
    static void setTimelineFactory(PaneFactory factory);
    static void setGraphFactory(PaneFactory factory);

    TimelinePanel(AppState& state, WorkspaceStore& workspaces, QWidget* parent = nullptr);

    QSplitter* splitter() const { return splitter_; }
    // The graph editor while it is shown, else null.
    QWidget* graphPane() const { return graph_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // The graph pane's least height: the floor, raised to what the pane asks for at its width.
    void holdGraphMinimum();
    // The graph under or beside the rows as the panel's size asks, and nothing else: the panes'
    // needs hold still while the user picks a property and types an expression. Split afresh for a
    // graph pane just shown or turned, as soon as the panel has its size.
    void arrange();
    // The graph pane's least height at `width`, the same with or without an expression error.
    int graphLeastHeight(int width) const;

    AppState& state_;
    WorkspaceStore& workspaces_;
    QSplitter* splitter_;
    QWidget* timeline_;
    QWidget* graph_ = nullptr;
    bool freshPending_ = false;
};

}  // namespace kavren
