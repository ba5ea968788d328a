#include <QCoreApplication>

#include "tests/app/TemporaryHome.h"

// Even a store built over the user's settings file touches nothing of the user's own.
int main(int argc, char** argv) { return kavren::testing::runInTemporaryHome<QCoreApplication>(argc, argv); }
