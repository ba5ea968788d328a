/*
 * Runs this test executable again as a child limited by --gtest_filter to one helper test, hands
 * it an argument through the environment, and reads back the "key=value" lines that the child
 * prints on stdout.
 */
#include "tests/app/state/ChildProcess.h"

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QProcessEnvironment>

namespace kavren::testing {

std::unique_ptr<QProcess> startChild(const QString& helper, const QString& argument) {
    auto child = std::make_unique<QProcess>();
    // The child gets the parent's whole environment, plus the one variable that carries the
    // argument.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildArgument), argument);
    child->setProcessEnvironment(environment);
    // Only stderr goes to the parent's console, so stdout stays readable for awaitValue.
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + helper});
    return child;
}

QString awaitValue(QProcess& child, const QString& key) {
    const QByteArray prefix = key.toUtf8() + '=';
    // 600 rounds of at most 100 ms each give the one-minute limit.
    for (int waits = 0; waits < 600; ++waits) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith(prefix)) return QString::fromUtf8(line.mid(prefix.size()));
        }
        if (child.state() == QProcess::NotRunning && !child.canReadLine()) return {};
        child.waitForReadyRead(100);
    }
    return {};
}

const char* childArgument() { return std::getenv(kChildArgument); }

void tellParent(const char* key, const QString& value) {
    std::printf("%s=%s\n", key, value.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace kavren::testing
