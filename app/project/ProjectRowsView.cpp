/*
 * Paints the project panel's rows and turns mouse, menu and drag events into commands on the
 * editor state. `setEntries` stores the rows, sizes the widget and places the rename field, and
 * `paintEvent` draws only the rows the damaged rectangle touches. A press records its row and
 * whether it hit the chevron. A move past the drag distance starts a drag, while a release on the
 * same row toggles the folder or selects. A double-click puts back the selection its first click
 * made, then opens. Handlers work on copies of entries, since the commands they run rebuild the
 * rows.
 */
#include "app/project/ProjectRowsView.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "app/controls/ColorWell.h"
#include "app/controls/Theme.h"
#include "app/project/ProjectPanelActions.h"
#include "app/project/ProjectPanelRules.h"
#include "app/project/ProjectPanelStyle.h"
#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"

namespace kavren {

using namespace projectpanel;

namespace {

constexpr int kNameFont = 12;
constexpr int kCellFont = 11;
constexpr int kCellGap = 6;  // kept clear at a cell's right, so cut text does not touch the next

// The open chevron is a downward V 8 pixels wide about `middle`; the closed one points right, from
// `left + 2` to `left + 6`, 8 pixels tall. Both fit in `kChevronWidth`.
void drawChevron(QPainter& painter, int left, int middle, bool open) {
    QPainterPath path;
    if (open) {
        path.moveTo(left, middle - 2);
        path.lineTo(left + 4, middle + 2);
        path.lineTo(left + 8, middle - 2);
    } else {
        path.moveTo(left + 2, middle - 4);
        path.lineTo(left + 6, middle);
        path.lineTo(left + 2, middle + 4);
    }
    painter.setPen(QPen(Theme::text(), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

}  // namespace

ProjectRowsView::ProjectRowsView(AppState& store, PreferencesStore& preferences, QWidget* parent)
    : QWidget(parent), store_(store), preferences_(preferences), renameField_(new QLineEdit(this)) {
    setAcceptDrops(true);
    // This holds because `paintEvent` fills its whole damaged rectangle with the panel colour
    // before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    renameField_->setPlaceholderText(QStringLiteral("Name"));
    renameField_->setToolTip(renameHelp);
    renameField_->setFont(projectpanel::font(kCellFont));
    renameField_->hide();
    // `textEdited` fires for the user's edits only, not for the `setText` in `syncRenameField`, so
    // `renameTyped_` means real typing.
    connect(renameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        renameTyped_ = true;
        store_.setRenameBuffer(text);
    });
    connect(renameField_, &QLineEdit::returnPressed, this, [this] { store_.commitRename(); });
}

void ProjectRowsView::setEntries(std::vector<ProjectEntry> entries) {
    entries_ = std::move(entries);
    // An empty list is tall enough for the empty text with the 10-pixel margins `paintEvent` uses.
    // Otherwise the list is 22 pixels per row, e.g. 5 rows give 110.
    const int height = entries_.empty() ? 2 * 10 + QFontMetrics(projectpanel::font(kCellFont)).height()
                                        : int(entries_.size()) * kRowHeight;
    // The list is never narrower than 760 pixels, even when the columns add up to less.
    setMinimumSize(std::max(tableWidth(), kMinListWidth), height);
    updateGeometry();
    syncRenameField();
    update();
}

void ProjectRowsView::syncRenameField() {
    const std::optional<QString>& renaming = store_.renamingProjectID();
    // With no rename going on, or with the renamed row not among the shown entries, the field is
    // hidden.
    const std::optional<std::size_t> index = renaming ? indexOf(*renaming) : std::nullopt;
    if (!index) {
        renameField_->hide();
        return;
    }
    const NameCell cell = nameCell(entries_[*index]);
    const QRect row = rowRect(*index);
    // The field covers the painted name, which `paintRow` leaves out while renaming. It runs from
    // the name's text start to the end of the name column less the cell gap, and sits 1 pixel
    // inside the row's top and bottom.
    renameField_->setGeometry(cell.textLeft, row.top() + 1, cell.textRight - cell.textLeft - kCellGap,
                              row.height() - 2);
    // Read before `show`, so a freshly opened field starts with `renameTyped_` cleared.
    const bool opening = !renameField_->isVisible();
    if (opening) renameTyped_ = false;
    // The field is compared with the buffer first, so a buffer that already matches the field is
    // not written back over it.
    if (renameField_->text() != store_.renameBuffer()) renameField_->setText(store_.renameBuffer());
    if (opening) {
        renameField_->show();
        renameField_->setFocus(Qt::OtherFocusReason);
    }
    // Until the user types, the whole name is selected, ready to be typed over: also when the name
    // arrives after the field opened (the menu's Rename sets the row first, then the name).
    if (!renameTyped_) renameField_->selectAll();
}

// Rows span the full width, stacked 22 pixels apart: index 3 starts at y 66.
QRect ProjectRowsView::rowRect(std::size_t index) const { return {0, int(index) * kRowHeight, width(), kRowHeight}; }

// This is a linear search that yields the first row with that token.
std::optional<std::size_t> ProjectRowsView::indexOf(const QString& id) const {
    auto it = std::ranges::find(entries_, id, &ProjectEntry::id);
    if (it == entries_.end()) return std::nullopt;
    return std::size_t(it - entries_.begin());
}

// Equals the minimum size `setEntries` last set.
QSize ProjectRowsView::sizeHint() const { return minimumSize(); }

std::optional<ProjectEntry> ProjectRowsView::entryAt(const QPoint& pos) const {
    const auto index = rowAt(pos.y(), entries_.size());
    if (!index) return std::nullopt;
    return entries_[*index];
}

// Over a row, the tooltip is the chevron's help when the pointer is on the chevron, else the row's
// help. Over empty space any tooltip is hidden and the event ignored. Returning true keeps the
// base class from handling tooltips here.
bool ProjectRowsView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto entry = entryAt(help->pos())) {
            const QString text = hitsChevron(*entry, help->pos().x()) ? chevronHelp : rowHelp(*entry);
            QToolTip::showText(help->globalPos(), text, this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void ProjectRowsView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Theme::panel());
    if (entries_.empty()) {
        painter.setFont(projectpanel::font(kCellFont));
        painter.setPen(Theme::dim());
        painter.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignLeft | Qt::AlignTop, emptyText);
        return;
    }
    // Only the rows the damaged rectangle touches are painted. For a rectangle from 30 to 70,
    // first is 30 / 22 = 1 and last is 70 / 22 + 1 = 4 (capped at the row count), so rows 1 to 3
    // are painted. The clamp at 0 guards a negative top.
    const std::size_t first = std::size_t(std::max(0, event->rect().top()) / kRowHeight);
    const std::size_t last = std::min(entries_.size(), std::size_t(event->rect().bottom() / kRowHeight) + 1);
    for (std::size_t i = first; i < last; ++i) paintRow(painter, entries_[i], rowRect(i));
}

void ProjectRowsView::paintRow(QPainter& painter, const ProjectEntry& entry, const QRect& rect) const {
    // The selection tint goes down first, under the chevron, chip and text.
    if (store_.selectedProjectIDs().contains(entry.id)) painter.fillRect(rect, selectionTint());
    const int middle = rect.top() + rect.height() / 2;
    const NameCell cell = nameCell(entry);

    painter.setRenderHint(QPainter::Antialiasing, true);
    // The chevron is drawn only when `nameCell` places one and the row has a bin id. It is drawn
    // open when that bin is among the expanded ones.
    if (cell.chevronLeft && entry.binID)
        drawChevron(painter, *cell.chevronLeft, middle, store_.expandedBins().contains(*entry.binID));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorWell::toQColor(preferences_.labelColor(entry.label)));
    // The label chip is an 8-pixel square centred on the row's middle, in the colour the
    // preferences give the label.
    painter.drawRoundedRect(QRectF(cell.chipLeft, middle - kChipSize / 2, kChipSize, kChipSize), 1, 1);
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.setPen(Theme::text());
    // Each cell's box stops `kCellGap` short of its right bound, and its text is cut with an
    // ellipsis to that box's width.
    const auto text = [&](const QString& s, int left, int right) {
        const QRect box(left, rect.top(), right - left - kCellGap, rect.height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(s, Qt::ElideRight, box.width()));
    };
    // While this row is renamed, the name is left out, since the rename field lies over it.
    const bool renaming = store_.renamingProjectID() == entry.id;
    if (!renaming) {
        painter.setFont(projectpanel::font(kNameFont));
        text(entry.name, cell.textLeft, cell.textRight);
    }
    painter.setFont(projectpanel::font(kCellFont));
    const QString cells[] = {QString::fromStdString(preferences_.labelName(entry.label)),
                             entry.type,
                             entry.size,
                             entry.fps,
                             entry.duration,
                             entry.path};
    // Column 0 is the name, so cell i is drawn between the left edges of columns i + 1 and i + 2.
    // The last cell's right bound is `columnLeft(7)`, one past the seventh column.
    for (std::size_t i = 0; i < std::size(cells); ++i) text(cells[i], columnLeft(i + 1), columnLeft(i + 2));
}

void ProjectRowsView::mousePressEvent(QMouseEvent* event) {
    // Cleared first, so a press with any other button leaves no pending press behind.
    pressed_.reset();
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = entryAt(event->position().toPoint());
    pressPos_ = event->position().toPoint();
    // Whether the press is on the chevron is decided now; the release acts on this, not on where
    // it ends.
    pressOnChevron_ = pressed_ && hitsChevron(*pressed_, pressPos_.x());
}

void ProjectRowsView::mouseMoveEvent(QMouseEvent* event) {
    // No drag starts from a chevron press, without a recorded press, or once the left button is
    // up.
    if (!pressed_ || pressOnChevron_ || !(event->buttons() & Qt::LeftButton)) return;
    // Moves shorter, in Manhattan distance, than the platform's drag distance are left as part of
    // a click.
    if ((event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance()) return;
    const ProjectEntry entry = *pressed_;
    // Cleared before the drag, so the release that follows it selects nothing.
    pressed_.reset();
    startDrag(entry);
}

void ProjectRowsView::startDrag(const ProjectEntry& entry) {
    auto* mime = new QMimeData;
    mime->setText(entry.id);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The row's token goes out as plain text, the form `dropEvent` hands to `drop`. `exec` runs
    // the drag until it ends.
    drag->exec(Qt::MoveAction);
}

void ProjectRowsView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // The press is cleared whatever this release turns out to be.
    const std::optional<ProjectEntry> pressed = std::exchange(pressed_, std::nullopt);
    // `swallowRelease_` is cleared here too, so it skips exactly one release.
    if (std::exchange(swallowRelease_, false) || !pressed) return;
    const std::optional<ProjectEntry> released = entryAt(event->position().toPoint());
    // A click counts only when it is released on the row it was pressed on.
    if (!released || released->id != pressed->id) return;
    if (pressOnChevron_) {
        if (pressed->binID) toggleFolder(store_, *pressed->binID);
        return;
    }
    // Kept so that a double-click on this row can put the selection back.
    selectionBeforeClick_ = store_.selectedProjectIDs();
    clickedID_ = pressed->id;
    // Shift alone adds or removes; Ctrl and the other modifiers click as a plain click does.
    store_.selectProject(pressed->id, event->modifiers().testFlag(Qt::ShiftModifier));
}

void ProjectRowsView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // The release that ends the double-click is skipped by `mouseReleaseEvent`.
    swallowRelease_ = true;
    pressed_.reset();
    const std::optional<ProjectEntry> entry = entryAt(event->position().toPoint());
    if (!entry) return;
    if (hitsChevron(*entry, event->position().toPoint().x())) {
        // The chevron is a button: a second click on it is one more toggle, not an open.
        if (entry->binID) toggleFolder(store_, *entry->binID);
        return;
    }
    // The selection is restored only when the last click was on this same row. `clickedID_` is
    // cleared either way, so a later double-click cannot reuse it.
    if (std::exchange(clickedID_, QString()) == entry->id) store_.setSelectedProjectIDs(selectionBeforeClick_);
    open(store_, *entry);
}

// No menu appears over the empty space below the rows.
void ProjectRowsView::contextMenuEvent(QContextMenuEvent* event) {
    const std::optional<ProjectEntry> entry = entryAt(event->pos());
    if (!entry) return;
    QMenu menu(this);
    // A popup is a window of its own and takes no palette from the panel.
    menu.setPalette(projectpanel::palette());
    menu.setToolTipsVisible(true);
    for (const ContextItem& item : contextItems(*entry)) {
        QAction* action = menu.addAction(item.title);
        action->setToolTip(item.help);
        // Each action stores its `ContextAction` as an int, which is cast back when the action is
        // chosen.
        action->setData(int(item.action));
    }
    // `exec` returns null when the menu is dismissed without a choice.
    if (QAction* chosen = menu.exec(event->globalPos()))
        runContextItem(store_, *entry, ContextAction(chosen->data().toInt()));
}

void ProjectRowsView::dragEnterEvent(QDragEnterEvent* event) {
    // Any text is accepted while dragging, another program's included. What it holds is sorted out
    // only on the drop.
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void ProjectRowsView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void ProjectRowsView::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) return;
    const std::optional<ProjectEntry> row = entryAt(event->position().toPoint());
    // A drop below the rows passes a null row, which `dropTarget` files at the top level.
    drop(store_, row ? &*row : nullptr, event->mimeData()->text());
    event->acceptProposedAction();
}

}  // namespace kavren
