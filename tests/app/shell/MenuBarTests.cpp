/*
 * Tests the menu table built by menuBarTable and the Qt menu bar installed from it. Table tests
 * walk MenuSpec and MenuEntry trees directly: find looks entries up by a slash path and keysText
 * renders their keys. Widget tests install the bar into a QMainWindow and reach actions by the
 * text they show. Together they check for chord clashes, the menu chords the shortcut store
 * learns, titles and order, tooltips that follow bindings, and what items do to the app state and
 * the workspace store.
 */
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/preferences/ShortcutEditorModel.h"
#include "app/settings/DefaultBindings.h"
#include "app/settings/KeyEventTranslation.h"
#include "app/shell/MenuBar.h"
#include "tests/app/state/StateTestSupport.h"
#include "tests/app/workspace/WorkspaceTestSupport.h"

namespace kavren::testing {
namespace menu_bar_tests {

// The editor state and a workspace store of the test's own.
struct MenuHarness {
    StateHarness state;
    StoreHarness workspace;
    // Set by the quit callback that table() passes to menuBarTable, so a test can see that Quit
    // ran.
    bool quit = false;
    // Builds a new table on each call from the harness's state, workspace store and shortcut
    // store.
    std::vector<MenuSpec> table() {
        return menuBarTable(*state.state, *workspace.store, *state.shortcuts, [this] { quit = true; });
    }
};

// Each key sequence is written in portable text and joined with " | "; an entry with no keys gives
// an empty string.
QString keysText(const MenuEntry& e) {
    QStringList keys;
    for (const QKeySequence& k : e.keys) keys << k.toString(QKeySequence::PortableText);
    return keys.join(QStringLiteral(" | "));
}

// menu/title → entry, descending into fixed submenus ("Layer/New/Text").
const MenuEntry* find(const std::vector<MenuSpec>& table, const QString& path) {
    // The first part picks a top-level menu; each later part goes one level down through fixed
    // submenus.
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const MenuSpec& menu : table) {
        if (menu.title != parts[0]) continue;
        const std::vector<MenuEntry>* entries = &menu.entries;
        const MenuEntry* found = nullptr;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            found = nullptr;
            for (const MenuEntry& e : *entries)
                if (e.title == parts[i]) found = &e;
            if (!found) return nullptr;
            entries = &found->submenu;
        }
        // A path with only a menu's name, such as "File", never enters the loop and so gives null.
        return found;
    }
    return nullptr;
}

// Every chord a person can press runs one command: no two menu items, no two default bindings, and
// no menu item and the default binding of another command share one. A menu item that runs a
// bindable command may share its chord with that command's binding.
TEST(MenuBar, EveryChordRunsOneCommand) {
    MenuHarness h;
    using Chord = std::tuple<std::uint16_t, bool, bool, bool, bool>;  // key, Ctrl, Shift, Alt, Meta
    // Both delete keys are folded into the backspace code, so pressing either claims the same
    // chord.
    const auto chordOf = [](std::uint16_t code, bool command, bool shift, bool option, bool control) {
        // The two delete keys are one key to the matcher.
        return Chord{sameKey(kBackspaceKeyCode, code) ? kBackspaceKeyCode : code, command, shift, option, control};
    };
    // Maps each chord to its first claimant.
    std::map<Chord, QString> owners;
    QStringList clashes;
    const auto claim = [&](const Chord& chord, const QString& owner, const QString& shown) {
        // emplace keeps the first owner. A clash is recorded only when a different owner claims
        // the same chord, so a menu item that runs command X may share a chord with X's default
        // binding, since both are owned by "command X".
        const auto [it, fresh] = owners.emplace(chord, owner);
        if (!fresh && it->second != owner) clashes << shown + QStringLiteral(": ") + it->second + " and " + owner;
    };
    // Commands are named by their raw JSON value, so a menu item and a binding of the same command
    // get the same owner.
    const auto commandOwner = [](CommandID id) {
        const std::string_view raw = json::rawValue(id);
        return QStringLiteral("command ") + QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    };

    std::function<void(const std::vector<MenuEntry>&, const QString&)> walk = [&](const auto& entries,
                                                                                  const QString& path) {
        for (const MenuEntry& e : entries) {
            // Submenus are walked first, with the entry's title added to the path, so nested items
            // are named by their full path.
            walk(e.submenu, path + e.title + QLatin1Char('/'));
            const QString owner = e.command ? commandOwner(*e.command) : QStringLiteral("menu item ") + path + e.title;
            for (const QKeySequence& keys : e.keys) {
                // Only the first key combination of each sequence is claimed.
                const QKeyCombination k = keys[0];
                // The key goes through the same translation as real presses, so it is compared the
                // way the matcher would see it.
                const std::optional<KeyPress> press = translateKeyEvent(int(k.key()), k.keyboardModifiers());
                ASSERT_TRUE(press.has_value()) << owner.toStdString();
                // The translated modifier bits are split into the four flags that make up the
                // chord.
                const std::uint64_t f = press->flagsRaw;
                claim(chordOf(press->code, f & modifierBits::command, f & modifierBits::shift, f & modifierBits::option,
                              f & modifierBits::control),
                      owner, keys.toString());
            }
        }
    };
    for (const MenuSpec& menu : h.table()) walk(menu.entries, menu.title + QLatin1Char('/'));
    // Default bindings are claimed after the menus, so a clash names the menu owner first.
    for (const auto& [id, chord] : defaultBindings())
        claim(chordOf(chord.keyCode, chord.command, chord.shift, chord.option, chord.control), commandOwner(id),
              QString::fromStdString(chord.display()));
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
    // Guards against an empty walk: with fewer than 71 chords claimed, a missing clash would prove
    // nothing.
    EXPECT_GT(owners.size(), 70u) << "the walk reached the menus and the bindings";
}

// Every fixed key of the menus, as the shortcut store learns it from the menu bar: recording one for
// a command the item does not run shows the clash banner naming the item, offers no Replace, and
// stores nothing, so no help text shows a chord whose press runs the menu item.
TEST(MenuBar, MenuKeysAreTakenForEveryOtherCommand) {
    MenuHarness h;
    QMainWindow window;
    // Installing the menu bar is what tells the shortcut store about the fixed menu chords.
    installMenuBar(window, *h.state.state, *h.workspace.store, *h.state.shortcuts);
    ShortcutStore& store = *h.state.shortcuts;
    struct Row {
        const char* chord;
        const char* title;
    };
    const std::vector<Row> expected{
        {"Ctrl+,", "Preferences…"},
        {"Ctrl+Alt+Shift+K", "Keyboard Shortcuts…"},
        {"Ctrl+Q", "Quit"},
        {"Ctrl+O", "Open…"},
        {"Ctrl+S", "Save"},
        {"Ctrl+Shift+S", "Save As…"},
        {"Ctrl+I", "Import Footage…"},
        {"Ctrl+Z", "Undo"},
        {"Ctrl+Shift+Z", "Redo"},
        {"Ctrl+N", "New Composition…"},
        {"Ctrl+K", "Composition Settings…"},
        {"Ctrl+M", "Add to Render Queue…"},
        {"Ctrl+Alt+Shift+T", "Text"},
        {"Ctrl+Y", "Solid"},
        {"Ctrl+Alt+Shift+L", "Light"},
        {"Ctrl+Alt+Shift+C", "Camera"},
        {"Ctrl+Alt+Shift+Y", "Null Object"},
        {"Ctrl+Alt+Y", "Adjustment Layer"},
        {"Ctrl+Shift+C", "Precompose"},
        {"Ctrl+D", "Duplicate"},
        {"Space", "Play / Pause"},
        {"0", "RAM Preview"},
        {"8", "Add Marker"},
        {"Ctrl+0", "Project"},
        {"Ctrl+1", "Info"},
        {"Ctrl+2", "Preview"},
        {"Ctrl+Shift+3", "Layer"},
        {"Ctrl+Shift+3", "Layer"},  // the same key, as X11 reports it on a US layout ("#"), written by its digit
        {"F3", "Effect Controls"},
        {"Ctrl+4", "Timeline"},
        {"Ctrl+5", "Effects & Presets"},
        {"Ctrl+6", "Character"},
        {"Ctrl+7", "Align"},
        {"Ctrl+8", "Render Queue"},
        {"Ctrl+9", "Composition"},
    };
    const std::vector<MenuChord>& chords = store.menuChords();
    // The store's chords must match those derived from a fresh table, in the same order.
    EXPECT_EQ(chords, menuChords(h.table()));
    // The expected list has two rows for Layer, one for each of its keys, so the sizes compare one
    // to one.
    ASSERT_EQ(chords.size(), expected.size());
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const MenuChord& m = chords[i];
        SCOPED_TRACE(m.title);
        EXPECT_EQ(m.chord.display(), expected[i].chord);
        EXPECT_EQ(m.title, expected[i].title);
        // A tool's key: none of these items runs a tool command.
        for (const CommandID recorded : {CommandID::handTool, CommandID::newShape}) {
            const auto before = store.chord(recorded);
            store.setRecording(recorded);
            // The record flags are built from the chord's command, shift and option fields.
            const std::uint64_t flags = (m.chord.command ? modifierBits::command : 0) |
                                        (m.chord.shift ? modifierBits::shift : 0) |
                                        (m.chord.option ? modifierBits::option : 0);
            // The press is accepted as a recording; the result shows up in the status line, not in
            // the return value.
            ASSERT_TRUE(store.recordKeyPress(m.chord.keyCode, m.chord.token, flags));
            const auto line = shortcutEditor::statusLine(store);
            EXPECT_EQ(line.kind, shortcutEditor::StatusLine::Kind::banner);
            // For "Ctrl+S" the banner reads "Ctrl+S is already used by Save.".
            EXPECT_EQ(line.text.toStdString(),
                      std::string(expected[i].chord) + " is already used by " + expected[i].title + ".");
            EXPECT_FALSE(line.replaceable);
            // replace still reports true, but the two checks below show that it stored nothing and
            // left the command's chord as it was.
            EXPECT_TRUE(shortcutEditor::replace(store));
            EXPECT_EQ(store.chord(recorded), before);
            EXPECT_TRUE(store.overrides().empty());
            // Cancelling resets the recording, so the next command starts clean.
            store.cancelRecording();
        }
    }
}

TEST(MenuBar, MenusTitlesAndKeysInOrder) {
    MenuHarness h;
    const auto table = h.table();
    QStringList menus;
    for (const MenuSpec& m : table) menus << m.title;
    // The order of the top-level menus, with the application menu first.
    EXPECT_EQ(menus, QStringList({"Kavren VFX", "File", "Edit", "Composition", "Layer", "Preview", "Window"}));

    // Each menu's items as "title [keys]", "-" for a separator, "title ▸" for a submenu.
    auto listed = [](const std::vector<MenuEntry>& entries) {
        QStringList out;
        for (const MenuEntry& e : entries) {
            if (e.isSeparator())
                out << QStringLiteral("-");
            else if (e.items || !e.submenu.empty())
                out << e.title + QStringLiteral(" ▸");
            else
                out << (e.keys.isEmpty() ? e.title
                                         : e.title + QStringLiteral(" [") + keysText(e) + QStringLiteral("]"));
        }
        return out;
    };
    const std::vector<QStringList> expected{
        {"Preferences… [Ctrl+,]", "Keyboard Shortcuts… [Ctrl+Alt+Shift+K]", "-", "Quit [Ctrl+Q]"},
        {"New Project", "Open… [Ctrl+O]", "Save [Ctrl+S]", "Save As… [Ctrl+Shift+S]", "-", "Import Footage… [Ctrl+I]"},
        {"Undo [Ctrl+Z]", "Redo [Ctrl+Shift+Z]"},
        {"New Composition… [Ctrl+N]", "Composition Settings… [Ctrl+K]", "Add to Render Queue… [Ctrl+M]"},
        {"New ▸", "Rectangle", "Ellipse", "-", "One-Node Camera", "Two-Node Camera", "Parallel Light", "Point Light",
         "Spot Light", "Ambient Light", "-", "Precompose [Ctrl+Shift+C]", "Duplicate [Ctrl+D]", "Delete"},
        {"Play / Pause [Space]", "RAM Preview [0]", "Add Marker [8]"},
        {"Project [Ctrl+0]", "Info [Ctrl+1]", "Preview [Ctrl+2]", "Layer [Ctrl+Shift+3 | Ctrl+Shift+#]",
         "Effect Controls [F3]", "Timeline [Ctrl+4]", "Effects & Presets [Ctrl+5]", "Character [Ctrl+6]",
         "Align [Ctrl+7]", "Render Queue [Ctrl+8]", "Composition [Ctrl+9]", "-", "Workspace ▸"},
    };
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].title.toStdString());
        EXPECT_EQ(listed(table[i].entries), expected[i]);
    }
    // The fixed New submenu under Layer is listed on its own, since the row above shows it only as
    // "New ▸".
    EXPECT_EQ(listed(find(table, "Layer/New")->submenu),
              QStringList({"Text [Ctrl+Alt+Shift+T]", "Solid [Ctrl+Y]", "Light [Ctrl+Alt+Shift+L]",
                           "Camera [Ctrl+Alt+Shift+C]", "Null Object [Ctrl+Alt+Shift+Y]", "Shape Layer",
                           "Adjustment Layer [Ctrl+Alt+Y]", "Particle Layer"}));
}

// Some tooltips are fixed and may name a menu key. Save's tooltip names the command's current
// binding, and drops the parenthesis when the binding is cleared.
TEST(MenuBar, FixedTooltipsAndTooltipsThatFollowTheBindings) {
    MenuHarness h;
    const auto table = h.table();
    struct Case {
        const char* path;
        const char* tooltip;
    };
    // Fixed texts, whatever the bindings.
    const std::vector<Case> fixedTips{
        {"Kavren VFX/Preferences…", "Preferences: general, preview, cache, labels, and the rest"},
        {"File/New Project", "New Project: start over with an empty project"},
        {"File/Save As…", "Save As: write the project to a new file (Ctrl+Shift+S)"},
        {"Layer/Rectangle", "Rectangle: add a shape layer with a rectangle"},
        {"Layer/Spot Light", "Spot Light: a cone of light"},
        {"Window/Effect Controls", "Effect Controls: open it, bring it forward, or close it (F3)"},
        {"Window/Layer", "Layer: open it, bring it forward, or close it"},
        {"Window/Composition", "Composition: open it, bring it forward, or close it"},
    };
    for (const Case& c : fixedTips) {
        SCOPED_TRACE(c.path);
        const MenuEntry* e = find(table, c.path);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->tooltip(), QString::fromUtf8(c.tooltip));
    }
    // Rebinding Save moves only the tooltip; clearing drops the parenthesis; the key stays.
    const MenuEntry* save = find(table, "File/Save");
    // The new binding's display text goes into Save's tooltip, while the menu item keeps Ctrl+S as
    // its key.
    h.state.shortcuts->assign(CommandID::save, KeyChord{"j", 38, false, false, false, true}, true);
    EXPECT_EQ(save->tooltip(), "Save the project (" +
                                   QString::fromStdString(h.state.shortcuts->chord(CommandID::save)->display()) + ")");
    EXPECT_EQ(keysText(*save), "Ctrl+S");
    h.state.shortcuts->clear(CommandID::save);
    EXPECT_EQ(save->tooltip(), "Save the project");
    // Rebinding Save leaves the Save As tooltip alone, since that tooltip names the fixed menu
    // key.
    h.state.shortcuts->assign(CommandID::save, KeyChord{"k", 40, false, false, false, true}, true);
    EXPECT_EQ(find(table, "File/Save As…")->tooltip(), "Save As: write the project to a new file (Ctrl+Shift+S)");
    // Clearing the binding for new text removes the parenthesis from the Text item's tooltip.
    h.state.shortcuts->clear(CommandID::newText);
    EXPECT_EQ(find(table, "Layer/New/Text")->tooltip(), "Text: add a text layer");
}

// Without a file URL, Save asks for a file through the harness's dialogs. With a URL it writes
// straight to it, and no second request is added.
TEST(MenuBar, SaveWritesTheFileOrAsksForOne) {
    MenuHarness h;
    AppState& s = *h.state.state;
    show(s, smallProject());
    const auto table = h.table();
    find(table, "File/Save")->action();
    EXPECT_EQ(h.state.dialogs.requests.size(), 1u) << "no file: Save is Save As";

    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(dir.filePath("p.kavrenvfx"));
    s.setFileURL(url);
    find(table, "File/Save")->action();
    EXPECT_EQ(h.state.dialogs.requests.size(), 1u) << "with a file, no dialog";
    EXPECT_TRUE(QFileInfo::exists(url.toLocalFile()));
}

// Starting with no compositions, each item creates "Comp 1" and puts its layer at the front.
// Running it again adds a second layer named with " 2". The status is checked only where the case
// gives one.
TEST(MenuBar, LayerItemsMakeTheirLayersAndStatus) {
    struct Case {
        const char* path;
        const char* name;
        const char* status;  // empty: the item sets none of its own
    };
    const std::vector<Case> cases{
        {"Layer/New/Null Object", "Null", "New Null Object"},
        {"Layer/New/Particle Layer", "Particles", "Particle Layer"},
        {"Layer/One-Node Camera", "Camera", ""},
        {"Layer/Ambient Light", "Ambient Light", ""},
        {"Layer/Rectangle", "Rectangle", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MenuHarness h;
        AppState& s = *h.state.state;
        s.setProject(Project("Empty", {}, {}, {}, {}));
        // With no active composition, the item has to create one; the checks below rely on that.
        s.setActiveCompID(std::nullopt);
        s.setStatus(QStringLiteral("before"));
        const auto table = h.table();
        find(table, c.path)->action();
        ASSERT_NE(s.activeComposition(), nullptr);
        EXPECT_EQ(s.activeComposition()->name, "Comp 1");
        EXPECT_EQ(s.activeComposition()->layers.front().name, c.name);
        // An empty status string means the item sets no status of its own, so "before" or whatever
        // else is there is not checked.
        if (*c.status) {
            EXPECT_EQ(s.status(), c.status);
        }
        find(table, c.path)->action();
        EXPECT_EQ(s.activeComposition()->layers.front().name, std::string(c.name) + " 2");
    }
}

// Keyboard Shortcuts shows its sheet and sets the status, Preferences shows its sheet, and Quit
// runs the callback the harness passed in.
TEST(MenuBar, KeyboardShortcutsAndPreferencesOpenTheirSheets) {
    MenuHarness h;
    AppState& s = *h.state.state;
    const auto table = h.table();
    find(table, "Kavren VFX/Keyboard Shortcuts…")->action();
    EXPECT_TRUE(s.showShortcuts());
    EXPECT_EQ(s.status(), "Keyboard Shortcuts");
    find(table, "Kavren VFX/Preferences…")->action();
    EXPECT_TRUE(s.showPreferences());
    find(table, "Kavren VFX/Quit")->action();
    EXPECT_TRUE(h.quit);
}

// Menu texts double an ampersand so that it shows as itself.
QString shown(const QAction* a) { return QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&")); }

// Compares the text as shown, so a title with "&" finds an action whose text holds "&&".
QAction* actionNamed(QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (shown(a) == title) return a;
    return nullptr;
}

// Compares the raw action text of the top-level menus, not the shown form.
QMenu* menuNamed(QMainWindow& window, const QString& title) {
    for (QAction* a : window.menuBar()->actions())
        if (a->text() == title) return a->menu();
    return nullptr;
}

// The Window menu shows tooltips and every action in it is enabled. Checkable actions use
// application context, so their keys also work from floating panels.
TEST(MenuBar, WindowTogglesFollowTheLayout) {
    MenuHarness h;
    QMainWindow window;
    installMenuBar(window, *h.state.state, *h.workspace.store, *h.state.shortcuts);
    QMenu* windowMenu = menuNamed(window, "Window");
    ASSERT_NE(windowMenu, nullptr);
    EXPECT_TRUE(windowMenu->toolTipsVisible());
    for (QAction* a : windowMenu->actions()) {
        EXPECT_TRUE(a->isEnabled());
        if (a->isCheckable()) {
            EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut);
        }
    }
    WorkspaceStore& w = *h.workspace.store;
    // Every panel's checkmark says whether the layout holds it, before and after its toggle.
    for (PanelID panel : json::allCases<PanelID>()) {
        const QString title = QString::fromUtf8(kavren::title(panel).data());
        SCOPED_TRACE(title.toStdString());
        QAction* toggle = actionNamed(windowMenu, title);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->isChecked(), w.current().contains(panel));
        // Until it closes: a background tab comes forward first.
        for (int i = 0; i < 2 && w.current().contains(panel); ++i) {
            toggle->trigger();
            EXPECT_EQ(toggle->isChecked(), w.current().contains(panel));
        }
        EXPECT_FALSE(w.current().contains(panel));
        // One more trigger brings the closed panel back and checks it again.
        toggle->trigger();
        EXPECT_TRUE(w.current().contains(panel));
        EXPECT_TRUE(toggle->isChecked());
    }
    // A change made elsewhere shows too.
    w.menuToggle(PanelID::info);
    EXPECT_EQ(actionNamed(windowMenu, "Info")->isChecked(), w.current().contains(PanelID::info));
}

// The submenu lists the built-in workspaces, then saved ones, then a separator and three commands.
// It switches, saves and refuses to delete built-ins through the store.
TEST(MenuBar, WorkspaceSubmenuFollowsTheLibrary) {
    MenuHarness h;
    QMainWindow window;
    WorkspaceStore& w = *h.workspace.store;
    installMenuBar(window, *h.state.state, w, *h.state.shortcuts);
    QMenu* workspaceMenu = actionNamed(menuNamed(window, "Window"), "Workspace")->menu();
    auto titles = [&] {
        QStringList out;
        for (QAction* a : workspaceMenu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : shown(a));
        return out;
    };
    const QStringList tail{"-", "Save as New Workspace…", "Reset Workspace", "Delete Workspace"};
    EXPECT_EQ(titles(), QStringList({"Default", "Animation", "Effects", "Minimal"}) + tail);

    // An ampersand in a saved name is doubled in the action's text, so the menu shows it as
    // written; the tooltip keeps a single one.
    w.setSaveName(QStringLiteral("Mine & Yours"));
    w.saveWorkspace();
    EXPECT_EQ(titles(), QStringList({"Default", "Animation", "Effects", "Minimal", "Mine & Yours"}) + tail);
    EXPECT_EQ(actionNamed(workspaceMenu, "Mine & Yours")->text(), "Mine && Yours");
    EXPECT_EQ(actionNamed(workspaceMenu, "Mine & Yours")->toolTip(), "Switch to the Mine & Yours workspace");

    // Choosing a workspace makes it active both in the store and in what was written to storage.
    actionNamed(workspaceMenu, "Animation")->trigger();
    EXPECT_EQ(w.library().activeName, "Animation");
    EXPECT_EQ(h.workspace.storedLibrary().activeName, "Animation");

    actionNamed(workspaceMenu, "Save as New Workspace…")->trigger();
    EXPECT_TRUE(w.showSaveWorkspace());
    // Animation is built in, so deleting it is refused with a status message.
    actionNamed(workspaceMenu, "Delete Workspace")->trigger();
    EXPECT_EQ(h.workspace.editor.status, "Built-in workspaces can be reset, not deleted.");
}

}  // namespace menu_bar_tests
}  // namespace kavren::testing
