#include <QApplication>

#include "tests/app/TemporaryHome.h"

// The shared shortcut store and the editor state's folders live in a temporary home.
int main(int argc, char** argv) { return kavren::testing::runInTemporaryHome<QApplication>(argc, argv); }
