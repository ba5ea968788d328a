#include "app/panels/TimelinePanel.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/workspace/WorkspaceStore.h"

namespace kavren {

namespace {

TimelinePanel::PaneFactory& timelineFactory() {
    static TimelinePanel::PaneFactory factory;
    return factory;
}

TimelinePanel::PaneFactory& graphFactory() {
    static TimelinePanel::PaneFactory factory;
    return factory;
}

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
    splitter_->setHandleWidth(6);
    QWidget* timeline = makePane(timelineFactory(), QStringLiteral("TIMELINE"), state_, splitter_);
    timeline->setObjectName(QStringLiteral("timelinePane"));
    splitter_->addWidget(timeline);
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
        holdGraphMinimum();
        splitter_->addWidget(graph_);
        splitter_->setCollapsible(1, false);
        // Half each to begin with, once the panel has its height; the user moves the divider from there.
        halvePending_ = true;
        halve();
    } else if (!show && graph_) {
        // Gone at once, so the timeline view takes the whole panel.
        delete graph_;
        graph_ = nullptr;
    }
}

void TimelinePanel::holdGraphMinimum() {
    if (graph_) graph_->setMinimumHeight(std::max(kGraphMinHeight, graph_->minimumSizeHint().height()));
}

void TimelinePanel::halve() {
    const int total = splitter_->height();
    // Until it shows, the panel passes through sizes the dock has not settled.
    if (!graph_ || !halvePending_ || !splitter_->isVisible() || total <= 0) return;
    halvePending_ = false;
    splitter_->setSizes({total - total / 2, total / 2});
}

bool TimelinePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == splitter_ && event->type() == QEvent::LayoutRequest) holdGraphMinimum();
    if (watched == splitter_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) halve();
    return QWidget::eventFilter(watched, event);
}

}  // namespace kavren
