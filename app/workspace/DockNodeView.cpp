/*
 * Shows one node of the dock tree while reusing the views of the tree it replaces. A caller
 * gathers the old group and split views into a DockPool with collect, hands that pool to each
 * setNode so matching node ids take their old view and update it in place, and then calls
 * retireRest to retire whatever no node took. Split views pass the same pool on to their own
 * children through setBox.
 */
#include "app/workspace/DockNodeView.h"

#include "app/workspace/PanelDrag.h"
#include "app/workspace/PanelGroupView.h"
#include "app/workspace/SplitDockView.h"

namespace kavren {

namespace {

// Erasing the entry means a second node with the same id finds nothing here and gets a new view,
// while a missing id returns null.
template <class View>
View* takeFrom(std::map<Uuid, View*>& views, const Uuid& id) {
    const auto it = views.find(id);
    if (it == views.end()) return nullptr;
    View* view = it->second;
    views.erase(it);
    return view;
}

}  // namespace

DockPool DockPool::collect(QWidget* root) {
    DockPool pool;
    // emplace keeps the first view found for an id and ignores later ones with the same id.
    for (PanelGroupView* view : root->findChildren<PanelGroupView*>()) pool.groups.emplace(view->group().id, view);
    for (SplitDockView* view : root->findChildren<SplitDockView*>()) pool.splits.emplace(view->id(), view);
    return pool;
}

// Only views that no setNode took are left here by now; clearing the maps after retiring stops the
// pool from retiring them a second time.
void DockPool::retireRest() {
    for (auto& [id, view] : groups) panelDrag::retire(view);
    for (auto& [id, view] : splits) panelDrag::retire(view);
    groups.clear();
    splits.clear();
}

DockNodeView::DockNodeView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), store_(store) {}

void DockNodeView::setNode(const DockNode& node, DockPool& pool) {
    QWidget* next = nullptr;
    if (const TabGroup* group = node.asGroup()) {
        PanelGroupView* view = takeFrom(pool.groups, group->id);
        if (view) {
            view->setGroup(*group);
        } else {
            view = new PanelGroupView(store_, *group, this);
        }
        next = view;
    } else if (const SplitBox* split = node.asSplit()) {
        SplitDockView* view = takeFrom(pool.splits, split->id);
        if (!view) view = new SplitDockView(store_, this);
        // Moved here before its children are placed, so none of them is placed inside itself.
        if (view->parentWidget() != this) view->setParent(this);
        view->setBox(*split, pool);
        next = view;
    }
    // A reused group view may still sit under another node's view from the old tree, so it is
    // moved here before it is shown.
    if (next->parentWidget() != this) next->setParent(this);
    // The view shown before stays a child only until a later node takes it or the pool retires it.
    if (content_ && content_ != next && content_->parentWidget() == this) content_->hide();
    content_ = next;
    // The content always fills this widget; resizeEvent keeps it that way afterwards.
    content_->setGeometry(rect());
    content_->show();
}

void DockNodeView::resizeEvent(QResizeEvent*) {
    if (content_) content_->setGeometry(rect());
}

}  // namespace kavren
