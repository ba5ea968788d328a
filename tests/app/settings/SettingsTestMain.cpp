#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

// Every per-user location (settings, data, cache) points into one temporary folder for the whole run,
// so even a store built over the user's settings file would touch nothing of the user's own.
int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
