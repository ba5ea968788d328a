#pragma once

#include <array>

#include <QWidget>

#include "app/state/EditorFields.h"
#include "app/state/ProjectSort.h"

class QAbstractButton;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace kavren {

class AppState;
class PanelChrome;
class PreferencesStore;
class ProjectRowsView;
class ShortcutStore;

// The "Project" panel: New Comp, New Folder and Import, the search field, the column heads and the
// table of folders, compositions and footage. It keeps nothing of its own: it shows the editor
// state's project and panel fields, redraws when one of them changes, and turns each gesture into
// one call of `projectpanel`'s actions. The button row and search stay put while a panel narrower
// than the table scrolls the rows sideways; the heads scroll with the rows, each over its column.
class ProjectPanel : public QWidget {
public:
    // `preferences` and `shortcuts` null mean the process's shared stores (label names and
    // colours; the chords in the buttons' help).
    explicit ProjectPanel(AppState& store, QWidget* parent = nullptr, PreferencesStore* preferences = nullptr,
                          ShortcutStore* shortcuts = nullptr);

    PanelChrome* chrome() const { return chrome_; }
    QToolButton* newCompButton() const { return newComp_; }
    QToolButton* newFolderButton() const { return newFolder_; }
    QToolButton* importButton() const { return import_; }
    QLineEdit* searchField() const { return search_; }
    QWidget* headStrip() const { return heads_; }
    QAbstractButton* headButton(ProjectSort key) const;
    QScrollArea* scrollArea() const { return scroll_; }
    ProjectRowsView* rows() const { return rows_; }

private:
    void stateChanged(EditorFields::Field field);
    void showEntries();
    void showHeads();
    // Each head over its column of the rows, scrolled `scrolled` pixels sideways.
    void placeHeads(int scrolled);
    void showSearch();
    void showHelp();

    AppState& store_;
    PreferencesStore& preferences_;
    ShortcutStore& shortcuts_;
    PanelChrome* chrome_ = nullptr;
    QToolButton* newComp_ = nullptr;
    QToolButton* newFolder_ = nullptr;
    QToolButton* import_ = nullptr;
    QLineEdit* search_ = nullptr;
    QWidget* heads_ = nullptr;
    std::array<QAbstractButton*, 7> headButtons_{};
    QScrollArea* scroll_ = nullptr;
    ProjectRowsView* rows_ = nullptr;
};

}  // namespace kavren
