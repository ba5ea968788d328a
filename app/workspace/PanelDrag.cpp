/*
 * Carries a panel through a platform drag as its raw value in plain text. File-level state counts
 * the run() calls still inside the drag loop and holds widgets whose deletion must wait. run()
 * marks the drag in the store, blocks in QDrag::exec, flushes the waiting widgets once no drag
 * loop is left, and queues finishDrag. take() on the drop side queues the store's acceptDrop, so
 * the layout changes only after the drop event has returned.
 */
#include "app/workspace/PanelDrag.h"

#include <vector>

#include <QApplication>
#include <QDrag>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include "app/workspace/WorkspaceStore.h"

namespace kavren::panelDrag {

namespace {

// Counts the run() calls currently inside exec; retired widgets wait in pending() until this is
// back at 0.
int flights = 0;
std::vector<QPointer<QWidget>>& pending() {
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

QString rawText(PanelID panel) {
    const std::string_view raw = json::rawValue(panel);
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

}  // namespace

std::optional<PanelID> panelFromText(const QString& text) { return json::enumFromRaw<PanelID>(text.toStdString()); }

bool take(WorkspaceStore& store, const QMimeData* data, const Uuid& groupID, DockEdge edge) {
    if (!data || !data->hasText()) return false;
    store.setDropAccepted(true);
    const QString text = data->text();
    // The store outlives every view; the group may not, so only its id travels.
    QMetaObject::invokeMethod(
        &store,
        [&store, text, groupID, edge] {
            if (const auto panel = panelFromText(text)) store.acceptDrop(*panel, groupID, edge);
        },
        Qt::QueuedConnection);
    return true;
}

void run(QWidget* source, WorkspaceStore& store, PanelID panel, QSizeF size) {
    store.beginDrag(panel, size);
    auto* data = new QMimeData;
    data->setText(rawText(panel));
    QPointer<QDrag> drag = new QDrag(source);
    drag->setMimeData(data);
    ++flights;
    drag->exec(Qt::MoveAction);
    --flights;
    // Held through QPointer: if the drag object is already gone when exec returns, nothing is
    // deleted here.
    if (drag) drag->deleteLater();
    if (flights == 0) {
        for (const QPointer<QWidget>& widget : pending()) {
            if (widget) widget->deleteLater();
        }
        pending().clear();
    }
    QMetaObject::invokeMethod(
        &store, [&store] { store.finishDrag(); }, Qt::QueuedConnection);
}

bool farEnough(QPoint press, QPoint now) {
    return (now - press).manhattanLength() >= QApplication::startDragDistance();
}

bool inFlight() { return flights > 0; }

void retire(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    if (flights == 0) {
        widget->deleteLater();
        return;
    }
    // Detached so that deleting its old parent does not take the widget with it while the drag
    // loop may still be using it.
    widget->setParent(nullptr);
    pending().emplace_back(widget);
}

}  // namespace kavren::panelDrag
