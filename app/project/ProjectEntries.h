#pragma once

// The project panel's rows: one entry per folder, composition and footage item, the indented tree
// shown while nothing is searched, the flat list a search filters, and the column sort orders.
// Plain functions of the project and the panel's view fields; nothing here changes the project.

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include <QString>

#include "app/state/ProjectSort.h"
#include "model/core/Uuid.h"
#include "model/project/Composition.h"
#include "model/project/Footage.h"
#include "model/project/Project.h"
#include "model/project/ProjectBin.h"

namespace kavren {

// One row of the panel. `id` is the item's panel token ("bin:", "comp:" or "footage:" and the
// upper-case id): the selection, the rename field and a drag's payload all name the row by it.
struct ProjectEntry {
    QString id;
    int depth = 0;
    QString name;
    std::int64_t label = 0;
    QString type;      // "Folder", "Composition" or "Footage"
    QString size;      // "1920×1080"; empty for a folder
    QString fps;       // "30.00"; empty for a folder
    QString duration;  // "8.00"; empty for a folder
    QString path;      // footage only
    bool isBin = false;
    std::optional<Uuid> binID;   // folders only: the folder's own id
    std::optional<Uuid> itemID;  // compositions and footage: the item's id

    friend bool operator==(const ProjectEntry&, const ProjectEntry&) = default;
};

// The column and direction the panel sorts by.
struct ProjectOrder {
    ProjectSort sort = ProjectSort::name;
    bool ascending = true;

    friend bool operator==(const ProjectOrder&, const ProjectOrder&) = default;
};

namespace projectpanel {

inline const QString folderType = QStringLiteral("Folder");
inline const QString compositionType = QStringLiteral("Composition");
inline const QString footageType = QStringLiteral("Footage");

ProjectEntry binEntry(const ProjectBin& bin, int depth);
ProjectEntry compEntry(const Composition& comp, int depth);
ProjectEntry footageEntry(const FootageItem& item, int depth);

// A stable sort by name (case-insensitive, in the user's locale) or label; the other columns tie
// for folders. Descending is the ascending list reversed, ties included.
std::vector<ProjectBin> sortedBins(std::vector<ProjectBin> bins, ProjectOrder order);
// The compositions' entries then the footage's, at `depth`, stably sorted by the column: name
// and label as for folders, the text columns by their texts' code points (so "1920×1080" before
// "640×480" and "120.00" before "24.00"); descending is the exact reverse.
std::vector<ProjectEntry> sortedItems(const std::vector<const Composition*>& comps,
                                      const std::vector<const FootageItem*>& footage, int depth, ProjectOrder order);

// The level holding `parent` (none: the top level) at `depth`: its folders, each followed by its
// own tree while it is open, then its items. Only folders reachable from the top show. A folder
// already on the path from the top (a duplicated id that is its own ancestor) is skipped, so a
// hand-edited loop ends.
std::vector<ProjectEntry> tree(const Project& project, const std::set<Uuid>& expanded, ProjectOrder order,
                               const std::optional<Uuid>& parent = std::nullopt, int depth = 0);
// Every folder, then every composition, then every footage item, in stored order at depth 0.
std::vector<ProjectEntry> flat(const Project& project);
// What the panel lists: the tree while the search, trimmed, is empty; otherwise the flat entries
// whose names contain it, ignoring case, in the flat order (the column sort does not apply).
std::vector<ProjectEntry> shownEntries(const Project& project, const std::set<Uuid>& expanded, ProjectOrder order,
                                       const QString& search);

// The folder holding a composition or footage row's item; none at the top level, for a folder
// row, for an item that has gone and for an id of no known kind.
std::optional<Uuid> parentOf(const Project& project, const ProjectEntry& entry);

}  // namespace projectpanel

}  // namespace kavren
