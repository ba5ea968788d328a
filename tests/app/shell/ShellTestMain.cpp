#include <QApplication>

#include "tests/app/TemporaryHome.h"

// The MIME associations the tests see are only those they write.
int main(int argc, char** argv) { return kavren::testing::runInTemporaryHome<QApplication>(argc, argv); }
