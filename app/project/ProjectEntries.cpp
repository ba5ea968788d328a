/*
 * Builds the project panel's rows from a project: one entry per folder, composition and footage
 * item, each named by its panel token. `tree` groups the project once by parent folder in
 * `Levels`, then `appendLevel` walks down from the requested level. At each level it lists the
 * folders, recursing into the expanded ones, then the sorted items. `shownEntries` chooses between
 * that tree and a name-filtered flat list. `parentOf` maps an item row back to its folder by
 * looking the item up again in the project.
 */
#include "app/project/ProjectEntries.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include <QCollator>
#include <QList>

#include "app/state/ProjectSelection.h"

namespace kavren::projectpanel {

namespace {

using Kind = ProjectToken::Kind;

// The text is the same "kind:id" token that the selection and drags use, so a row and its
// selection entry compare equal as strings.
QString token(Kind kind, const Uuid& id) { return ProjectToken{kind, id}.text(); }

QString sizeText(std::int64_t width, std::int64_t height) {
    return QString::number(width) + QChar(0x00D7) + QString::number(height);
}

// Two decimals with a point, whatever the user's locale.
QString twoDecimals(double value) { return QString::number(value, 'f', 2); }

// The fields a composition and a footage item show alike.
template <class Item>
ProjectEntry itemEntry(const Item& item, Kind kind, const QString& type, int depth) {
    ProjectEntry entry;
    entry.id = token(kind, item.id);
    entry.depth = depth;
    entry.name = QString::fromStdString(item.name);
    entry.label = item.label;
    entry.type = type;
    entry.size = sizeText(item.width, item.height);
    entry.fps = twoDecimals(item.fps);
    entry.duration = twoDecimals(item.duration);
    entry.itemID = item.id;
    return entry;
}

// A fresh collator per sort, so a change of the user's locale applies to the next sort without any
// cached state.
QCollator nameCollator() {
    QCollator collator;  // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// The text columns compare canonically composed code points, so the order is the same in every
// locale and a character outside the basic plane sorts by its value, not by its UTF-16 halves.
QList<uint> codePoints(const QString& text) { return text.normalized(QString::NormalizationForm_C).toUcs4(); }

// Only the fall-through for name and label reaches the return below; `sortedItems` sorts those two
// columns by collator and by number, so it never asks for their text here.
const QString& textColumn(const ProjectEntry& entry, ProjectSort sort) {
    switch (sort) {
    case ProjectSort::type: return entry.type;
    case ProjectSort::size: return entry.size;
    case ProjectSort::frameRate: return entry.fps;
    case ProjectSort::duration: return entry.duration;
    case ProjectSort::path: return entry.path;
    case ProjectSort::name:
    case ProjectSort::label: break;
    }
    return entry.name;
}

// Reversing after a stable sort also reverses the order of equal keys, so two same-named items
// swap places when the direction flips.
template <class T>
void finish(std::vector<T>& list, bool ascending) {
    if (!ascending) std::ranges::reverse(list);
}

// The project's folders, compositions and footage grouped by the folder holding them, each group
// in stored order, so building the tree looks at every item once.
struct Levels {
    // Bins are copied, but compositions and footage are held as pointers into `project`, so a
    // `Levels` must not outlive the project it was built from.
    explicit Levels(const Project& project) {
        for (const ProjectBin& bin : project.bins) bins[bin.parentID].push_back(bin);
        for (const Composition& comp : project.compositions) comps[comp.folderID].push_back(&comp);
        for (const FootageItem& item : project.footage) footage[item.folderID].push_back(&item);
    }

    // A parent with no group gets a shared empty vector instead of a new map entry, so a lookup
    // leaves `groups` unchanged and the method can stay const.
    template <class T>
    static const std::vector<T>& at(const std::map<std::optional<Uuid>, std::vector<T>>& groups,
                                    const std::optional<Uuid>& parent) {
        static const std::vector<T> none;
        auto it = groups.find(parent);
        return it == groups.end() ? none : it->second;
    }

    // The key nullopt stands for the top level; a folder whose parent id names no folder is never
    // reached from the top, so its group is never read.
    std::map<std::optional<Uuid>, std::vector<ProjectBin>> bins;
    std::map<std::optional<Uuid>, std::vector<const Composition*>> comps;
    std::map<std::optional<Uuid>, std::vector<const FootageItem*>> footage;
};

// Folders come first, then the items of the same level. For example, with A open holding B closed,
// and composition C at the top, the output is A(0), B(1), A's items(1), C(0).
void appendLevel(const Levels& levels, const std::set<Uuid>& expanded, ProjectOrder order,
                 const std::optional<Uuid>& parent, int depth, std::set<Uuid>& path, std::vector<ProjectEntry>& out) {
    for (const ProjectBin& bin : sortedBins(Levels::at(levels.bins, parent), order)) {
        // Skipping an id already on the ancestor chain is what ends a parent loop; the id is
        // erased again after the recursion, so the same id in a separate branch still shows.
        if (path.contains(bin.id)) continue;
        out.push_back(binEntry(bin, depth));
        if (!expanded.contains(bin.id)) continue;
        path.insert(bin.id);
        appendLevel(levels, expanded, order, bin.id, depth + 1, path, out);
        path.erase(bin.id);
    }
    std::ranges::move(sortedItems(Levels::at(levels.comps, parent), Levels::at(levels.footage, parent), depth, order),
                      std::back_inserter(out));
}

}  // namespace

// Folder rows leave size, fps, duration and `itemID` empty; `parentOf` and `open` rely on that
// missing `itemID` to recognise a folder.
ProjectEntry binEntry(const ProjectBin& bin, int depth) {
    ProjectEntry entry;
    entry.id = token(Kind::bin, bin.id);
    entry.depth = depth;
    entry.name = QString::fromStdString(bin.name);
    entry.label = bin.label;
    entry.type = folderType;
    entry.isBin = true;
    entry.binID = bin.id;
    return entry;
}

ProjectEntry compEntry(const Composition& comp, int depth) {
    return itemEntry(comp, Kind::comp, compositionType, depth);
}

ProjectEntry footageEntry(const FootageItem& item, int depth) {
    ProjectEntry entry = itemEntry(item, Kind::footage, footageType, depth);
    entry.path = QString::fromStdString(item.path);
    return entry;
}

// Any sort other than name or label leaves the stored order in place before `finish`, so folders
// tie on the text columns.
std::vector<ProjectBin> sortedBins(std::vector<ProjectBin> bins, ProjectOrder order) {
    if (order.sort == ProjectSort::name) {
        const QCollator collator = nameCollator();
        std::ranges::stable_sort(bins, [&](const ProjectBin& a, const ProjectBin& b) {
            return collator.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
        });
    } else if (order.sort == ProjectSort::label) {
        std::ranges::stable_sort(bins, std::less<>(), &ProjectBin::label);
    }
    finish(bins, order.ascending);
    return bins;
}

std::vector<ProjectEntry> sortedItems(const std::vector<const Composition*>& comps,
                                      const std::vector<const FootageItem*>& footage, int depth, ProjectOrder order) {
    std::vector<ProjectEntry> entries;
    entries.reserve(comps.size() + footage.size());
    for (const Composition* comp : comps) entries.push_back(compEntry(*comp, depth));
    for (const FootageItem* item : footage) entries.push_back(footageEntry(*item, depth));

    // Compositions are pushed before footage, so on a tie the stable sort keeps every composition
    // ahead of footage with the same key.
    if (order.sort == ProjectSort::name) {
        const QCollator collator = nameCollator();
        std::ranges::stable_sort(entries, [&](const ProjectEntry& a, const ProjectEntry& b) {
            return collator.compare(a.name, b.name) < 0;
        });
    } else if (order.sort == ProjectSort::label) {
        std::ranges::stable_sort(entries, std::less<>(), &ProjectEntry::label);
    } else {
        // Each key is made once, not once per comparison.
        std::vector<std::pair<QList<uint>, ProjectEntry>> keyed;
        keyed.reserve(entries.size());
        for (ProjectEntry& entry : entries)
            keyed.emplace_back(codePoints(textColumn(entry, order.sort)), std::move(entry));
        std::ranges::stable_sort(
            keyed, [](const auto& a, const auto& b) { return std::ranges::lexicographical_compare(a.first, b.first); });
        // Every entry was moved out above; each slot is refilled here from `keyed`, which has the
        // same size, so no moved-from entry is left behind.
        for (std::size_t i = 0; i < keyed.size(); ++i) entries[i] = std::move(keyed[i].second);
    }
    finish(entries, order.ascending);
    return entries;
}

// The starting parent is put on the path, so a folder carrying the same id as `parent` is not
// listed inside itself.
std::vector<ProjectEntry> tree(const Project& project, const std::set<Uuid>& expanded, ProjectOrder order,
                               const std::optional<Uuid>& parent, int depth) {
    const Levels levels(project);
    std::set<Uuid> path;
    if (parent) path.insert(*parent);
    std::vector<ProjectEntry> out;
    appendLevel(levels, expanded, order, parent, depth, path, out);
    return out;
}

std::vector<ProjectEntry> flat(const Project& project) {
    std::vector<ProjectEntry> out;
    out.reserve(project.bins.size() + project.compositions.size() + project.footage.size());
    for (const ProjectBin& bin : project.bins) out.push_back(binEntry(bin, 0));
    for (const Composition& comp : project.compositions) out.push_back(compEntry(comp, 0));
    for (const FootageItem& item : project.footage) out.push_back(footageEntry(item, 0));
    return out;
}

std::vector<ProjectEntry> shownEntries(const Project& project, const std::set<Uuid>& expanded, ProjectOrder order,
                                       const QString& search) {
    // QString's trim takes the Unicode separators, tab and the line breaks.
    const QString needle = search.trimmed();
    // An empty or whitespace-only search shows the tree, which uses `expanded` and `order`; a
    // search ignores both and lists every match, even inside closed folders.
    if (needle.isEmpty()) return tree(project, expanded, order);
    std::vector<ProjectEntry> entries = flat(project);
    // Case folding rather than a collation: "contains" under a collator would need ICU's string
    // search, and folding already matches "comp" in "Old COMPS".
    std::erase_if(entries, [&](const ProjectEntry& e) { return !e.name.contains(needle, Qt::CaseInsensitive); });
    return entries;
}

// The row's kind comes from its token prefix, so only a "comp:" or "footage:" token leads to a
// lookup.
std::optional<Uuid> parentOf(const Project& project, const ProjectEntry& entry) {
    if (!entry.itemID) return std::nullopt;
    const Uuid& id = *entry.itemID;
    if (entry.id.startsWith(QLatin1StringView("comp:"))) {
        const Composition* comp = project.composition(id);
        return comp ? comp->folderID : std::nullopt;
    }
    if (entry.id.startsWith(QLatin1StringView("footage:"))) {
        auto it = std::ranges::find(project.footage, id, &FootageItem::id);
        return it == project.footage.end() ? std::nullopt : it->folderID;
    }
    return std::nullopt;
}

}  // namespace kavren::projectpanel
