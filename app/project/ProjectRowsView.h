#pragma once

#include <optional>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QWidget>

#include "app/project/ProjectEntries.h"
#include "app/state/ProjectSelection.h"

class QLineEdit;

namespace kavren {

class AppState;
class PreferencesStore;

// The project panel's table body: one painted row per entry, the inline rename field over the
// row being renamed, and the row gestures. A click selects (Shift toggles); a double-click opens
// and takes back the selection its first click made; a drag carries the row's token as plain
// text; a drop anywhere on the list files the dropped items by `projectpanel::dropTarget`.
class ProjectRowsView : public QWidget {
public:
    ProjectRowsView(AppState& store, PreferencesStore& preferences, QWidget* parent = nullptr);

    // The rows to show, from the owner's redraw; also places the rename field.
    void setEntries(std::vector<ProjectEntry> entries);
    const std::vector<ProjectEntry>& entries() const { return entries_; }
    // Shows the rename field over the row `renamingProjectID` names, holding `renameBuffer`, or
    // hides it.
    void syncRenameField();

    // A row's rectangle in this widget.
    QRect rowRect(std::size_t index) const;
    // The row whose token is `id`, if shown.
    std::optional<std::size_t> indexOf(const QString& id) const;
    QLineEdit* renameField() const { return renameField_; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A copy: the commands a gesture runs rebuild the rows while it is being handled.
    std::optional<ProjectEntry> entryAt(const QPoint& pos) const;
    void paintRow(QPainter& painter, const ProjectEntry& entry, const QRect& rect) const;
    void startDrag(const ProjectEntry& entry);

    AppState& store_;
    PreferencesStore& preferences_;
    std::vector<ProjectEntry> entries_;
    QLineEdit* renameField_;
    // The user has typed into the rename field since it opened.
    bool renameTyped_ = false;

    // The press a click or a drag starts from.
    std::optional<ProjectEntry> pressed_;
    QPoint pressPos_;
    bool pressOnChevron_ = false;
    // The selection as it was before the last click, and that click's row: a double-click on the
    // same row puts it back, so opening a row leaves the selection alone.
    ProjectSelection selectionBeforeClick_;
    QString clickedID_;
    // The release that ends a double-click is no click of its own.
    bool swallowRelease_ = false;
};

}  // namespace kavren
