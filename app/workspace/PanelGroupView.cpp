/*
 * Builds one dock group as live widgets from a TabGroup value. There is a PanelTab for each tab, a
 * DropTarget for the bar and four more for the body's edges, and PanelBody views laid over a hint
 * label. setGroup is the entry point for each new value: it rebinds the drop targets' group id,
 * reconciles tabs and bodies against the new tab list (reusing the widgets of panels that stay and
 * retiring the rest through panelDrag), then shows or hides the strips. User actions go to
 * WorkspaceStore instead of editing group_ here, and the strips also follow the store's
 * draggingChanged signal.
 */
#include "app/workspace/PanelGroupView.h"

#include <algorithm>

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/ElidedLabel.h"
#include "app/controls/Theme.h"
#include "app/workspace/DockGeometry.h"
#include "app/workspace/PanelBody.h"
#include "app/workspace/PanelDrag.h"
#include "app/workspace/PanelGroupActions.h"
#include "app/workspace/WorkspaceStore.h"

namespace kavren {

namespace {

// The order in which strips are kept in strips_; strip() maps an edge back to its index, and
// center, which is not listed, gives null.
constexpr std::array<DockEdge, 4> kStripOrder{DockEdge::top, DockEdge::bottom, DockEdge::left, DockEdge::right};

void fill(QWidget* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

// Three short bars, the panel menu's mark, in the text colour around the dock.
QIcon menuIcon(const QColor& colour) {
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Bars 10 wide starting at x 6 and 1.2 high, at y 7, 10.5 and 14, so the mark sits near the
    // middle of the 22-square pixmap.
    for (int row = 0; row < 3; ++row) painter.drawRect(QRectF(6, 7 + row * 3.5, 10, 1.2));
    return QIcon(pixmap);
}

// Sizes in points, as the rest of the editor counts them: device-independent pixels.
QFont sizedFont(int points) {
    // Starting from the application font keeps its family and other settings; only the size
    // changes here.
    QFont font = QApplication::font();
    font.setPixelSize(points);
    return font;
}

QFont tabFont(bool front) {
    // Tabs use 11, the front one in DemiBold, so the front tab reads heavier without changing its
    // height.
    QFont font = sizedFont(11);
    font.setWeight(front ? QFont::DemiBold : QFont::Normal);
    return font;
}

}  // namespace

namespace panelGroupParts {

PanelTab::PanelTab(WorkspaceStore& store, PanelID panel, QWidget* parent)
    : QWidget(parent), store_(store), panel_(panel) {
    setObjectName(QStringLiteral("tab-") + QString::fromUtf8(json::rawValue(panel).data()));
    setFixedHeight(dock::kTabBarHeight);
    setToolTip(panelGroup::tabTip(panel));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(dock::kTabPadding, 0, dock::kTabPadding, 0);
    row->setSpacing(dock::kTabSpacing);
    title_ = new ElidedLabel(panelGroup::panelTitle(panel), this);
    close_ = new QToolButton(this);
    close_->setText(QStringLiteral("×"));
    close_->setAutoRaise(true);
    QFont closeFont = sizedFont(8);
    closeFont.setBold(true);
    close_->setFont(closeFont);
    close_->setFixedSize(14, 14);
    close_->setToolTip(panelGroup::closeTip(panel));
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addWidget(close_, 0, Qt::AlignVCenter);
    QObject::connect(close_, &QToolButton::clicked, this, [this] { panelGroup::closeTab(store_, panel_); });
    setFront(false);
}

void PanelTab::setFront(bool front) {
    title_->setFont(tabFont(front));
    // Tabs not in front paint nothing, so the bar's header colour shows through; fill() turns
    // autofill back on, so the front tab paints the panel colour.
    setAutoFillBackground(front);
    if (front) fill(this, Theme::panel());
}

void PanelTab::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms a click or a drag; the event is accepted either way, so the press
    // does not go on to the bar beneath.
    if (event->button() == Qt::LeftButton) press_ = event->position().toPoint();
    event->accept();
}

void PanelTab::mouseMoveEvent(QMouseEvent* event) {
    if (!press_ || !(event->buttons() & Qt::LeftButton)) return;
    if (!panelDrag::farEnough(*press_, event->position().toPoint())) return;
    // Cleared before run(), which blocks in the drag loop, so one press starts at most one drag
    // and the release after it is never taken as a click.
    press_.reset();
    QWidget* group = parentWidget();
    while (group && !qobject_cast<PanelGroupView*>(group)) group = group->parentWidget();
    panelDrag::run(this, store_, panel_, group ? QSizeF(group->size()) : QSizeF(size()));
}

void PanelTab::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a press that is still armed, so a press that became a drag never selects; a
    // release outside the tab does not select either.
    const bool click = press_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    press_.reset();
    // Not accepted: the release goes on to the parents, as any click would.
    event->ignore();
    if (click) panelGroup::selectTab(store_, panel_);
}

DropTarget::DropTarget(WorkspaceStore& store, DockEdge edge, QWidget* parent)
    : QWidget(parent), store_(store), edge_(edge) {
    setAcceptDrops(true);
    const std::string_view raw = json::rawValue(edge);
    // The bar is named tabBar; each strip is named strip- followed by its edge's raw value.
    setObjectName((edge == DockEdge::center ? QStringLiteral("tabBar") : QStringLiteral("strip-")) +
                  (edge == DockEdge::center ? QString() : QString::fromUtf8(raw.data(), qsizetype(raw.size()))));
}

void DropTarget::dragEnterEvent(QDragEnterEvent* event) {
    // Any text payload is accepted while hovering; whether the text names a panel is only checked
    // when the queued drop runs.
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void DropTarget::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void DropTarget::dropEvent(QDropEvent* event) {
    // take() returns false only when there is no text payload; the layout change itself runs
    // later, from the event loop.
    if (panelDrag::take(store_, event->mimeData(), groupID_, edge_)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void DropTarget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(),
                     edge_ == DockEdge::center ? Theme::header() : dock::stripColor(store_.dragging().has_value()));
}

}  // namespace panelGroupParts

using panelGroupParts::DropTarget;
using panelGroupParts::PanelTab;

PanelGroupView::PanelGroupView(WorkspaceStore& store, const TabGroup& group, QWidget* parent)
    : QWidget(parent), store_(store), group_(group) {
    setObjectName(QStringLiteral("group-") + QString::fromStdString(group.id.text()));
    fill(this, Theme::panel());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The bar is itself the center drop target; the tabs and the menu button do not take drops, so
    // a drop anywhere on the bar reaches this target.
    bar_ = new DropTarget(store, DockEdge::center, this);
    bar_->setFixedHeight(dock::kTabBarHeight);
    auto* barRow = new QHBoxLayout(bar_);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(0);
    tabsHost_ = new QWidget(bar_);
    auto* tabsRow = new QHBoxLayout(tabsHost_);
    tabsRow->setContentsMargins(0, 0, 0, 0);
    tabsRow->setSpacing(0);
    menu_ = new QToolButton(bar_);
    menu_->setObjectName(QStringLiteral("panelMenu"));
    menu_->setAutoRaise(true);
    menu_->setIcon(menuIcon(Theme::text()));
    menu_->setIconSize(QSize(22, 22));
    menu_->setFixedSize(dock::kMenuButtonWidth, dock::kTabBarHeight);
    menu_->setToolTip(QString::fromUtf8(panelGroup::kMenuTip));
    QObject::connect(menu_, &QToolButton::clicked, this, [this] { openMenu(); });
    barRow->addWidget(tabsHost_);
    // The stretch keeps the tabs packed at the left and the menu button at the right end.
    barRow->addStretch(1);
    barRow->addWidget(menu_);
    column->addWidget(bar_);

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("groupBody"));
    fill(body_, Theme::panel());
    // The body has no layout, so its resizes are caught here and layoutBody sizes its children by
    // hand.
    body_->installEventFilter(this);
    column->addWidget(body_, 1);
    hint_ = new QLabel(QString::fromUtf8(panelGroup::kEmptyHint), body_);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setFont(sizedFont(12));
    QPalette hintPalette = hint_->palette();
    hintPalette.setColor(QPalette::WindowText, Theme::dim());
    hint_->setPalette(hintPalette);
    // Created after the hint so they stack above it; bodies made later would cover them, which is
    // why updateStrips raises them while dragging.
    for (std::size_t i = 0; i < kStripOrder.size(); ++i) strips_[i] = new DropTarget(store, kStripOrder[i], body_);

    // The strips follow the store's drag state directly, without waiting for a new group value.
    QObject::connect(&store_, &WorkspaceStore::draggingChanged, this, [this] { updateStrips(); });
    setGroup(group);
}

void PanelGroupView::setGroup(const TabGroup& group) {
    group_ = group;
    // Every target gets the id, so a drop names the group by its id and never through this widget.
    bar_->setGroupID(group.id);
    for (DropTarget* strip : strips_) strip->setGroupID(group.id);
    rebuildTabs();
    showFront();
    updateStrips();
}

PanelTab* PanelGroupView::tab(PanelID panel) const {
    const auto it = tabs_.find(panel);
    return it == tabs_.end() ? nullptr : it->second;
}

PanelBody* PanelGroupView::frontBody() const {
    const auto front = panelGroup::frontPanel(group_);
    // at() cannot miss: showFront, run from setGroup, made a body for the front panel whenever
    // there is one.
    return front ? bodies_.at(*front) : nullptr;
}

QWidget* PanelGroupView::strip(DockEdge edge) const {
    const auto it = std::find(kStripOrder.begin(), kStripOrder.end(), edge);
    return it == kStripOrder.end() ? nullptr : strips_[static_cast<std::size_t>(it - kStripOrder.begin())];
}

bool PanelGroupView::eventFilter(QObject* watched, QEvent* event) {
    // The filter only watches; returning the base class's answer lets the resize reach the body as
    // usual.
    if (watched == body_ && event->type() == QEvent::Resize) layoutBody();
    return QWidget::eventFilter(watched, event);
}

// Tabs of panels that stay keep their widget (one may be the source of a drag in flight).
void PanelGroupView::rebuildTabs() {
    auto* row = static_cast<QHBoxLayout*>(tabsHost_->layout());
    // Every tab is taken out of the row, kept or not, so the loop below can add them back in the
    // group's tab order.
    for (auto it = tabs_.begin(); it != tabs_.end();) {
        if (std::find(group_.tabs.begin(), group_.tabs.end(), it->first) == group_.tabs.end()) {
            row->removeWidget(it->second);
            // A leaving tab may be the one whose mouseMoveEvent is still inside panelDrag::run, so
            // it goes through retire rather than being deleted.
            panelDrag::retire(it->second);
            it = tabs_.erase(it);
        } else {
            row->removeWidget(it->second);
            ++it;
        }
    }
    for (PanelID panel : group_.tabs) {
        // operator[] inserts a null entry for a new panel, which the next line fills. For example,
        // tabs {A, B} followed by {B, C}: A is retired, B is kept, C is made, and the row reads B,
        // C.
        PanelTab*& tab = tabs_[panel];
        if (!tab) tab = new PanelTab(store_, panel, tabsHost_);
        tab->setFront(panel == group_.selected);
        row->addWidget(tab);
        tab->show();
    }
}

void PanelGroupView::showFront() {
    const auto front = panelGroup::frontPanel(group_);
    // Bodies of panels still in the group stay alive but hidden, so switching tabs keeps each
    // view; bodies of panels that left are retired.
    for (auto it = bodies_.begin(); it != bodies_.end();) {
        if (std::find(group_.tabs.begin(), group_.tabs.end(), it->first) == group_.tabs.end()) {
            panelDrag::retire(it->second);
            it = bodies_.erase(it);
        } else {
            it->second->setVisible(front == it->first);
            ++it;
        }
    }
    // A body is made only when its panel first comes to the front, so a tab that was never shown
    // has no view.
    if (front && !bodies_.count(*front)) {
        auto* made = new PanelBody(*front, body_);
        bodies_[*front] = made;
        made->show();
    }
    // The hint reads the store's whole current layout, not just this group: it shows only when
    // some panel is open somewhere that could be dragged here.
    hint_->setVisible(panelGroup::showsEmptyHint(group_, store_.current()));
    // Run now so that a body made just above gets the full rect at once, without waiting for a
    // resize.
    layoutBody();
}

void PanelGroupView::updateStrips() {
    const bool dragging = store_.dragging().has_value();
    for (DropTarget* strip : strips_) {
        strip->setVisible(dragging);
        if (dragging) strip->raise();  // in stacking order: the right strip ends in front
        strip->update();
    }
}

void PanelGroupView::layoutBody() {
    const QRect all = body_->rect();
    // The hint, every body and the strips are all placed by hand over the body's rect; each
    // strip's rect comes from dock::stripRect for its edge.
    hint_->setGeometry(all);
    for (auto& [panel, made] : bodies_) made->setGeometry(all);
    for (DropTarget* strip : strips_) strip->setGeometry(dock::stripRect(strip->edge(), all.size()));
}

void PanelGroupView::openMenu() {
    // No parent, and the chosen action runs queued: it may retire this group, which must not happen
    // while the menu's own loop is still on the stack.
    const std::unique_ptr<QMenu> menu = makeMenu();
    // Opens just below the menu button's bottom-left corner; exec blocks until the menu closes,
    // and then the unique_ptr deletes the menu.
    menu->exec(menu_->mapToGlobal(QPoint(0, menu_->height())));
}

std::unique_ptr<QMenu> PanelGroupView::makeMenu() const {
    auto menu = std::make_unique<QMenu>();
    // A top-level window: it inherits nothing of the dock's colours, so it gets them here.
    QPalette colours = menu->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        colours.setColor(role, Theme::header());
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colours.setColor(role, Theme::text());
    }
    colours.setColor(QPalette::Highlight, Theme::accent());
    colours.setColor(QPalette::HighlightedText, Theme::bg());
    menu->setPalette(colours);
    menu->setToolTipsVisible(true);
    // Values are captured now rather than this: the queued action runs after the menu is gone, and
    // possibly after this group view has been retired.
    const PanelID selected = group_.selected;
    WorkspaceStore* store = &store_;
    // Undocked, the panel keeps the size it has here: the group's, tab bar and body alike.
    const QSizeF groupSize = size();
    for (const panelGroup::MenuItem& item : panelGroup::menuItems(selected, store_.showTimelineGraph())) {
        QAction* action = menu->addAction(item.title);
        action->setToolTip(item.tip);
        const panelGroup::MenuAction what = item.action;
        // The store is the context object, so the queued call is tied to the store's lifetime
        // rather than this view's.
        QObject::connect(
            action, &QAction::triggered, store,
            [store, selected, what, groupSize] { panelGroup::runMenuAction(*store, selected, what, groupSize); },
            Qt::QueuedConnection);
    }
    return menu;
}

}  // namespace kavren
