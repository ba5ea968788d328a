/*
 * Builds the docked view tree from the store's current layout and keeps it in step with the store.
 * Each library change rebuilds the tree through a pool that reuses the views of nodes that stay.
 * Any watched store signal queues at most one sync of the floating panels per turn of the event
 * loop. The constructor runs both steps once, so the first layout shows before any signal arrives.
 */
#include "app/workspace/DockContainer.h"

#include <QMetaObject>
#include <QPointer>

#include "app/controls/Theme.h"
#include "app/workspace/DockNodeView.h"
#include "app/workspace/FloatingPanelController.h"
#include "app/workspace/WorkspaceStore.h"

namespace kavren {

DockContainer::DockContainer(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), store_(store), root_(new DockNodeView(store, this)) {
    setObjectName(QStringLiteral("dock"));
    // The tab titles and the menu mark take the text colour in effect here.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::bg());
    palette.setColor(QPalette::WindowText, Theme::text());
    palette.setColor(QPalette::ButtonText, Theme::text());
    palette.setColor(QPalette::Button, Theme::header());
    setPalette(palette);
    // The tree is reconciled at once, while the float sync waits for the next turn of the event
    // loop.
    QObject::connect(&store_, &WorkspaceStore::libraryChanged, this, [this] {
        reconcile();
        queueFloatSync();
    });
    for (auto signal : {&WorkspaceStore::draggingChanged, &WorkspaceStore::dropAcceptedChanged,
                        &WorkspaceStore::saveNameChanged, &WorkspaceStore::showSaveWorkspaceChanged,
                        &WorkspaceStore::showTimelineGraphChanged}) {
        QObject::connect(&store_, signal, this, [this] { queueFloatSync(); });
    }
    reconcile();
    queueFloatSync();
}

void DockContainer::reconcile() {
    // The pool gathers the views now in the tree so that setNode can reuse them for nodes that
    // stay; whatever it leaves unclaimed is retired afterwards.
    DockPool pool = DockPool::collect(root_);
    root_->setNode(store_.current().root, pool);
    pool.retireRest();
}

void DockContainer::resizeEvent(QResizeEvent*) { root_->setGeometry(rect()); }

void DockContainer::queueFloatSync() {
    // Several signals in one turn set the flag only once. The queued call clears it before
    // syncing, so a signal raised during the sync queues another.
    if (syncQueued_) return;
    syncQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            syncQueued_ = false;
            store_.floats().sync();
        },
        Qt::QueuedConnection);
}

}  // namespace kavren
