#include <QApplication>
#include <QDir>

#include <memory>

#include "app/controls/ControlRules.h"
#include "app/controls/DarkAppearance.h"
#include "app/render/raster/FontFamilies.h"
#include "app/settings/PreferencesStore.h"
#include "app/settings/ShortcutStore.h"
#include "app/settings/UserSettings.h"
#include "app/shell/DesktopFileDialogs.h"
#include "app/shell/DesktopSavePrompt.h"
#include "app/shell/DesktopUrlOpener.h"
#include "app/shell/EditorWindow.h"
#include "app/shell/KeyCatcher.h"
#include "app/shell/Launch.h"
#include "app/shell/MainWindow.h"
#include "app/shell/MainWindowShell.h"
#include "app/shell/SteadyClock.h"
#include "app/shell/WidgetDescription.h"
#include "app/state/AppState.h"
#include "app/state/EncoderHandoff.h"
#include "app/workspace/WorkspaceStore.h"

// The editor's entry: the dark appearance and the controls' rules, the editor state over the desktop's seams, the main
// window with its bars, dock, panels, sheets and menus, key capture, then the splash, which hides the main window
// until it ends. Files named on the command line open once the event loop runs.
int main(int argc, char** argv) {
    // Before the application object, so its font database starts with the text families' faces.
    kavren::Raster::loadFontFamilies();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavren VFX"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kavren::kApplicationID));
    kavren::applyDarkAppearance();
    kavren::installControlRules();

    kavren::MainWindow window;
    window.resize(1440, 900);

    kavren::DesktopFileDialogs dialogs(&window, kavren::openUserSettings());
    kavren::DesktopSavePrompt savePrompt(&window);
    kavren::DesktopUrlOpener urls;
    kavren::MainWindowShell shell;
    shell.setMainWindow(&window);
    kavren::SteadyClock clock;
    kavren::AppState state({.preferences = &kavren::PreferencesStore::shared(),
                            .dialogs = &dialogs,
                            .savePrompt = &savePrompt,
                            .urls = &urls,
                            .shell = &shell,
                            .clock = &clock,
                            .shortcuts = &kavren::ShortcutStore::shared()});

    kavren::furnishMainWindow(window, state, kavren::WorkspaceStore::shared());
    kavren::KeyCatcher keys(window, state);

    // For the walkthrough test that drives this program from outside: `--describe-widgets=<file>`.
    std::unique_ptr<kavren::WidgetDescriber> describer;
    const QString describeSwitch = QStringLiteral("--describe-widgets=");
    for (const QString& argument : QApplication::arguments())
        if (argument.startsWith(describeSwitch))
            describer = std::make_unique<kavren::WidgetDescriber>(argument.mid(describeSwitch.size()));

    shell.showSplash(state);
    kavren::queueOpenFiles(state, kavren::openFileArguments(QApplication::arguments(), QDir::currentPath()));
    return QApplication::exec();
}
