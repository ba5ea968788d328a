#include <QApplication>
#include <QLabel>

#include "app/settings/PreferencesStore.h"
#include "app/settings/ShortcutStore.h"
#include "app/shell/DesktopFileDialogs.h"
#include "app/shell/DesktopSavePrompt.h"
#include "app/shell/DesktopUrlOpener.h"
#include "app/shell/MainWindow.h"
#include "app/shell/MainWindowShell.h"
#include "app/shell/SteadyClock.h"
#include "app/state/AppState.h"

// The editor's panels arrive subsystem by subsystem; until then the window is an empty frame over
// the editor state, titled after its project.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kavren VFX");

    kavren::MainWindow window;
    window.resize(1440, 900);
    auto* label = new QLabel("Kavren VFX", &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);

    kavren::DesktopFileDialogs dialogs(&window);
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
    window.attach(state);
    window.show();
    return QApplication::exec();
}
