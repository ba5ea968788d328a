#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace kavren::testing {

// Runs the tests in an application of type App whose every per-user and system-wide desktop
// location (settings, data, cache, MIME associations) lies in one temporary folder for the whole
// run, so nothing a test reaches touches the user's own files or depends on what is installed.
// The application runs on `platform`, or, given null, on the one the environment names (window
// tests: xcb on the X display they are given).
template <class App>
int runInTemporaryHome(int argc, char** argv, const char* platform = "offscreen") {
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CONFIG_DIRS", root + "/etc-xdg");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_DATA_DIRS", root + "/usr-share");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    if (platform) qputenv("QT_QPA_PLATFORM", platform);

    App app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace kavren::testing
