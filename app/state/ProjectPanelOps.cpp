// The project panel's operations on folders, compositions and footage: select, create, rename,
// move, reveal and delete. Items are named by panel tokens ("bin:", "comp:", "footage:" and the id).

#include <algorithm>
#include <utility>

#include "app/state/AppState.h"
#include "app/state/UrlOpener.h"

namespace kavren {

namespace {

using Kind = ProjectToken::Kind;

// The first item with the id in the list, or null.
template <class Item>
Item* firstWithID(std::vector<Item>& items, const Uuid& id) {
    auto it = std::ranges::find(items, id, &Item::id);
    return it == items.end() ? nullptr : &*it;
}

// `result` plus every folder below `root`: repeated passes in list order until one adds nothing,
// so any stored order, and even a loop in the stored tree, ends.
std::set<Uuid> foldersBelow(const std::vector<ProjectBin>& bins, const Uuid& root, std::set<Uuid> result) {
    // Each pass adds only folders whose parent is already known. Example: bins listed as C (parent
    // B), B (parent A), A (top level), root A: pass one adds B, pass two adds C, pass three adds
    // nothing and stops. The result only grows and is bounded by the bin count, so the loop ends.
    for (bool added = true; added;) {
        added = false;
        for (const ProjectBin& bin : bins) {
            // Top-level folders have no parent and are never added. A folder already found is
            // skipped, so a parent loop cannot add it twice.
            if (!bin.parentID || result.contains(bin.id)) continue;
            if (*bin.parentID == root || result.contains(*bin.parentID)) {
                result.insert(bin.id);
                added = true;
            }
        }
    }
    return result;
}

}  // namespace

void AppState::selectProject(const QString& token, bool additive) {
    // Without `additive` the token replaces the whole selection. With it the token toggles:
    // removed if present, else appended at the end of the selection order.
    ProjectSelection selection = selectedProjectIDs_;
    if (!additive)
        selection = ProjectSelection{token};
    else if (!selection.remove(token))
        selection.insert(token);
    setSelectedProjectIDs(std::move(selection));
}

void AppState::newFolder() {
    pushUndo(QStringLiteral("folder"));
    // Counted over every level, so a name can come back after a delete.
    const QString name = QStringLiteral("Folder ") + QString::number(project_.bins.size() + 1);
    // With no parent the folder sits at the top level.
    const std::optional<Uuid> parent = selectedBinID();
    const ProjectBin bin{Uuid::random(), name.toStdString(), parent, 0};

    Project project = project_;
    project.bins.push_back(bin);
    setProject(std::move(project));
    if (parent) {
        std::set<Uuid> expanded = expandedBins_;
        expanded.insert(*parent);
        setExpandedBins(std::move(expanded));
    }
    // The new folder becomes the only selection and enters rename mode with its name in the
    // buffer, which commitRename reads later.
    const QString token = ProjectToken{Kind::bin, bin.id}.text();
    setSelectedProjectIDs(ProjectSelection{token});
    setRenamingProjectID(token);
    setRenameBuffer(name);
}

void AppState::commitRename() {
    if (!renamingProjectID_) return;
    // QString's white space is the Unicode separators plus tab, the line breaks and U+0085.
    const QString name = renameBuffer_.trimmed();
    // A blank name cancels the rename with no undo step and leaves the old name.
    if (name.isEmpty()) {
        setRenamingProjectID(std::nullopt);
        return;
    }
    pushUndo(QStringLiteral("rename"));
    if (const auto token = ProjectToken::parse(*renamingProjectID_)) {
        Project project = project_;
        // `target` points into the local copy, and setProject runs only when an item was found, so
        // the copy carrying the new name is what replaces the project.
        std::string* target = nullptr;
        switch (token->kind) {
        case Kind::bin:
            if (auto* bin = firstWithID(project.bins, token->id)) target = &bin->name;
            break;
        case Kind::comp:
            if (auto* comp = project.composition(token->id)) target = &comp->name;
            break;
        case Kind::footage:
            if (auto* item = firstWithID(project.footage, token->id)) target = &item->name;
            break;
        }
        if (target) {
            *target = name.toStdString();
            setProject(std::move(project));
        }
    }
    // Rename mode ends here whatever happened above.
    setRenamingProjectID(std::nullopt);
}

// The search starts from an empty set, so `root` itself is left out unless a parent loop leads
// back to it.
std::set<Uuid> AppState::descendantBins(const Uuid& root) const { return foldersBelow(project_.bins, root, {}); }

void AppState::moveProjectTokens(const QStringList& tokens, const std::optional<Uuid>& target) {
    std::vector<ProjectToken> items;
    // Tokens that do not parse are dropped; the others keep their order.
    for (const QString& text : tokens)
        if (auto token = ProjectToken::parse(text)) items.push_back(*token);

    // A folder must not land in itself or anywhere below itself: that would make a parent loop
    // and cut the folder and its contents off from the top level.
    if (target)
        for (const ProjectToken& item : items)
            if (item.kind == Kind::bin && (item.id == *target || descendantBins(item.id).contains(*target))) {
                setErrorMessage(QStringLiteral("A folder can\u2019t be moved into itself."));
                return;
            }

    pushUndo(QStringLiteral("move"));
    Project project = project_;
    // An empty target moves the items to the top level; ids no longer in the project are skipped.
    for (const ProjectToken& item : items) {
        switch (item.kind) {
        case Kind::bin:
            if (auto* bin = firstWithID(project.bins, item.id)) bin->parentID = target;
            break;
        case Kind::comp:
            if (auto* comp = project.composition(item.id)) comp->folderID = target;
            break;
        case Kind::footage:
            if (auto* footage = firstWithID(project.footage, item.id)) footage->folderID = target;
            break;
        }
    }
    setProject(std::move(project));
    if (target) {
        std::set<Uuid> expanded = expandedBins_;
        expanded.insert(*target);
        setExpandedBins(std::move(expanded));
    }
}

void AppState::dropProject(const QStringList& tokens, const std::optional<Uuid>& target) {
    // Only the first dragged token is checked: if it is selected, the whole selection moves in
    // selection order; otherwise only the dragged tokens move.
    if (!tokens.isEmpty() && selectedProjectIDs_.contains(tokens.front()))
        moveProjectTokens(selectedProjectIDs_.tokens(), target);
    else
        moveProjectTokens(tokens, target);
}

void AppState::revealFootage(const Uuid& footageID) {
    auto it = std::ranges::find(project_.footage, footageID, &FootageItem::id);
    if (it == project_.footage.end()) return;
    seams_.urls->revealFile(QString::fromStdString(it->path));
}

void AppState::deleteSelectedProjectItems() {
    if (selectedProjectIDs_.isEmpty()) return;
    // One call handles only the first selected token, which is then removed, so the next call
    // reaches the next one.
    const QString first = selectedProjectIDs_.tokens().front();
    const std::optional<ProjectToken> token = ProjectToken::parse(first);
    // Folders take the confirmation path; deleteFolderIfConfirmed pushes its own undo step.
    if (token && token->kind == Kind::bin) {
        askDeleteFolder(token->id);
        return;
    }
    pushUndo(QStringLiteral("delete-project"));
    if (token) {
        Project project = project_;
        const Uuid id = token->id;
        if (token->kind == Kind::comp) {
            // Every composition with the id is removed. Any other non-folder kind is footage,
            // since folders returned above.
            erase_if(project.compositions, [&](const Composition& c) { return c.id == id; });
        } else {
            std::erase_if(project.footage, [&](const FootageItem& f) { return f.id == id; });
        }
        setProject(std::move(project));
        // The active composition is checked against the new project; if it was deleted, the first
        // remaining one becomes active.
        if (token->kind == Kind::comp && activeCompID_ == id) setActiveCompID(firstCompositionID(project_));
        // Footage or a nested composition may have gone from what a composition shows.
        compositionContentChanged();
    }
    ProjectSelection selection = selectedProjectIDs_;
    // The token is removed even when it did not parse, so an unreadable token cannot stay first
    // for good.
    selection.remove(first);
    setSelectedProjectIDs(std::move(selection));
    refreshViewer();
}

void AppState::askDeleteFolder(const Uuid& binID) {
    const auto inside = [&](const auto& items, auto member) {
        return std::ranges::any_of(items, [&](const auto& item) { return item.*member == binID; });
    };
    // Only direct contents are counted; a folder holding just an empty subfolder still counts as
    // full.
    const bool full = inside(project_.bins, &ProjectBin::parentID) ||
                      inside(project_.compositions, &Composition::folderID) ||
                      inside(project_.footage, &FootageItem::folderID);
    // The pending id is set before either branch, because deleteFolderIfConfirmed reads it; an
    // empty folder is deleted at once without asking.
    setFolderPendingDelete(binID);
    if (full)
        setConfirmFolderDelete(true);
    else
        deleteFolderIfConfirmed();
}

void AppState::deleteFolderIfConfirmed() {
    if (!folderPendingDelete_) return;
    pushUndo(QStringLiteral("delete-folder"));
    // The folder itself is included. Example: deleting A with B under A and C under B removes A, B
    // and C and every composition and footage item filed in any of them.
    const std::set<Uuid> doomed = foldersBelow(project_.bins, *folderPendingDelete_, {*folderPendingDelete_});
    const auto inDoomed = [&](const std::optional<Uuid>& folder) { return folder && doomed.contains(*folder); };

    Project project = project_;
    erase_if(project.compositions, [&](const Composition& c) { return inDoomed(c.folderID); });
    std::erase_if(project.footage, [&](const FootageItem& f) { return inDoomed(f.folderID); });
    std::erase_if(project.bins, [&](const ProjectBin& b) { return doomed.contains(b.id); });
    setProject(std::move(project));
    // A deleted folder may have held the active composition; then the first remaining composition
    // becomes active.
    if (activeCompID_ && !std::as_const(project_).composition(*activeCompID_))
        setActiveCompID(firstCompositionID(project_));

    setFolderPendingDelete(std::nullopt);
    setConfirmFolderDelete(false);
    // The whole selection is cleared, since its tokens may name removed items.
    setSelectedProjectIDs({});
    compositionContentChanged();
    refreshViewer();
}

}  // namespace kavren
