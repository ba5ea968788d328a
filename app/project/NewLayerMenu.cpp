/*
 * Lists the New layer commands once and builds the New menu from that list. Each item pairs a
 * title, help text, a command id, an action on the state and a status message. Running an item
 * calls its action and then sets the status. The menu's tooltips are rebuilt from the help, the
 * command and the current shortcut bindings when the menu is built, each time it is about to show,
 * and whenever the bindings change.
 */
#include "app/project/NewLayerMenu.h"

#include <QAction>
#include <QMenu>

#include "app/controls/Tips.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"

namespace kavren {

const std::vector<NewLayerItem>& newLayerItems() {
    // A static list, so its elements keep their addresses for the whole run; the menu's lambdas
    // hold references to them.
    static const std::vector<NewLayerItem> items{
        {QStringLiteral("Text"), QStringLiteral("Text: add a text layer"), CommandID::newText,
         [](AppState& s) { s.addTextLayer(); }, QStringLiteral("Text")},
        {QStringLiteral("Solid"), QStringLiteral("Solid: add a solid color layer"), CommandID::newSolid,
         [](AppState& s) { s.beginSolidSettings(); }, QStringLiteral("New Solid")},
        {QStringLiteral("Light"), QStringLiteral("Light: add a parallel light"), CommandID::newLight,
         [](AppState& s) { s.beginLightSettings(); }, QStringLiteral("New Light")},
        {QStringLiteral("Camera"), QStringLiteral("Camera: add a two-node camera"), CommandID::newCamera,
         [](AppState& s) { s.beginCameraSettings(); }, QStringLiteral("New Camera")},
        {QStringLiteral("Null Object"), QStringLiteral("Null Object: add an empty parent for a rig"),
         CommandID::newNull, [](AppState& s) { s.addNullLayer(); }, QStringLiteral("New Null Object")},
        {QStringLiteral("Shape Layer"), QStringLiteral("Shape Layer: add an empty shape you can draw into"),
         CommandID::newShape, [](AppState& s) { s.addEmptyShape(); }, QStringLiteral("Shape Layer")},
        {QStringLiteral("Adjustment Layer"),
         QStringLiteral("Adjustment Layer: effects on this layer affect everything below"), CommandID::newAdjustment,
         [](AppState& s) { s.addAdjustmentLayer(); }, QStringLiteral("Adjustment Layer")},
        {QStringLiteral("Particle Layer"), QStringLiteral("Particle Layer: add a particle system"),
         CommandID::newParticle, [](AppState& s) { s.addParticleLayer(); }, QStringLiteral("Particle Layer")},
    };
    return items;
}

void runNewLayerItem(const NewLayerItem& item, AppState& state) {
    // The action runs first, so the status names the command only after it has run.
    item.action(state);
    state.setStatus(item.status);
}

QMenu* makeNewLayerMenu(AppState& state, ShortcutStore& shortcuts, QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("New"), parent);
    menu->setToolTipsVisible(true);
    std::vector<QAction*> actions;
    for (const NewLayerItem& item : newLayerItems()) {
        QAction* action = menu->addAction(item.title);
        // The state is held by reference and must outlive the menu; the item reference points into
        // the static list.
        QObject::connect(action, &QAction::triggered, menu, [&state, &item] { runNewLayerItem(item, state); });
        actions.push_back(action);
    }
    // The actions are copied by value and were made in list order, so actions[i] belongs to
    // items[i].
    auto tips = [actions, &shortcuts] {
        const auto& items = newLayerItems();
        for (std::size_t i = 0; i < items.size(); ++i)
            actions[i]->setToolTip(Tips::text(items[i].help, items[i].command, shortcuts));
    };
    tips();
    // The menu is the receiver, so both connections end when the menu is destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, menu, tips);
    QObject::connect(&shortcuts, &ShortcutStore::bindingsChanged, menu, tips);
    return menu;
}

}  // namespace kavren
