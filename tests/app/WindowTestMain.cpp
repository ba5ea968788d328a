#include <QApplication>

#include "tests/app/TemporaryHome.h"

// One application for the whole program, on the X display the test command provides.
int main(int argc, char** argv) { return kavren::testing::runInTemporaryHome<QApplication>(argc, argv, nullptr); }
