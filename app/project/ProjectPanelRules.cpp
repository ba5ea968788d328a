/*
 * Holds the panel's fixed geometry and labels: the column table, its pixel offsets, where a row's
 * chevron, chip and text sit, and hit testing. It also holds the head-click rule, drop targets,
 * drag parsing and the context menu entries. These are pure functions of their arguments and the
 * static column table.
 */
#include "app/project/ProjectPanelRules.h"

#include "app/state/AppState.h"
#include "app/state/ProjectSelection.h"

namespace kavren::projectpanel {

// The column widths add up to 790 pixels; the order here is also the order of the head buttons and
// of `headButtons_`.
const std::array<Column, 7>& columns() {
    static const std::array<Column, 7> list{{
        {QStringLiteral("Name"), ProjectSort::name, 220},
        {QStringLiteral("Label"), ProjectSort::label, 70},
        {QStringLiteral("Type"), ProjectSort::type, 90},
        {QStringLiteral("Size"), ProjectSort::size, 90},
        {QStringLiteral("Frame Rate"), ProjectSort::frameRate, 80},
        {QStringLiteral("Duration"), ProjectSort::duration, 80},
        {QStringLiteral("Path"), ProjectSort::path, 160},
    }};
    return list;
}

// The sum stops at the table's end, so an index at or past the size gives the right edge, kPadding
// plus 790.
int columnLeft(std::size_t index) {
    int left = kPadding;
    for (std::size_t i = 0; i < index && i < columns().size(); ++i) left += columns()[i].width;
    return left;
}

// The padding appears on both sides, so the width is 790 plus twice kPadding.
int tableWidth() { return columnLeft(columns().size()) + kPadding; }

// Each level of depth shifts the row by kIndent. Only folders get a chevron, which pushes their
// chip and text one chevron width plus one spacing to the right. The name is clipped at the Label
// column's left edge.
NameCell nameCell(const ProjectEntry& entry) {
    NameCell cell{};
    int x = columnLeft(0) + entry.depth * kIndent;
    if (entry.isBin) {
        cell.chevronLeft = x;
        x += kChevronWidth + kNameSpacing;
    }
    cell.chipLeft = x;
    cell.textLeft = x + kChipSize + kNameSpacing;
    cell.textRight = columnLeft(1);
    return cell;
}

std::optional<std::size_t> rowAt(int y, std::size_t count) {
    // A negative y is rejected before the division: integer division truncates toward zero, so y =
    // -1 would otherwise give row 0.
    if (y < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(y / kRowHeight);
    return index < count ? std::optional(index) : std::nullopt;
}

bool hitsChevron(const ProjectEntry& entry, int x) {
    const NameCell cell = nameCell(entry);
    if (!cell.chevronLeft) return false;
    // The hit zone reaches one name spacing beyond the chevron on each side, so a click a little
    // outside it still toggles the folder.
    return x >= *cell.chevronLeft - kNameSpacing && x < *cell.chevronLeft + kChevronWidth + kNameSpacing;
}

QString headLabel(const Column& column, ProjectOrder order) {
    if (order.sort != column.key) return column.title;
    // Only the sorted column's title gets a mark, one of two chosen by direction.
    return column.title + (order.ascending ? QStringLiteral(" \u2191") : QStringLiteral(" \u2193"));
}

QString headHelp(const Column& column) { return QStringLiteral("Sort by ") + column.title; }

// Clicking the current column flips the direction; clicking another column keeps the current
// direction.
ProjectOrder headClick(ProjectOrder order, ProjectSort key) {
    if (order.sort == key) return {key, !order.ascending};
    return {key, order.ascending};
}

// A null row stands for the top level, a folder row for that folder, and an item row for the
// folder holding the item; an item that no longer exists also falls through to the top level.
std::optional<Uuid> dropTarget(const Project& project, const ProjectEntry* row) {
    if (!row) return std::nullopt;
    if (row->isBin) return row->binID;
    return parentOf(project, *row);
}

QStringList dragTokens(const QString& text) {
    QStringList tokens;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Trimming also removes a carriage return left from "\r\n" line endings. Lines that don't
        // parse as tokens are dropped, so any other text in the drag is ignored.
        const QString token = line.trimmed();
        if (ProjectToken::parse(token)) tokens.append(token);
    }
    return tokens;
}

std::vector<ContextItem> contextItems(const ProjectEntry& entry) {
    std::vector<ContextItem> items{
        {ContextAction::rename, QStringLiteral("Rename"), QStringLiteral("Rename this item")},
        {ContextAction::remove, QStringLiteral("Delete"),
         QStringLiteral("Delete. A folder that still has items asks first.")},
    };
    // Only footage rows get the reveal item, because only footage has a file to show.
    if (!entry.isBin && entry.type == footageType)
        items.push_back({ContextAction::reveal, QString::fromLatin1(AppState::revealFootageTitle),
                         QStringLiteral("Show the file in the file manager")});
    return items;
}

QString rowHelp(const ProjectEntry& entry) {
    if (entry.isBin) return QStringLiteral("Folder ") + entry.name + QStringLiteral(". Drag items here.");
    return QStringLiteral("Open ") + entry.name;
}

}  // namespace kavren::projectpanel
