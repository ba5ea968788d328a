/*
 * Implements the project panel's gestures as calls on `AppState`: opening a row, toggling folders,
 * sorting by a column, making folders, dropping tokens, and the context menu actions. Each
 * function reads the current state, decides from the row's ids and type what to do, and sets only
 * the fields that change.
 */
#include "app/project/ProjectPanelActions.h"

#include <algorithm>

#include "app/state/AppState.h"
#include "model/project/LayerFactories.h"

namespace kavren::projectpanel {

ProjectOrder order(const AppState& state) { return {state.projectSort(), state.projectSortAscending()}; }

std::vector<ProjectEntry> shownEntries(const AppState& state) {
    return shownEntries(state.project(), state.expandedBins(), order(state), state.projectSearch());
}

void open(AppState& state, const ProjectEntry& entry) {
    // A row with no item id is a folder; for a folder the toggle happens only when its own id is
    // present.
    if (!entry.itemID) {
        if (entry.binID) toggleFolder(state, *entry.binID);
        return;
    }
    if (entry.type == compositionType) {
        state.openComp(*entry.itemID);
        return;
    }
    const auto& footage = state.project().footage;
    auto it = std::ranges::find(footage, *entry.itemID, &FootageItem::id);
    if (it == footage.end()) return;
    // Copied: making the composition below replaces the project the iterator points into.
    const FootageItem item = *it;
    const Composition comp = state.requiredComp();
    state.add(LayerFactory::footage(item.name, comp, item), true);
}

void toggleFolder(AppState& state, const Uuid& binID) {
    std::set<Uuid> expanded = state.expandedBins();
    // `erase` returns 0 when the id wasn't in the set; that case means the folder was closed, so
    // the id is inserted instead.
    if (!expanded.erase(binID)) expanded.insert(binID);
    state.setExpandedBins(std::move(expanded));
}

void clickHead(AppState& state, ProjectSort key) {
    const ProjectOrder next = headClick(order(state), key);
    // Each field is set only when it differs, so clicking the current column changes just the
    // direction.
    if (next.sort != state.projectSort()) state.setProjectSort(next.sort);
    if (next.ascending != state.projectSortAscending()) state.setProjectSortAscending(next.ascending);
}

void newFolder(AppState& state) {
    state.newFolder();
    state.setStatus(QStringLiteral("New Folder"));
}

void drop(AppState& state, const ProjectEntry* row, const QString& text) {
    const QStringList tokens = dragTokens(text);
    if (tokens.isEmpty()) return;
    state.dropProject(tokens, dropTarget(state.project(), row));
}

void runContextItem(AppState& state, const ProjectEntry& entry, ContextAction action) {
    switch (action) {
    case ContextAction::rename:
        state.setRenamingProjectID(entry.id);
        state.setRenameBuffer(entry.name);
        break;
    case ContextAction::remove:
        // The selection is replaced by this one row before deleting, so other selected rows are
        // not deleted with it.
        state.setSelectedProjectIDs(ProjectSelection{entry.id});
        state.deleteSelectedProjectItems();
        break;
    case ContextAction::reveal:
        if (entry.itemID) state.revealFootage(*entry.itemID);
        break;
    }
}

}  // namespace kavren::projectpanel
