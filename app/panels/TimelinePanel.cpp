/*
 * Builds the Timeline panel: a QSplitter holding the timeline pane and, while the workspace store
 * asks for it, a graph editor pane. Both panes come from process-wide factories, falling back to a
 * title label. The constructor and the store's showTimelineGraphChanged signal drive refresh(),
 * which adds or deletes the graph pane. The event filter on the splitter then calls arrange(),
 * which asks timelineSplit for an orientation and sizes. freshPending_ is the flag they share:
 * setSizes runs only for a newly added or newly turned graph, so a divider the user dragged stays
 * put on later resizes.
 */
#include "app/panels/TimelinePanel.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/panels/TimelineSplit.h"
#include "app/timeline/GraphEditorView.h"
#include "app/workspace/WorkspaceStore.h"

namespace kavren {

namespace {

// Function-local statics, so a factory set before a panel is built is seen by every panel built
// after it.
TimelinePanel::PaneFactory& timelineFactory() {
    static TimelinePanel::PaneFactory factory;
    return factory;
}

TimelinePanel::PaneFactory& graphFactory() {
    static TimelinePanel::PaneFactory factory;
    return factory;
}

// An empty factory, or one that returns null, gives a centred title label in the panel colours
// instead.
QWidget* makePane(const TimelinePanel::PaneFactory& factory, const QString& title, AppState& state, QWidget* parent) {
    if (factory) {
        if (QWidget* made = factory(state, parent)) return made;
    }
    auto* label = new QLabel(title, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(PanelChrome::titleFont());
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Theme::panel());
    palette.setColor(QPalette::WindowText, Theme::dim());
    label->setPalette(palette);
    return label;
}

}  // namespace

void TimelinePanel::setTimelineFactory(PaneFactory factory) { timelineFactory() = std::move(factory); }
void TimelinePanel::setGraphFactory(PaneFactory factory) { graphFactory() = std::move(factory); }

TimelinePanel::TimelinePanel(AppState& state, WorkspaceStore& workspaces, QWidget* parent)
    : QWidget(parent), state_(state), workspaces_(workspaces), splitter_(new QSplitter(Qt::Vertical, this)) {
    setObjectName(QStringLiteral("timelinePanel"));
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(timelineSplit::kHandle);
    timeline_ = makePane(timelineFactory(), QStringLiteral("TIMELINE"), state_, splitter_);
    timeline_->setObjectName(QStringLiteral("timelinePane"));
    splitter_->addWidget(timeline_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    // A pane that asks for another size posts a layout request to the splitter.
    splitter_->installEventFilter(this);
    connect(&workspaces_, &WorkspaceStore::showTimelineGraphChanged, this, [this] { refresh(); });
    refresh();
}

void TimelinePanel::refresh() {
    const bool show = workspaces_.showTimelineGraph();
    if (show && !graph_) {
        graph_ = makePane(graphFactory(), QStringLiteral("GRAPH EDITOR"), state_, splitter_);
        graph_->setObjectName(QStringLiteral("graphPane"));
        graph_->setMinimumWidth(kGraphMinWidth);
        holdGraphMinimum();
        splitter_->addWidget(graph_);
        // Index 1 is the graph, since the timeline went in first at index 0.
        splitter_->setCollapsible(1, false);
        // The split is made afresh once arrange() finds the splitter visible with a size; at this
        // point it may still be hidden, so the flag carries the request until then.
        freshPending_ = true;
        arrange();
    } else if (!show && graph_) {
        // Gone at once, so the timeline view takes the whole panel.
        delete graph_;
        graph_ = nullptr;
        // Restores the default, so a graph shown again starts under the rows; arrange() turns it
        // if the size asks.
        splitter_->setOrientation(Qt::Vertical);
    }
}

void TimelinePanel::holdGraphMinimum() {
    if (graph_) graph_->setMinimumHeight(std::max(kGraphMinHeight, graph_->minimumSizeHint().height()));
}

int TimelinePanel::graphLeastHeight(int width) const {
    if (const auto* view = qobject_cast<const timeline::GraphEditorView*>(graph_)) return view->leastHeight(width);
    return graph_->minimumSizeHint().height();
}

void TimelinePanel::arrange() {
    const QSize size = splitter_->size();
    // Until it shows, the panel passes through sizes the dock has not settled.
    if (!graph_ || !splitter_->isVisible() || size.isEmpty()) return;
    // Example: a splitter of 800×300, a timeline needing 200×150 and a graph needing 280×140. Here
    // 300−6 = 294 falls short of 150+140+24, while 794 holds 200+280+24. So the graph goes beside
    // the rows, taking max(794/3, 280) = 280, and the timeline gets 514.
    const QSize graphLeast(std::max(kGraphMinWidth, graph_->minimumSizeHint().width()),
                           std::max(kGraphMinHeight, graphLeastHeight(size.width())));
    const timelineSplit::Split split =
        timelineSplit::splitTimelinePanel(size, {timeline_->minimumSizeHint(), graphLeast});
    if (split.orientation != splitter_->orientation()) {
        splitter_->setOrientation(split.orientation);
        freshPending_ = true;
    }
    // Resizes that keep the orientation leave the user's divider where it is.
    if (!freshPending_) return;
    freshPending_ = false;
    splitter_->setSizes({split.timeline, split.graph});
}

bool TimelinePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == splitter_) {
        switch (event->type()) {
        // A pane asking for a new size may have raised its own minimum, so the floor is refreshed
        // before arranging.
        case QEvent::LayoutRequest: holdGraphMinimum(); [[fallthrough]];
        case QEvent::Resize:
        case QEvent::Show: arrange(); break;
        default: break;
        }
    }
    // Nothing is consumed: the splitter still handles each of these events itself.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kavren
