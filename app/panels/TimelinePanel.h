#pragma once

#include <functional>

#include <QWidget>

class QSplitter;

namespace kavren {

class AppState;
class WorkspaceStore;

// The "Timeline" panel: the timeline view over the graph editor in a vertical split whose divider
// the user drags. The graph editor is there only while the workspace says so, and never shorter
// than kGraphMinHeight.
class TimelinePanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGraphMinHeight = 140;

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

private:
    void refresh();

    AppState& state_;
    WorkspaceStore& workspaces_;
    QSplitter* splitter_;
    QWidget* graph_ = nullptr;
};

}  // namespace kavren
