#pragma once

// The project panel's decisions as plain functions: its columns and row geometry, hit tests, the
// column heads' labels and sort toggle, a drop's target folder, the context menu's items and the
// help texts. The widgets only draw what these say and hand events to them.

#include <array>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/project/ProjectEntries.h"

namespace kavren::projectpanel {

// One column of the table, in display order.
struct Column {
    QString title;
    ProjectSort key;
    int width;
};
const std::array<Column, 7>& columns();

// Geometry in device-independent pixels.
inline constexpr int kPadding = 8;      // leading and trailing padding of the heads and rows
inline constexpr int kRowHeight = 22;   // 3 above, a 16-pixel line, 3 below
inline constexpr int kHeadHeight = 22;  // the column heads' strip
inline constexpr int kIndent = 14;      // per nesting level, inside the name cell
inline constexpr int kChevronWidth = 8;
inline constexpr int kChipSize = 8;
inline constexpr int kNameSpacing = 4;  // between chevron, chip and name
inline constexpr int kMinListWidth = 760;

// The table's natural width: the padding and every column.
int tableWidth();
// The left edge of column `index` within a row or the heads' strip.
int columnLeft(std::size_t index);

// Where the parts of a row's name cell start, from the row's left edge.
struct NameCell {
    std::optional<int> chevronLeft;  // folders only
    int chipLeft;
    int textLeft;
    int textRight;  // the end of the name column
};
NameCell nameCell(const ProjectEntry& entry);

// The row under `y` (from the top of the list), or none below the last of `count` rows.
std::optional<std::size_t> rowAt(int y, std::size_t count);
// Whether `x` (from the row's left edge) falls on the row's disclosure chevron: its width and the
// spacing either side. Never for a composition or footage row.
bool hitsChevron(const ProjectEntry& entry, int x);

// A head's label: the title, and " ↑" or " ↓" when the list is sorted by its column.
QString headLabel(const Column& column, ProjectOrder order);
QString headHelp(const Column& column);
// A click on the head of `key`: the same column flips the direction; another column is taken
// with the direction kept.
ProjectOrder headClick(ProjectOrder order, ProjectSort key);

// The folder a drop lands in: a folder row's own folder, the folder holding a composition or
// footage row's item, and the top level (none) for a drop below the rows or on an item at the top.
std::optional<Uuid> dropTarget(const Project& project, const ProjectEntry* row);
// A drag's plain text as tokens: one per line, each trimmed; a line that is no panel token (a
// blank, a file path another program's drag carries) is left out.
QStringList dragTokens(const QString& text);

enum class ContextAction { rename, remove, reveal };
struct ContextItem {
    ContextAction action;
    QString title;
    QString help;

    friend bool operator==(const ContextItem&, const ContextItem&) = default;
};
// Rename and Delete on every row, then the file manager's reveal on footage rows only.
std::vector<ContextItem> contextItems(const ProjectEntry& entry);

// "Folder <name>. Drag items here." or "Open <name>".
QString rowHelp(const ProjectEntry& entry);
inline const QString chevronHelp = QStringLiteral("Show or hide the contents of this folder");
inline const QString emptyText = QStringLiteral("No items match. Create a composition or import footage.");
inline const QString renameHelp = QStringLiteral("Rename. Press Return to keep the name.");
inline const QString searchHelp = QStringLiteral("Search compositions, footage, and folders");

}  // namespace kavren::projectpanel
