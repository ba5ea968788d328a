#include <QGuiApplication>

#include "tests/app/TemporaryHome.h"

// Nothing the editor state reaches (the shared preferences, the cache folder) touches the user's
// own files.
int main(int argc, char** argv) { return kavren::testing::runInTemporaryHome<QGuiApplication>(argc, argv); }
