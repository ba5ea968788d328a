/*
 * Builds the menu bar as a table of MenuEntry values, then turns that table into Qt menus and
 * actions. menuBarTable lists each menu's entries, and their closures hold the state as a raw
 * pointer and the workspace and shortcut stores by reference, so all three must outlive the menus.
 * menuChords walks the same table so the shortcut store knows which chords the fixed keys hold.
 * installMenuBar builds the table, hands over its chords, fills each QMenu through fill and
 * submenu, and keeps a shared list of built actions. Their tooltips and checkmarks are read again
 * when a menu opens, the bindings change or the workspace library changes.
 */
#include "app/shell/MenuBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/controls/QtText.h"
#include "app/controls/Tips.h"
#include "app/project/NewLayerMenu.h"
#include "app/settings/KeyEventTranslation.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"
#include "app/workspace/WorkspaceStore.h"

namespace kavren {

namespace {

// A default MenuEntry has an empty title and no action, which isSeparator reads as a separator.
MenuEntry separator() { return {}; }

// Builds a leaf entry with command and checked left unset; item and panelToggle set those
// afterwards.
MenuEntry entry(QString title, QList<QKeySequence> keys, std::function<QString()> tooltip,
                std::function<void()> action) {
    MenuEntry e;
    e.title = std::move(title);
    e.keys = std::move(keys);
    e.tooltip = std::move(tooltip);
    e.action = std::move(action);
    return e;
}

// A non-empty `items` makes the submenu follow the data, and `submenu` then ignores `fixedItems`;
// an empty `items` gives a submenu built once from `fixedItems`.
MenuEntry submenuOf(QString title, std::vector<MenuEntry> fixedItems,
                    std::function<std::vector<MenuEntry>()> items = {}) {
    MenuEntry e;
    e.title = std::move(title);
    e.submenu = std::move(fixedItems);
    e.items = std::move(items);
    return e;
}

// An item whose tooltip is a help text followed by the user's chord for `command`.
MenuEntry item(const char* title, QList<QKeySequence> keys, const char* help, CommandID command,
               ShortcutStore& shortcuts, std::function<void()> action) {
    // The help text is converted once and captured by value, while the store is captured by
    // reference, so each tooltip call reads the command's current binding.
    const QString text = QString::fromUtf8(help);
    MenuEntry e = entry(
        QString::fromUtf8(title), std::move(keys),
        [text, command, &shortcuts] { return Tips::text(text, command, shortcuts); }, std::move(action));
    // With the command set, menuChords pairs this item's fixed keys with it.
    e.command = command;
    return e;
}

// An item whose tooltip is a fixed text.
MenuEntry fixed(const char* title, QList<QKeySequence> keys, const QString& tip, std::function<void()> action) {
    // No command is set here, so menuChords records these keys with no command.
    return entry(
        QString::fromUtf8(title), std::move(keys), [tip] { return tip; }, std::move(action));
}

// One fixed key from its portable text form, such as "Ctrl+O" for Open.
QList<QKeySequence> key(const char* text) { return {QKeySequence(QString::fromLatin1(text))}; }

// The fixed keys of the New submenu, by title; the items themselves are the new-layer menu's.
QList<QKeySequence> newLayerKeys(const QString& title) {
    // Titles are matched exactly; any title not listed gets no fixed key.
    if (title == QLatin1String("Text")) return key("Ctrl+Alt+Shift+T");
    if (title == QLatin1String("Solid")) return key("Ctrl+Y");
    if (title == QLatin1String("Light")) return key("Ctrl+Alt+Shift+L");
    if (title == QLatin1String("Camera")) return key("Ctrl+Alt+Shift+C");
    if (title == QLatin1String("Null Object")) return key("Ctrl+Alt+Shift+Y");
    if (title == QLatin1String("Adjustment Layer")) return key("Ctrl+Alt+Y");
    return {};
}

// The checkmark reads whether the current workspace holds the panel, not the action's own state,
// so it always shows the layout that the toggle left behind.
MenuEntry panelToggle(PanelID panel, QList<QKeySequence> keys, WorkspaceStore& workspaces,
                      std::optional<QString> fixedTip = std::nullopt) {
    const QString title = qs(kavren::title(panel));
    // Without a fixed tip, a panel titled T gets the tip "T: open it, bring it forward, or close
    // it".
    const QString tip = fixedTip ? *fixedTip : title + QStringLiteral(": open it, bring it forward, or close it");
    MenuEntry e = entry(
        title, std::move(keys), [tip] { return tip; }, [&workspaces, panel] { workspaces.menuToggle(panel); });
    e.checked = [&workspaces, panel] { return workspaces.current().contains(panel); };
    return e;
}

// One switch item per library name, in the order names() gives, then a separator and the three
// fixed workspace commands; it is called again on each rebuild of the Workspace submenu.
std::vector<MenuEntry> workspaceItems(WorkspaceStore& workspaces) {
    std::vector<MenuEntry> items;
    for (const std::string& name : workspaces.library().names()) {
        const QString title = QString::fromStdString(name);
        // The name is captured by value, so the action still names its workspace after this loop's
        // list is gone.
        items.push_back(entry(
            title, {}, [title] { return QStringLiteral("Switch to the ") + title + QStringLiteral(" workspace"); },
            [&workspaces, name] { workspaces.activateWorkspace(name); }));
    }
    items.push_back(separator());
    items.push_back(fixed("Save as New Workspace…", {}, QStringLiteral("Save the current panel layout"),
                          [&workspaces] { workspaces.setShowSaveWorkspace(true); }));
    items.push_back(fixed("Reset Workspace", {}, QStringLiteral("Restore the saved layout of this workspace"),
                          [&workspaces] { workspaces.resetWorkspace(); }));
    items.push_back(fixed("Delete Workspace", {},
                          QStringLiteral("Delete a workspace you saved. Built-in workspaces stay."),
                          [&workspaces] { workspaces.deleteWorkspace(); }));
    return items;
}

}  // namespace

// The menus are pushed in bar order; `quit` is moved into the Quit item and called as it is.
std::vector<MenuSpec> menuBarTable(AppState& state, WorkspaceStore& workspaces, ShortcutStore& shortcuts,
                                   std::function<void()> quit) {
    AppState* s = &state;
    ShortcutStore& sc = shortcuts;
    std::vector<MenuSpec> menus;

    menus.push_back(
        {QStringLiteral("Kavren VFX"),
         {fixed("Preferences…", key("Ctrl+,"),
                QStringLiteral("Preferences: general, preview, cache, labels, and the rest"),
                [s] { s->setShowPreferences(true); }),
          item("Keyboard Shortcuts…", key("Ctrl+Alt+Shift+K"),
               "Keyboard Shortcuts: view and change the default shortcut set", CommandID::keyboardShortcuts, sc,
               [s] {
                   s->setShowShortcuts(true);
                   s->setStatus(QStringLiteral("Keyboard Shortcuts"));
               }),
          separator(), fixed("Quit", key("Ctrl+Q"), QStringLiteral("Quit Kavren VFX"), std::move(quit))}});

    menus.push_back(
        {QStringLiteral("File"),
         {fixed("New Project", {}, QStringLiteral("New Project: start over with an empty project"),
                [s] { s->newProject(); }),
          item("Open…", key("Ctrl+O"), "Open a Kavren VFX project", CommandID::open, sc, [s] { s->openPanel(); }),
          // The file is read once: with none, Save is Save As.
          item("Save", key("Ctrl+S"), "Save the project", CommandID::save, sc,
               [s] {
                   // A project that already has a file URL is written back to it; one with none
                   // goes through Save As.
                   if (const std::optional<QUrl> url = s->fileURL())
                       s->write(*url);
                   else
                       s->saveAs();
               }),
          fixed("Save As…", key("Ctrl+Shift+S"),
                QStringLiteral("Save As: write the project to a new file (Ctrl+Shift+S)"), [s] { s->saveAs(); }),
          separator(), item("Import Footage…", key("Ctrl+I"), "Import a still or a movie", CommandID::import, sc, [s] {
              s->importFootage();
          })}});

    menus.push_back(
        {QStringLiteral("Edit"),
         {item("Undo", key("Ctrl+Z"), "Undo the last edit", CommandID::undo, sc, [s] { s->undo(); }),
          item("Redo", key("Ctrl+Shift+Z"), "Redo the edit you just undid", CommandID::redo, sc, [s] { s->redo(); })}});

    menus.push_back(
        {QStringLiteral("Composition"),
         {item("New Composition…", key("Ctrl+N"), "New Composition: create a composition", CommandID::newComp, sc,
               [s] { s->beginNewComp(); }),
          item("Composition Settings…", key("Ctrl+K"), "Composition Settings: size, frame rate, and duration",
               CommandID::compSettings, sc, [s] { s->beginCompSettings(); }),
          item("Add to Render Queue…", key("Ctrl+M"), "Add the open composition to the render queue",
               CommandID::addToRenderQueue, sc, [s] { s->addToRenderQueue(); })}});

    // Each New item's closures hold a pointer to the NewLayerItem it came from, and its tooltip
    // reads that item's help and command on each call.
    std::vector<MenuEntry> newItems;
    for (const NewLayerItem& layer : newLayerItems()) {
        const NewLayerItem* it = &layer;
        newItems.push_back(entry(
            layer.title, newLayerKeys(layer.title), [it, &sc] { return Tips::text(it->help, it->command, sc); },
            [it, s] { runNewLayerItem(*it, *s); }));
        // The command is set after construction so menuChords pairs the new-layer key with it.
        newItems.back().command = layer.command;
    }
    menus.push_back(
        {QStringLiteral("Layer"),
         {submenuOf(QStringLiteral("New"), std::move(newItems)),
          fixed("Rectangle", {}, QStringLiteral("Rectangle: add a shape layer with a rectangle"),
                [s] { s->addRectangle(); }),
          fixed("Ellipse", {}, QStringLiteral("Ellipse: add a shape layer with an ellipse"), [s] { s->addEllipse(); }),
          separator(),
          fixed("One-Node Camera", {}, QStringLiteral("One-Node Camera: a camera that looks along its orientation"),
                [s] { s->addCamera(CameraNodeType::oneNode); }),
          fixed("Two-Node Camera", {}, QStringLiteral("Two-Node Camera: a camera that aims at a point of interest"),
                [s] { s->addCamera(CameraNodeType::twoNode); }),
          fixed("Parallel Light", {}, QStringLiteral("Parallel Light: rays that do not fall off with distance"),
                [s] { s->addLight(LightType::parallel); }),
          fixed("Point Light", {}, QStringLiteral("Point Light: light from a point in space"),
                [s] { s->addLight(LightType::point); }),
          fixed("Spot Light", {}, QStringLiteral("Spot Light: a cone of light"), [s] { s->addLight(LightType::spot); }),
          fixed("Ambient Light", {}, QStringLiteral("Ambient Light: even light with no direction"),
                [s] { s->addLight(LightType::ambient); }),
          separator(),
          item("Precompose", key("Ctrl+Shift+C"), "Precompose the selected layers", CommandID::precompose, sc,
               [s] { s->precomposeSelected(); }),
          item("Duplicate", key("Ctrl+D"), "Duplicate the selected layer", CommandID::duplicate, sc,
               [s] { s->duplicateSelected(); }),
          item("Delete", {}, "Delete the selected layers. Locked layers stay.", CommandID::deleteLayer, sc,
               [s] { s->deleteSelectedLayers(); })}});

    menus.push_back({QStringLiteral("Preview"),
                     {item("Play / Pause", key("Space"), "Play or pause inside the work area", CommandID::play, sc,
                           [s] { s->togglePlayback(); }),
                      item("RAM Preview", key("0"), "RAM Preview: cache the work area, then play it",
                           CommandID::ramPreview, sc, [s] { s->ramPreview(); }),
                      item("Add Marker", key("8"), "Add a marker at the playhead", CommandID::addMarker, sc,
                           [s] { s->addMarker(); })}});

    WorkspaceStore& w = workspaces;
    // X11 reports Shift+3 as the layout's shifted symbol ("#" on a US keyboard): both are bound.
    const QList<QKeySequence> layerKeys{QKeySequence(QStringLiteral("Ctrl+Shift+3")),
                                        QKeySequence(QStringLiteral("Ctrl+Shift+#"))};
    // The Inspector toggle takes both key forms, Effect Controls has a fixed tip, and the
    // Workspace submenu has no fixed items and is built from `workspaceItems` instead.
    menus.push_back(
        {QStringLiteral("Window"),
         {panelToggle(PanelID::project, key("Ctrl+0"), w), panelToggle(PanelID::info, key("Ctrl+1"), w),
          panelToggle(PanelID::preview, key("Ctrl+2"), w), panelToggle(PanelID::inspector, layerKeys, w),
          panelToggle(PanelID::effectControls, key("F3"), w,
                      QStringLiteral("Effect Controls: open it, bring it forward, or close it (F3)")),
          panelToggle(PanelID::timeline, key("Ctrl+4"), w), panelToggle(PanelID::effects, key("Ctrl+5"), w),
          panelToggle(PanelID::character, key("Ctrl+6"), w), panelToggle(PanelID::align, key("Ctrl+7"), w),
          panelToggle(PanelID::renderQueue, key("Ctrl+8"), w), panelToggle(PanelID::viewer, key("Ctrl+9"), w),
          separator(), submenuOf(QStringLiteral("Workspace"), {}, [&w] { return workspaceItems(w); })}});
    return menus;
}

namespace {

// Depth first: a fixed submenu's chords come before the entry's own keys. Submenus that follow the
// data through `items` are not walked, so the Workspace items give no chords.
void collectChords(const std::vector<MenuEntry>& entries, std::vector<MenuChord>& out) {
    for (const MenuEntry& e : entries) {
        collectChords(e.submenu, out);
        for (const QKeySequence& keys : e.keys) {
            // Only the first combination of each sequence is read, so a multi-step sequence
            // records only its first press.
            const QKeyCombination k = keys[0];
            // Read as a press of those keys is read, so a recording meets exactly what the menu takes.
            if (const auto press = translateKeyEvent(int(k.key()), k.keyboardModifiers()))
                out.push_back({ShortcutStore::chordForKeyPress(press->code, press->characters, press->flagsRaw),
                               e.title.toStdString(), e.command});
        }
    }
}

}  // namespace

// Chords come out in table order: menu by menu, entry by entry.
std::vector<MenuChord> menuChords(const std::vector<MenuSpec>& table) {
    std::vector<MenuChord> chords;
    for (const MenuSpec& menu : table) collectChords(menu.entries, chords);
    return chords;
}

namespace {

// Titles are shown verbatim: an ampersand ("Effects & Presets", a workspace's name) is not a mnemonic.
QString verbatim(QString title) { return title.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// One built action and how to refresh it.
struct Built {
    // Added to a menu through addAction, so the menu owns it.
    QAction* action;
    // Empty for entries with no tooltip function; refresh then leaves the action's tooltip alone.
    std::function<QString()> tooltip;
    // Set only on checkable actions, the panel toggles.
    std::function<bool()> checked;
};

// Declared ahead because fill and submenu call each other.
void fill(QMenu* menu, const std::vector<MenuEntry>& entries, std::vector<Built>& built, QObject* owner,
          WorkspaceStore& workspaces);

// Reads each action's tooltip and checkmark again from its functions, skipping the functions that
// are empty.
void refresh(const std::vector<Built>& built) {
    for (const Built& b : built) {
        if (b.tooltip) b.action->setToolTip(b.tooltip());
        if (b.checked) b.action->setChecked(b.checked());
    }
}

QMenu* submenu(QMenu* parent, const MenuEntry& entry, std::vector<Built>& built, QObject* owner,
               WorkspaceStore& workspaces) {
    QMenu* sub = parent->addMenu(verbatim(entry.title));
    sub->setToolTipsVisible(true);
    // The rebuild keeps its actions in a list of their own, held by the lambda. The bar-wide list,
    // refreshed when any menu opens, therefore never holds actions that a later clear() removed.
    // These are refreshed only on rebuild.
    if (entry.items) {
        // Follows the library: rebuilt whenever it changes, its items' own list kept apart.
        auto own = std::make_shared<std::vector<Built>>();
        auto rebuild = [sub, items = entry.items, own, owner, &workspaces] {
            sub->clear();
            own->clear();
            fill(sub, items(), *own, owner, workspaces);
            refresh(*own);
        };
        // Built now, so the submenu has its items before the library first changes.
        rebuild();
        // The connection's context is the submenu, so it ends when the submenu is destroyed.
        QObject::connect(&workspaces, &WorkspaceStore::libraryChanged, sub, rebuild);
    } else {
        // Fixed submenus add to the caller's list, so their actions are refreshed with the rest.
        fill(sub, entry.submenu, built, owner, workspaces);
    }
    return sub;
}

void fill(QMenu* menu, const std::vector<MenuEntry>& entries, std::vector<Built>& built, QObject* owner,
          WorkspaceStore& workspaces) {
    for (const MenuEntry& entry : entries) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        // An entry with a data function or fixed items becomes a submenu, and its own keys and
        // action are not used.
        if (entry.items || !entry.submenu.empty()) {
            submenu(menu, entry, built, owner, workspaces);
            continue;
        }
        QAction* action = menu->addAction(verbatim(entry.title));
        action->setShortcuts(entry.keys);
        // ApplicationShortcut makes the keys fire in whichever application window is active,
        // floating panels included, and not only in the window that holds the bar.
        action->setShortcutContext(Qt::ApplicationShortcut);
        // Only entries with a checked function become checkable.
        action->setCheckable(bool(entry.checked));
        // A checkable action flips itself on a click: the check is read back from the layout.
        QObject::connect(action, &QAction::triggered, owner, [run = entry.action, checked = entry.checked, action] {
            run();
            if (checked) action->setChecked(checked());
        });
        // Recorded so that refresh can update its tooltip and check later.
        built.push_back({action, entry.tooltip, entry.checked});
    }
}

}  // namespace

void installMenuBar(QMainWindow& window, AppState& state, WorkspaceStore& workspaces, ShortcutStore& shortcuts) {
    QMenuBar* bar = window.menuBar();
    // Shared by every refresh lambda below, so the list lives as long as any of those connections.
    auto built = std::make_shared<std::vector<Built>>();
    // Quit closes the window, so quitting goes the way closing the main window goes.
    const std::vector<MenuSpec> table = menuBarTable(state, workspaces, shortcuts, [&window] { window.close(); });
    // The store learns the menu's chords before any menu is built.
    shortcuts.setMenuChords(menuChords(table));
    for (const MenuSpec& spec : table) {
        QMenu* menu = bar->addMenu(verbatim(spec.title));
        menu->setToolTipsVisible(true);
        fill(menu, spec.entries, *built, &window, workspaces);
        // Opening any one menu refreshes every action in the shared list, not only that menu's
        // own.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [built] { refresh(*built); });
    }
    // First refresh, so tooltips and checks are right before any menu opens.
    refresh(*built);
    // Both connections use the bar as context and end when the bar is destroyed.
    QObject::connect(&shortcuts, &ShortcutStore::bindingsChanged, bar, [built] { refresh(*built); });
    QObject::connect(&workspaces, &WorkspaceStore::libraryChanged, bar, [built] { refresh(*built); });
}

}  // namespace kavren
