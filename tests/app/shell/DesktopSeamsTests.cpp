#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/shell/DesktopFileDialogs.h"
#include "app/shell/DesktopUrlOpener.h"
#include "app/shell/MainWindowShell.h"
#include "app/shell/SteadyClock.h"

namespace kavren::testing {
namespace desktop_seams_tests {

// Writes an association file under one of the desktop locations the test main points at a
// temporary folder, and removes it again.
class AssociationFile {
public:
    AssociationFile(const char* variable, const QString& relative, const QByteArray& contents)
        : path_(QString::fromLocal8Bit(qgetenv(variable)) + QLatin1Char('/') + relative) {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        QFile f(path_);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    ~AssociationFile() { QFile::remove(path_); }

private:
    QString path_;
};

TEST(DesktopUrlOpener, FindsASchemeHandlerWhereverTheDesktopListsIt) {
    struct Case {
        const char* name;
        const char* variable;
        const char* file;
        QByteArray contents;
        bool found;
    };
    const std::vector<Case> cases{
        {"nothing listed", "XDG_CONFIG_HOME", "mimeapps.list", "[Default Applications]\n", false},
        {"user default", "XDG_CONFIG_HOME", "mimeapps.list",
         "[Default Applications]\nx-scheme-handler/kavrentest=encoder.desktop\n", true},
        {"added association", "XDG_CONFIG_HOME", "mimeapps.list",
         "[Added Associations]\nx-scheme-handler/kavrentest=encoder.desktop;\n", true},
        {"only removed", "XDG_CONFIG_HOME", "mimeapps.list",
         "[Removed Associations]\nx-scheme-handler/kavrentest=encoder.desktop;\n", false},
        {"empty value", "XDG_CONFIG_HOME", "mimeapps.list", "[Default Applications]\nx-scheme-handler/kavrentest=\n",
         false},
        {"another scheme", "XDG_CONFIG_HOME", "mimeapps.list",
         "[Default Applications]\nx-scheme-handler/kavrentestx=encoder.desktop\n", false},
        {"installed application cache", "XDG_DATA_DIRS", "applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/kavrentest=encoder.desktop;\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssociationFile file(c.variable, QString::fromLatin1(c.file), c.contents);
        EXPECT_EQ(DesktopUrlOpener::hasSchemeHandler(QStringLiteral("kavrentest")), c.found);
    }
}

TEST(DesktopFileDialogs, ThePanelIsRoomyWithinTheScreen) {
    struct Case {
        const char* name;
        QSize available;
        QSize panel;
    };
    const std::vector<Case> cases{
        {"a large screen", {1920, 1050}, {880, 540}},
        {"the least main window's screen", {1100, 700}, {880, 540}},
        {"a short screen", {1280, 560}, {880, 504}},
        {"a small screen", {800, 480}, {720, 432}},
        {"unknown", {}, {880, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filePanelSize(c.available), c.panel);
    }
}

TEST(DesktopUrlOpener, AnUnhandledSchemeIsNotReportedAsOpened) {
    DesktopUrlOpener opener;
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("kavrennowhere://enqueue?source=%2Ftmp%2Fa.mov"))));
}

TEST(MainWindowShell, ClosesTheSplashOnceAndRaisesTheMainWindowEveryTime) {
    QWidget main;
    QWidget splash;
    splash.show();
    MainWindowShell shell;
    shell.setMainWindow(&main);
    shell.setSplash(&splash);
    shell.closeAndRevealMain();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(main.isVisible());
    // Forgotten after closing: showing it again is no business of the shell.
    splash.show();
    main.hide();
    shell.closeAndRevealMain();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(splash.isVisible());
}

TEST(MainWindowShell, WithoutWindowsDoesNothing) {
    MainWindowShell shell;
    shell.closeAndRevealMain();
    SUCCEED();
}

TEST(SteadyClock, NeverGoesBack) {
    SteadyClock clock;
    const double a = clock.now();
    const double b = clock.now();
    EXPECT_LE(a, b);
}

}  // namespace desktop_seams_tests
}  // namespace kavren::testing
